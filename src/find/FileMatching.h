// File tests shared by the file drawer and multi-file find: which folders are entered, which
// folders count as one file (packages), and extension lists whose entries name an extension
// ("txt") or an HFS type code in single quotes ("'TEXT'").
#pragma once

#include "platform/FourCharCode.h"

#include <QString>
#include <QStringList>

// A folder the desktop treats as one file: a bundle extension such as "app" or "rtfd".
bool isPackage(const QString &path);
// False for a package, unless it is a mail box ("mbox"); true for any other path.
bool isSearchableDirectory(const QString &path);
// "'TEXT'" gives the four characters after the quote as a code; anything else gives 0.
platform::FourCharCode ConvertToOSType(const QString &string);
// The HFS type code of a file's Finder information; 0 when it has none.
platform::FourCharCode hfsTypeOfFile(const QString &path);
// Whether an entry of the list names the extension (any case) or the type code (when not 0).
bool matchesExtensionList(const QStringList &list, const QString &extension,
                          platform::FourCharCode type);
