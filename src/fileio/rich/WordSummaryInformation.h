// The "\005SummaryInformation" property set of an OLE2 file: title, author and the other
// information strings, read and written.
#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace rich::word {

// Information keys ("Title", "Author", "Subject", "Keywords", "Comment") found; damaged sets
// give what could be read.
QVariantMap readSummaryInformation(const QByteArray &stream);
// Empty when the attributes hold none of the keys.
QByteArray summaryInformation(const QVariantMap &documentAttributes);

inline const char *const SummaryInformationStreamName = "\005SummaryInformation";

} // namespace rich::word
