// The AppleDouble sidecar "._name": Finder information and resource fork of a file kept in a
// separate file beside it, where the file system holds no such attributes itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

struct AppleDouble
{
    std::optional<QByteArray> finderInfo;   // 32 bytes
    std::optional<QByteArray> resourceFork; // the fork's bytes

    bool isEmpty() const { return !finderInfo && !resourceFork; }
    // nullopt for anything that is not a well-formed AppleDouble file.
    static std::optional<AppleDouble> fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // "/folder/._name" for "/folder/name".
    static QString sidecarPath(const QString &path);
};

} // namespace platform
