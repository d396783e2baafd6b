/*
 * Marks a file already written at `path`; the two functions are independent, and a failure in
 * either ends in a warning, not a result.
 */
#include "fileio/EditorFileStamp.h"

#include "fileio/OtherAttributeRecord.h"
#include "fileio/ResourceForkAttributes.h"
#include "platform/Encodings.h"
#include "platform/FinderInfo.h"

#include <QDateTime>

namespace EditorFileStamp {

void setTypeAndCreator(const QString &path, platform::FourCharCode type)
{
    // Reading first keeps the other Finder fields.
    platform::FinderInfo info = platform::FinderInfo::read(path).value_or(platform::FinderInfo());
    info.setType(type);
    info.setCreator(platform::fourCharCode("VLXQ"));
    // The "%s" keeps percent signs in the message from being read as format codes.
    if (const auto error = platform::FinderInfo::write(path, info))
        qWarning("%s", qPrintable(error->message()));
}

void saveReducedUtf8Record(const QString &path)
{
    OtherAttributeRecord record;
    record.encoding = platform::numberOf(platform::StringEncodings::UTF8);
    record.savedDate = QDateTime::currentDateTimeUtc();
    if (const auto error = ResourceForkAttributes::saveOtherAttribute(path, record))
        qWarning("%s", qPrintable(error->message()));
}

} // namespace EditorFileStamp
