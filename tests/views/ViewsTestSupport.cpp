/*
 * Keeps a test's defaults in a file inside a temporary folder of its own and registers the given
 * values there.
 */
#include "ViewsTestSupport.h"

namespace vxviews {

// The folder is declared before the store, so its path is ready here and it is removed only after
// the store is gone.
TemporaryDefaults::TemporaryDefaults(const QVariantMap &registered)
    : defaults(std::make_unique<platform::UserDefaults>(folder.filePath("defaults.plist")))
{
    defaults->registerDefaults(registered);
}

} // namespace vxviews
