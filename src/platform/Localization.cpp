#include "platform/Localization.h"
namespace platform {
QString localizedString(const QString &, const QString &key) { return key; }
}
