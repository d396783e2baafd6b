#include "fileio/DocumentAttributeRecord.h"

#include "fileio/RecordFieldArchiving.h"

QByteArray DocumentAttributeRecord::toArchive() const
{
    platform::ArchiveRecord record(className(), Version);
    visitFields(*this, RecordFieldWriter(record));
    return platform::Archive::write(record);
}

std::optional<DocumentAttributeRecord> DocumentAttributeRecord::fromArchive(const QByteArray &data)
{
    const platform::ArchiveResult archive = platform::Archive::read(data, className(), Version);
    if (!archive)
        return std::nullopt;
    DocumentAttributeRecord result;
    visitFields(result, RecordFieldReader(*archive.record));
    return result;
}
