// Whether a file in an action folder may be loaded into the host: it and its folder are real
// (no symbolic links), owned by the user or by root, and writable by nobody else, so no other
// account can put code into the host.
#pragma once

#include <QString>

namespace actions {

// Empty when trusted, else why not.
QString whyNotTrusted(const QString &path);

} // namespace actions
