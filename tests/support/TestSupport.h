// Helpers shared by all test programs.
#pragma once

#include <QString>

namespace vxtest {
// The temporary folder that HOME and the XDG folders point into for this test program.
QString homePath();
// Absolute path of a fixture in tests/data.
QString dataPath(const QString &name);
} // namespace vxtest
