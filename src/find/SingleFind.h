// The single find and the single regular-expression replace worked out on a text and its
// selection, without a view: what to select or replace, and whether the search wrapped.
#pragma once

#include "platform/Range.h"
#include "platform/Regex.h"

#include <QString>
#include <QStringView>

struct SingleFindResult
{
    enum Status { Found, NotFound, EngineFailed };
    Status status = NotFound;
    platform::Range range;
    bool wrapped = false;
};

// The literal find string from the selection: forward from its end, backward before its start,
// then once more through the whole text with wrap. Searching backward, a match at or after
// the selection's start counts as wrapped; forward, one before the selection's end.
SingleFindResult findPlainMatch(const QString &text, platform::Range selection,
                                const QString &findString, unsigned optionWord, bool forward);

// The first match after the selection (the last before it, backward), then through the whole
// text with wrap. An empty match at an empty selection is stepped past once, searching on as
// if a line neither began nor ended there; arriving at it again finds nothing.
SingleFindResult findRegExpMatch(const platform::Regex &regex, QStringView text,
                                 platform::Range selection, bool forward, bool wrap);

struct RegExpReplacePlan
{
    enum Status { Replace, SelectionDoesntMatch, RegexError, TooComplex };
    Status status = SelectionDoesntMatch;
    platform::Range range;
    QString replacement;
};

// What replacing the selected match means: a match within the selection must begin at its
// start (a shorter one replaces only itself); otherwise a match of the whole text must cover
// the selection exactly (anchors and look-around that need the surroundings). The regex must
// be compiled with group capture.
RegExpReplacePlan planRegExpReplace(const platform::Regex &regex, QStringView text,
                                    platform::Range selection, const QString &replaceTemplate);
