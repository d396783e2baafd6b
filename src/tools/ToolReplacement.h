// One replacement a text tool asks for: characters of the text it read, and what goes there.
// Workers answer them in text order and never overlapping, so applying them from the last to
// the first keeps every earlier range valid.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QString>

struct ToolReplacement
{
    platform::Range range;
    QString text;

    bool operator==(const ToolReplacement &) const = default;
};
// A hard wrap of a megabyte asks for tens of thousands: the list grows by moving bytes.
Q_DECLARE_TYPEINFO(ToolReplacement, Q_RELOCATABLE_TYPE);

// The text with the replacements applied (tests, and detached copies).
QString applyReplacements(QString text, const QList<ToolReplacement> &replacements);
// How far the end of a range moves when the replacements are applied inside it.
qsizetype lengthChange(const QList<ToolReplacement> &replacements);
