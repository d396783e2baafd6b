/*
 * Reads, writes, removes and lists a file's extended attributes through the Linux xattr calls, and
 * turns their failures into errno values in the result. Reading and listing ask for the size first
 * and then fetch, going round again when the data has outgrown the buffer in between. The
 * predicates at the end sort the returned errno values, so callers can choose a fallback without
 * knowing the numbers.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>

#include <sys/xattr.h>

#include <cerrno>

namespace platform {

namespace {

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

// Values can change size between the size query and the read; try again a few times.
constexpr int Attempts = 4;

} // namespace

ExtendedAttributes::Value ExtendedAttributes::value(const QString &path, const char *name,
                                                    Links links)
{
    const QByteArray file = encodedPath(path);
    // The l-variants act on a symbolic link itself instead of the file it points to.
    auto get = links == Links::Follow ? ::getxattr : ::lgetxattr;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const ssize_t size = get(file.constData(), name, nullptr, 0);
        if (size < 0)
            return {{}, errno};
        QByteArray bytes(size, Qt::Uninitialized);
        const ssize_t read = get(file.constData(), name, bytes.data(), bytes.size());
        if (read >= 0) {
            // The value may have shrunk since the size query, so only the bytes really read are
            // kept.
            bytes.truncate(read);
            return {bytes, 0};
        }
        // ERANGE means the value grew past the buffer, which a new size query can cure; other
        // errors are final.
        if (errno != ERANGE)
            return {{}, errno};
    }
    return {{}, ERANGE};
}

int ExtendedAttributes::setValue(const QString &path, const char *name, const QByteArray &bytes,
                                 Links links)
{
    const QByteArray file = encodedPath(path);
    auto set = links == Links::Follow ? ::setxattr : ::lsetxattr;
    // Flags of 0 create the attribute or replace an existing one.
    return set(file.constData(), name, bytes.constData(), bytes.size(), 0) == 0 ? 0 : errno;
}

int ExtendedAttributes::remove(const QString &path, const char *name, Links links)
{
    const QByteArray file = encodedPath(path);
    auto removeAttribute = links == Links::Follow ? ::removexattr : ::lremovexattr;
    return removeAttribute(file.constData(), name) == 0 ? 0 : errno;
}

ExtendedAttributes::Names ExtendedAttributes::names(const QString &path, Links links)
{
    const QByteArray file = encodedPath(path);
    auto list = links == Links::Follow ? ::listxattr : ::llistxattr;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const ssize_t size = list(file.constData(), nullptr, 0);
        if (size < 0)
            return {{}, errno};
        QByteArray buffer(size, Qt::Uninitialized);
        const ssize_t read = list(file.constData(), buffer.data(), buffer.size());
        if (read >= 0) {
            buffer.truncate(read);
            Names result;
            // The kernel returns names that each end in a zero byte, so splitting leaves an empty
            // piece after the last one: two names give three pieces, and the empty one is dropped.
            for (const QByteArray &entry : buffer.split('\0')) {
                if (!entry.isEmpty())
                    result.names.append(entry);
            }
            return result;
        }
        if (errno != ERANGE)
            return {{}, errno};
    }
    return {{}, ERANGE};
}

bool ExtendedAttributes::isUnsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

bool ExtendedAttributes::doesNotFit(int error)
{
    // ERANGE counts here too, so a value that kept changing size through every attempt in value()
    // is also classed as not fitting.
    return isUnsupported(error) || error == E2BIG || error == ENOSPC || error == ERANGE;
}

bool ExtendedAttributes::isMissing(int error)
{
    return error == ENODATA;
}

} // namespace platform
