// Real-file helpers for the saving tests: reading and writing bytes, raw extended attributes,
// folders made unwritable (also for root, through the immutable flag) and a file-size limit
// that makes writes fail as on a full disk.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace filetest {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline std::optional<QByteArray> attribute(const QString &path, const char *name)
{
    char buffer[65536];
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
    if (size < 0)
        return std::nullopt;
    return QByteArray(buffer, size);
}

inline bool setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

inline struct stat fileStatus(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A file or folder nobody may change while the guard lives: mode 0555 for a normal user, the
// immutable flag for root, whom permissions do not stop.
class UnwritableGuard
{
public:
    explicit UnwritableGuard(const QString &path) : m_path(path)
    {
        if (::geteuid() == 0)
            m_ok = setImmutable(true);
        else
            m_ok = ::chmod(QFile::encodeName(path).constData(), 0555) == 0;
    }
    ~UnwritableGuard()
    {
        if (::geteuid() == 0)
            setImmutable(false);
        else
            ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QString m_path;
    bool m_ok = false;
};

// Writes past `bytes` fail with EFBIG while the guard lives, as they would on a full disk.
class FileSizeLimitGuard
{
public:
    explicit FileSizeLimitGuard(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimitGuard()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    struct rlimit m_previous
    {
    };
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace filetest
