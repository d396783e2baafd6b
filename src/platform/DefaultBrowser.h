// The desktop's default web browser, as the desktop's own opener finds it: the desktop entry
// that handles "x-scheme-handler/http", named in the first mimeapps.list that names one (the
// user's configuration, the system's, then the applications folders), else the first entry the
// applications folders' cache lists for it.
#pragma once

#include <QString>

namespace platform::DefaultBrowser {

// The path of its desktop entry; empty when none is set or its entry is gone.
QString desktopEntryPath();

} // namespace platform::DefaultBrowser
