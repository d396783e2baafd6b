// The "tabStops" list shared by the archived paragraph forms (paragraph styles, header and
// footer texts).
#pragma once

#include "platform/ArchivedParagraphText.h"

namespace platform {

class ArchiveRecord;

namespace TabStopArchive {

void write(ArchiveRecord &record, const QList<TabStop> &stops);
// The stored stops in stored order; a stop the layout could not place (no, negative, huge or
// NaN location: the file came from anyone) is dropped.
QList<TabStop> read(const ArchiveRecord &record);

} // namespace TabStopArchive
} // namespace platform
