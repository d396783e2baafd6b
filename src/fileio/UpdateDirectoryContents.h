// Keeps a folder of the support folder in step with a folder the application ships: files
// missing from the destination are copied, files older there than the shipped ones replaced,
// newer ones kept. Folders are made as needed and never removed.
#pragma once

#include <QString>

// The number of files copied. A replacement takes the old file's place only once it is
// completely written, so a failed copy leaves the old file as it was.
int UpdateDirectoryContents(const QString &sourceFolder, const QString &destinationFolder);
