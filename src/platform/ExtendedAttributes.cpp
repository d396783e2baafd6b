#include "platform/ExtendedAttributes.h"

#include <cerrno>

namespace platform {

ExtendedAttributes::Value ExtendedAttributes::value(const QString &, const char *, Links)
{
    return {{}, ENOTSUP};
}
int ExtendedAttributes::setValue(const QString &, const char *, const QByteArray &, Links)
{
    return ENOTSUP;
}
int ExtendedAttributes::remove(const QString &, const char *, Links) { return ENOTSUP; }
ExtendedAttributes::Names ExtendedAttributes::names(const QString &, Links) { return {{}, ENOTSUP}; }
bool ExtendedAttributes::isUnsupported(int error) { return error == ENOTSUP; }
bool ExtendedAttributes::isMissing(int error) { return error == ENODATA; }

} // namespace platform
