#include "platform/SidecarFile.h"

#include "platform/SafeFileReplace.h"

#include <QFile>

#include <cerrno>

namespace platform {

namespace {

// Far beyond what a fork of 16 MiB of data and its map needs; a bigger "._" file came from
// elsewhere and is not read into memory.
constexpr qint64 MaxSidecarSize = 64 * 1024 * 1024;

QString sidecarOf(const QString &path)
{
    return AppleDouble::sidecarPath(SafeFileReplace::resolvedPath(path).value_or(path));
}

} // namespace

AppleDouble SidecarFile::read(const QString &path)
{
    QFile file(sidecarOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxSidecarSize) {
        qWarning("SidecarFile: %s is too large to be a sidecar; ignored",
                 qPrintable(file.fileName()));
        return {};
    }
    return AppleDouble::fromBytes(file.readAll()).value_or(AppleDouble{});
}

std::optional<FileError> SidecarFile::write(const QString &path, const AppleDouble &contents)
{
    const QString sidecar = sidecarOf(path);
    if (contents.isEmpty()) {
        if (!QFile::exists(sidecar) || QFile::remove(sidecar))
            return std::nullopt;
        return FileError{FileError::Kind::FolderNotWritable, EACCES, sidecar};
    }
    return SafeFileReplace::replaceContents(sidecar, contents.toBytes());
}

} // namespace platform
