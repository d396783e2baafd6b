#include "platform/SidecarFile.h"

#include "platform/SafeFileReplace.h"

#include <QFile>

#include <cerrno>

namespace platform {

namespace {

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
