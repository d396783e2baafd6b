// The extended attributes the readers use, reached only through here.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace attributes {

// The attribute's bytes; nothing when the file has none or cannot be read.
std::optional<QByteArray> read(const QString &path, const char *name, bool followLinks);
// False when the file system refuses it.
bool write(const QString &path, const char *name, const QByteArray &value, bool followLinks);

// HFS type and creator from the Finder information, in the attribute or the "._" sidecar
// (0 and 0 when there is none).
struct TypeAndCreator
{
    quint32 type = 0;
    quint32 creator = 0;
};
TypeAndCreator hfsTypeAndCreator(const QString &path);

constexpr quint32 fourCharCode(const char (&code)[5])
{
    return quint32(uchar(code[0])) << 24 | quint32(uchar(code[1])) << 16 |
           quint32(uchar(code[2])) << 8 | quint32(uchar(code[3]));
}

} // namespace attributes
