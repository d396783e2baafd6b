// Where a file's resource fork lives on Linux: the extended attribute
// "user.com.apple.ResourceFork", or the AppleDouble sidecar "._name" beside the file when the
// file system refuses the attribute (no user attributes, or a value too large: ext4 holds about
// 4 KiB). Reading looks at the attribute first, then at the sidecar.
#pragma once

#include "platform/FileError.h"
#include "platform/ResourceFile.h"

#include <QString>

#include <optional>

namespace platform {

class ResourceForkStore
{
public:
    // The file's fork; an empty fork when it has none; nullopt when the stored fork is malformed.
    static std::optional<ResourceFile> read(const QString &path);
    // Replaces the whole fork; an empty fork removes it.
    static std::optional<FileError> write(const QString &path, const ResourceFile &fork);

    // One resource's data, or nullopt when the fork or the resource is missing.
    static std::optional<QByteArray> resourceData(const QString &path, FourCharCode type,
                                                  std::int16_t id);
    // Read, change one resource, write back.
    static std::optional<FileError> setResourceData(const QString &path, FourCharCode type,
                                                    std::int16_t id, const QByteArray &data,
                                                    const QByteArray &nameWhenAdded);
    static std::optional<FileError> removeResource(const QString &path, FourCharCode type,
                                                   std::int16_t id);
};

} // namespace platform
