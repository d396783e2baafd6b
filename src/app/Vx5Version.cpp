/*
 * Returns the version and build number that the build defines as string literals.
 */
#include "app/Vx5Version.h"

namespace Vx5Version {
QString shortVersionString()
{
    return QStringLiteral(VX_VERSION);
}

QString buildNumber()
{
    return QStringLiteral(VX_BUILD_NUMBER);
}
} // namespace Vx5Version
