// Finds the bracketed group around a caret: the text from an opening bracket to its closing
// one. Pairs come from the string table "Parentheses" ("Left Parentheses", "Right
// Parentheses": the k-th characters of both form a pair); HTML source adds "<" and ">".
#pragma once

#include "platform/Range.h"

#include <QChar>
#include <QStringView>
#include <QVector>

#include <optional>

struct BracketPair
{
    QChar open;
    QChar close;
};

QVector<BracketPair> bracketPairs(bool htmlSource);

// The group around the caret at `start` (the selection's start), brackets included, or nullopt
// (the caller beeps). Never reads outside the text: a caret at the end starts inside it.
std::optional<platform::Range> balancedBracketRange(QStringView text, qsizetype start,
                                                    const QVector<BracketPair> &pairs);
