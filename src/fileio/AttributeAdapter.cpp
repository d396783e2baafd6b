#include "fileio/AttributeAdapter.h"

#include "platform/ExtendedAttributes.h"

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
    if (!value.ok())
        return std::nullopt;
    return std::move(value.bytes);
}

bool write(const QString &path, const char *name, const QByteArray &value, bool followLinks)
{
    return platform::ExtendedAttributes::setValue(path, name, value, links(followLinks)) == 0;
}

TypeAndCreator hfsTypeAndCreator(const QString &path)
{
    const auto info = read(path, platform::ExtendedAttributes::FinderInfoName, true);
    if (!info || info->size() < 8)
        return {};
    const auto word = [&info](int at) {
        return quint32(uchar(info->at(at))) << 24 | quint32(uchar(info->at(at + 1))) << 16 |
               quint32(uchar(info->at(at + 2))) << 8 | quint32(uchar(info->at(at + 3)));
    };
    return {word(0), word(4)};
}

} // namespace attributes
