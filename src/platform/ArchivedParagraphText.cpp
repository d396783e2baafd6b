/*
 * Writes a paragraph's text, its two style codes and its tab stops into one record, and rebuilds
 * them from it. Reading is strict about the archive itself, which must have the right class and
 * version, but lenient about the fields: a missing one falls back to a default.
 */
#include "platform/ArchivedParagraphText.h"

#include "platform/Archive.h"
#include "platform/TabStopArchive.h"

#include <algorithm>

namespace platform {

namespace {

const QString kParagraphTextClass = QStringLiteral("ParagraphText");
constexpr int kParagraphTextVersion = 1;

TextAlignment alignmentFromCode(qint64 code)
{
    // Out-of-range codes move to the nearest valid one, so 9 becomes Natural (4) and -3 becomes
    // Left (0).
    return TextAlignment(std::clamp<qint64>(code, 0, 4));
}

WritingDirection directionFromCode(qint64 code)
{
    return WritingDirection(std::clamp<qint64>(code, -1, 1));
}

} // namespace

QByteArray ArchivedParagraphText::archive(const ParagraphText &text)
{
    ArchiveRecord record(kParagraphTextClass, kParagraphTextVersion);
    record.setString("text", text.text);
    record.setInteger("alignment", qint64(text.alignment));
    record.setInteger("writingDirection", qint64(text.writingDirection));
    TabStopArchive::write(record, text.tabStops);
    return Archive::write(record);
}

std::optional<ParagraphText> ArchivedParagraphText::unarchive(const QByteArray &data)
{
    const ArchiveResult result = Archive::read(data, kParagraphTextClass, kParagraphTextVersion);
    if (!result)
        return std::nullopt;
    const ArchiveRecord &record = *result.record;
    ParagraphText text;
    text.text = record.string("text").value_or(QString());
    // The fallbacks 4 and -1 are the codes for Natural, matching the defaults of ParagraphText.
    text.alignment = alignmentFromCode(record.integer("alignment").value_or(4));
    text.writingDirection = directionFromCode(record.integer("writingDirection").value_or(-1));
    text.tabStops = TabStopArchive::read(record);
    return text;
}

} // namespace platform
