/*
 * Thin layer over the platform's extended attributes and Finder information, which turns their
 * status values into optionals, booleans and plain numbers.
 */
#include "fileio/AttributeAdapter.h"

#include "platform/ExtendedAttributes.h"
#include "platform/FinderInfo.h"

namespace attributes {

namespace {
platform::ExtendedAttributes::Links links(bool followLinks)
{
    return followLinks ? platform::ExtendedAttributes::Links::Follow
                       : platform::ExtendedAttributes::Links::DontFollow;
}
} // namespace

std::optional<QByteArray> read(const QString &path, const char *name, bool followLinks)
{
    platform::ExtendedAttributes::Value value =
        platform::ExtendedAttributes::value(path, name, links(followLinks));
    // Failure gives nullopt, so an attribute that was read but holds no bytes stays distinct as an
    // empty array.
    if (!value.ok())
        return std::nullopt;
    return std::move(value.bytes);
}

bool write(const QString &path, const char *name, const QByteArray &value, bool followLinks)
{
    // setValue reports success as 0, which becomes true here.
    return platform::ExtendedAttributes::setValue(path, name, value, links(followLinks)) == 0;
}

TypeAndCreator hfsTypeAndCreator(const QString &path)
{
    // The attribute, else the "._" sidecar, as the fork is read.
    const std::optional<platform::FinderInfo> info = platform::FinderInfo::read(path);
    // The default 0 and 0 cannot be told from codes stored as zero.
    if (!info)
        return {};
    return {info->type(), info->creator()};
}

} // namespace attributes
