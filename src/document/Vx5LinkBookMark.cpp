/*
 * Turns links to bookmarks into archive records and back, and moves them between a text's link
 * attribute and a plain list. Archiving sends each link through toRecord and writes the records as
 * one list; unarchiving goes back through fromRecord and fails as a whole if one link cannot be
 * read. linkBookMarkArray collects the links of a text with the runs they cover, and
 * setLinkBookMarks lays such a list over a text.
 */
#include "document/Vx5LinkBookMark.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

using platform::ArchiveRecord;
using platform::Range;

namespace {

// One key per archived field, so toRecord and fromRecord serve both forms with the same code by
// picking a set of keys.
struct LinkKeys
{
    QString documentName, alias, markName, identifier, range;
};

// The numbers are field positions; changing one would misread sequential archives already written.
const LinkKeys kSequential{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4")};
const LinkKeys kKeyed{
    QStringLiteral("Vx5LinkMark_documentName"), QStringLiteral("Vx5LinkMark_documentAlias"),
    QStringLiteral("Vx5LinkMark_markName"), QStringLiteral("Vx5LinkMark_identifier"),
    QStringLiteral("Vx5LinkMark_range")};
const QString kLinkBookMarkArrayClass = QStringLiteral("Vx5LinkBookMarkArray");

// An alias is stored as its bytes; "none" as the one byte 0.
QByteArray aliasBytes(const QByteArray &alias)
{
    // fromRecord rejects a record without alias data, so a link into its own document still has to
    // store something.
    return alias.isEmpty() ? QByteArray(1, '\0') : alias;
}

QByteArray aliasFromBytes(const QByteArray &bytes)
{
    // Only a lone zero byte means none; longer data that starts with a zero byte is kept as an
    // alias.
    return bytes == QByteArray(1, '\0') ? QByteArray() : bytes;
}

} // namespace

ArchiveRecord Vx5LinkBookMark::toRecord(Vx5ArchiveForm form) const
{
    const bool keyed = form == Vx5ArchiveForm::Keyed;
    const LinkKeys &keys = keyed ? kKeyed : kSequential;
    ArchiveRecord record(className(), Version);
    // A null name is left out of the record, while an empty but non-null one is written.
    // fromRecord turns a missing name back into a null string.
    if (!documentName.isNull())
        record.setString(keys.documentName, documentName);
    record.setData(keys.alias, aliasBytes(documentAlias));
    if (!markName.isNull())
        record.setString(keys.markName, markName);
    if (keyed)
        record.setReal(keys.identifier, identifier);
    else
        record.setData(keys.identifier, Vx5ArchiveFields::identifierBytes(identifier));
    record.setData(keys.range, Vx5ArchiveFields::rangeBytes(range));
    return record;
}

std::optional<Vx5LinkBookMark> Vx5LinkBookMark::fromRecord(const ArchiveRecord &record)
{
    // toRecord writes this key in each keyed record and in no sequential one, so its presence
    // tells the forms apart.
    const bool keyed = record.contains(kKeyed.identifier);
    const LinkKeys &keys = keyed ? kKeyed : kSequential;
    const std::optional<double> id =
        keyed ? record.real(keys.identifier)
              : Vx5ArchiveFields::identifierFromBytes(record.data(keys.identifier).value_or(""));
    const auto linkRange =
        Vx5ArchiveFields::rangeFromBytes(record.data(keys.range).value_or(QByteArray()));
    const auto alias = record.data(keys.alias);
    // Identifier, range and alias are required; the two names may be missing.
    if (!id || !linkRange || !alias)
        return std::nullopt;
    Vx5LinkBookMark link;
    link.documentName = record.string(keys.documentName).value_or(QString());
    link.documentAlias = aliasFromBytes(*alias);
    link.markName = record.string(keys.markName).value_or(QString());
    link.identifier = *id;
    link.range = *linkRange;
    return link;
}

QByteArray Vx5LinkBookMark::archiveArray(const QList<Vx5LinkBookMark> &links, Vx5ArchiveForm form)
{
    QList<ArchiveRecord> records;
    for (const Vx5LinkBookMark &link : links)
        records.append(link.toRecord(form));
    return platform::Archive::writeList(kLinkBookMarkArrayClass, records, Version);
}

std::optional<QList<Vx5LinkBookMark>> Vx5LinkBookMark::unarchiveArray(const QByteArray &data)
{
    const platform::ArchiveListResult records =
        platform::Archive::readList(data, kLinkBookMarkArrayClass, className(), Version);
    if (!records)
        return std::nullopt;
    QList<Vx5LinkBookMark> links;
    for (const ArchiveRecord &record : *records.records) {
        const auto link = fromRecord(record);
        if (!link)
            return std::nullopt;
        links.append(*link);
    }
    return links;
}

std::optional<Vx5LinkBookMark> Vx5LinkBookMark::fromVariant(const QVariant &value)
{
    // The type must match exactly, because value() on a URL or a string would give a default link
    // instead of reporting that there is none.
    if (value.metaType() != QMetaType::fromType<Vx5LinkBookMark>())
        return std::nullopt;
    return value.value<Vx5LinkBookMark>();
}

namespace Vx5LinkBookMarks {

QList<Vx5LinkBookMark> linkBookMarkArray(const platform::AttributedString &text)
{
    QList<Vx5LinkBookMark> links;
    text.runs().enumerate(Range{0, text.length()}, [&](Range range,
                                                       const platform::Attributes &attributes) {
        auto link =
            Vx5LinkBookMark::fromVariant(attributes.value(Vx5LinkBookMark::linkAttributeName()));
        if (!link)
            return true;
        // Runs cut apart by other attributes still make one link.
        Vx5LinkBookMark withoutRange = *link;
        // Both copies lose their range, so the comparison below looks at the target fields alone.
        withoutRange.range = {};
        // Only touching runs merge: {0,4} and {4,3} with equal targets become {0,7}, but {0,4} and
        // {5,3} stay two links.
        if (!links.isEmpty() && links.last().range.end() == range.location) {
            Vx5LinkBookMark previous = links.last();
            previous.range = {};
            if (previous == withoutRange) {
                links.last().range.length += range.length;
                return true;
            }
        }
        // The range held in the attribute value is ignored; the run actually covered replaces it.
        link->range = range;
        links.append(*link);
        return true;
    });
    return links;
}

void setLinkBookMarks(platform::TextStorage &storage, const QList<Vx5LinkBookMark> &links)
{
    for (const Vx5LinkBookMark &link : links) {
        // A link may end exactly where the text does: in a text of 10, {8,2} is set and {8,3} is
        // skipped.
        if (link.range.location == platform::NotFound || link.range.isEmpty() ||
            link.range.end() > storage.length())
            continue;
        storage.addAttribute(link.range, Vx5LinkBookMark::linkAttributeName(), link.toVariant());
    }
}

} // namespace Vx5LinkBookMarks
