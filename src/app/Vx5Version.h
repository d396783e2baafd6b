// The editor's version, set by the build.
#pragma once

#include <QString>

namespace Vx5Version {
QString shortVersionString(); // "0.1"
QString buildNumber();
} // namespace Vx5Version
