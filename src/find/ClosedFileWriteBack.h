// Writes a changed text of a file that is not open back over the file, as it was read: format,
// encoding, line endings, byte-order mark and the file's own records, through the safe replace,
// optionally keeping the old file as a backup. A change on disk since the read stops the write.
#pragma once

#include "fileio/DocumentFileWriter.h"
#include "fileio/Vx5ReadingEngine.h"

SaveResult writeClosedFileBack(const QString &path, const ReadResult &read, QString text,
                               bool saveBackup);
