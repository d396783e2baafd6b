#include "fileio/OtherAttributeRecord.h"

#include "fileio/RecordFieldArchiving.h"

QByteArray OtherAttributeRecord::toArchive() const
{
    platform::ArchiveRecord record(className(), Version);
    visitFields(*this, RecordFieldWriter(record));
    return platform::Archive::write(record);
}

std::optional<OtherAttributeRecord> OtherAttributeRecord::fromArchive(const QByteArray &data)
{
    const platform::ArchiveResult archive = platform::Archive::read(data, className(), Version);
    if (!archive)
        return std::nullopt;
    OtherAttributeRecord result;
    visitFields(result, RecordFieldReader(*archive.record));
    return result;
}
