// Moving a file out of the way without deleting it: "name" becomes "name.bak" (or "name.1.bak",
// "name.2.bak", ... when that is taken), so whatever it held can still be looked at.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// The new path, or nothing when the file could not be renamed.
std::optional<QString> moveAside(const QString &path);

} // namespace platform
