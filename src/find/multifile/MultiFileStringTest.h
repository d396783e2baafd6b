// Whether any of a run's find strings occurs in a text, without listing the matches: the test a
// replace run makes before it opens a closed file as a document.
#pragma once

#include "find/multifile/MultiReplaceApplier.h"

#include <QString>
#include <QStringList>

enum class StringPresence {
    Absent,
    Present,
    Failed, // the regular-expression engine gave up before a match was seen
};

// Strings are tried in order; a pattern that does not compile is passed over.
StringPresence existStrings(const QStringList &strings, const QString &text,
                            const MultiReplaceConditions &conditions);
