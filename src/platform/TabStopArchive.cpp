/*
 * Turns a list of tab stops into nested archive records and back. Writing stores the stops as they
 * are; the checks are made on reading, where a bad location loses the stop but a bad alignment is
 * only corrected.
 */
#include "platform/TabStopArchive.h"

#include "platform/Archive.h"

#include <algorithm>

namespace platform::TabStopArchive {

namespace {

const QString kTabClass = QStringLiteral("TabStop");
constexpr int kVersion = 1;
constexpr double kMaxTabLocation = 1e6; // points

bool isPlaceable(double location)
{
    return location >= 0 && location <= kMaxTabLocation; // false for NaN too
}

} // namespace

void write(ArchiveRecord &record, const QList<TabStop> &stops)
{
    QList<ArchiveRecord> tabs;
    for (const TabStop &stop : stops) {
        ArchiveRecord tab(kTabClass, kVersion);
        tab.setReal("location", stop.location);
        tab.setInteger("alignment", qint64(stop.alignment));
        tabs.append(tab);
    }
    record.setRecords("tabStops", tabs);
}

QList<TabStop> read(const ArchiveRecord &record)
{
    QList<TabStop> stops;
    const ArchiveListResult tabs = record.records("tabStops", kTabClass, kVersion);
    if (!tabs)
        return stops;
    for (const ArchiveRecord &tab : *tabs.records) {
        // A missing location becomes -1, which isPlaceable() rejects like any other negative
        // value.
        const double location = tab.real("location").value_or(-1);
        if (isPlaceable(location)) {
            // Forced into 0 to 4 before the cast to the enum: a stored 9 becomes 4, and a missing
            // value 0.
            const qint64 alignment = std::clamp<qint64>(tab.integer("alignment").value_or(0), 0, 4);
            stops.append(TabStop{location, TextAlignment(alignment)});
        }
    }
    return stops;
}

} // namespace platform::TabStopArchive
