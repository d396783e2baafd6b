// Reading and rewriting the AppleDouble sidecar "._name" of a file, one entry at a time.
#pragma once

#include "platform/AppleDouble.h"
#include "platform/FileError.h"

#include <QString>

#include <optional>

namespace platform {

class SidecarFile
{
public:
    // The sidecar's contents; empty when there is none, it is not an AppleDouble file or it is
    // larger than any sidecar this program reads (64 MiB).
    static AppleDouble read(const QString &path);
    // Writes the sidecar of `path` atomically; an empty one removes the sidecar.
    static std::optional<FileError> write(const QString &path, const AppleDouble &contents);
};

} // namespace platform
