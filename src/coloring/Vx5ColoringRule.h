// One colouring rule of a language set, compiled for one pass: its start pattern, the end
// pattern alone (or, for an end that refers to the start's groups, the combined pattern), and
// what its matches get. Rules are read afresh for every pass.
#pragma once

#include "platform/Regex.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct Vx5ColoringRule
{
    enum class Kind {
        EndOfPass,   // no start pattern: this rule and every later one are not applied
        Skipped,     // a pattern that does not compile (logged)
        StartOnly,   // the start pattern's matches are coloured
        StartAndEnd, // from a start to the end pattern's next match (or the text end)
        Combined,    // an end that compiles only with its start: whole matches, a lone start
    };

    Kind kind = Kind::EndOfPass;
    QString name;
    platform::Regex start;
    platform::Regex end;         // StartAndEnd
    platform::Regex combined;    // Combined
    int onlyGroup = -1;          // Combined: the group of a start without an end
    std::optional<QColor> color; // none: the matches keep the text colour
    bool underline = false;
    bool exclusive = false;

    // The rule of a set's "RuleArray"; problems get the log lines of patterns that fail.
    static Vx5ColoringRule fromDictionary(const QVariantMap &rule, QStringList *problems);
};
