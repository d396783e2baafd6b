// The font table of a Word 97 file (SttbfFfn): family names by font number, read and written.
#pragma once

#include "fileio/rich/WordBytes.h"
#include "fileio/rich/WordFib.h"

#include <QStringList>

namespace rich::word {

QStringList readFontTable(const ByteView &table, FcLcb sttbfFfn);
QByteArray fontTable(const QStringList &families);

} // namespace rich::word
