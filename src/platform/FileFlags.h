// The file system's own flags of a file (those chattr shows), as far as saving cares.
#pragma once

#include <QString>

namespace platform {

// Whether the file carries the immutable flag: nobody, not even root, may change it.
// False when the file system keeps no such flags or the file cannot be opened.
bool isImmutable(const QString &path);

} // namespace platform
