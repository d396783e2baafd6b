// Names for a file written beside another instead of over it ("letter Replaced.doc").
#pragma once

#include <QString>

// "<path without extension> <comment>.<extension>", or with 1, 2, 3 … after the comment while
// an item of that name exists (a dangling symbolic link counts as one).
QString makeNewPathNameWithExtension(const QString &path, const QString &extension,
                                     const QString &comment);
