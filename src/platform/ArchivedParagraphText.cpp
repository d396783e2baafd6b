#include "platform/ArchivedParagraphText.h"

#include "platform/Archive.h"

#include <algorithm>

namespace platform {

namespace {

const QString kTextClass = QStringLiteral("ParagraphText");
const QString kTabClass = QStringLiteral("TabStop");
constexpr int kVersion = 1;
constexpr double kMaxTabLocation = 1e6; // points

// A tab stop the layout can place: its location came from whoever made the file.
bool isPlaceable(double location)
{
    return location >= 0 && location <= kMaxTabLocation; // false for NaN too
}

TextAlignment alignmentFromCode(qint64 code)
{
    return TextAlignment(std::clamp<qint64>(code, 0, 4));
}

WritingDirection directionFromCode(qint64 code)
{
    return WritingDirection(std::clamp<qint64>(code, -1, 1));
}

} // namespace

QByteArray ArchivedParagraphText::archive(const ParagraphText &text)
{
    ArchiveRecord record(kTextClass, kVersion);
    record.setString("text", text.text);
    record.setInteger("alignment", qint64(text.alignment));
    record.setInteger("writingDirection", qint64(text.writingDirection));
    QList<ArchiveRecord> tabs;
    for (const TabStop &stop : text.tabStops) {
        ArchiveRecord tab(kTabClass, kVersion);
        tab.setReal("location", stop.location);
        tab.setInteger("alignment", qint64(stop.alignment));
        tabs.append(tab);
    }
    record.setRecords("tabStops", tabs);
    return Archive::write(record);
}

std::optional<ParagraphText> ArchivedParagraphText::unarchive(const QByteArray &data)
{
    const ArchiveResult result = Archive::read(data, kTextClass, kVersion);
    if (!result)
        return std::nullopt;
    const ArchiveRecord &record = *result.record;
    ParagraphText text;
    text.text = record.string("text").value_or(QString());
    text.alignment = alignmentFromCode(record.integer("alignment").value_or(4));
    text.writingDirection = directionFromCode(record.integer("writingDirection").value_or(-1));
    const ArchiveListResult tabs = record.records("tabStops", kTabClass, kVersion);
    if (tabs) {
        for (const ArchiveRecord &tab : *tabs.records) {
            const double location = tab.real("location").value_or(0);
            if (isPlaceable(location)) {
                text.tabStops.append(
                    TabStop{location, alignmentFromCode(tab.integer("alignment").value_or(0))});
            }
        }
    }
    return text;
}

} // namespace platform
