#include "fileio/AttributeAdapter.h"

#include <QFile>

#include <sys/xattr.h>

namespace attributes {

std::optional<QByteArray> read(const QString &path, const char *name, bool followLinks)
{
    const QByteArray file = QFile::encodeName(path);
    const auto get = [&](void *buffer, size_t size) {
        return followLinks ? getxattr(file.constData(), name, buffer, size)
                           : lgetxattr(file.constData(), name, buffer, size);
    };
    const ssize_t size = get(nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, Qt::Uninitialized);
    const ssize_t read = get(value.data(), size_t(value.size()));
    if (read < 0)
        return std::nullopt;
    value.truncate(read);
    return value;
}

bool write(const QString &path, const char *name, const QByteArray &value, bool followLinks)
{
    const QByteArray file = QFile::encodeName(path);
    const int result =
        followLinks ? setxattr(file.constData(), name, value.constData(), size_t(value.size()), 0)
                    : lsetxattr(file.constData(), name, value.constData(), size_t(value.size()), 0);
    return result == 0;
}

TypeAndCreator hfsTypeAndCreator(const QString &path)
{
    const auto info = read(path, "user.com.apple.FinderInfo", true);
    if (!info || info->size() < 8)
        return {};
    const auto word = [&info](int at) {
        return quint32(uchar(info->at(at))) << 24 | quint32(uchar(info->at(at + 1))) << 16
               | quint32(uchar(info->at(at + 2))) << 8 | quint32(uchar(info->at(at + 3)));
    };
    return {word(0), word(4)};
}

} // namespace attributes
