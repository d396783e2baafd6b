/*
 * Keeps a file's resource fork in an extended attribute or, when it does not fit there, in a
 * sidecar file. Reading asks the attribute first, so writing also clears the place it did not use.
 * The calls for a single resource load the whole fork, and those that change it write the whole
 * fork back.
 */
#include "platform/ResourceForkStore.h"

#include "platform/ExtendedAttributes.h"
#include "platform/SidecarFile.h"

#include <cerrno>

namespace platform {

namespace {

std::optional<FileError> removeAttribute(const QString &path)
{
    const int error = ExtendedAttributes::remove(path, ExtendedAttributes::ResourceForkName);
    // The goal is that no attribute is left, so a missing one counts as success, and so does the
    // same does-not-fit answer that sends write() to the sidecar.
    if (error == 0 || ExtendedAttributes::isMissing(error) || ExtendedAttributes::doesNotFit(error))
        return std::nullopt;
    return FileError{FileError::Kind::AttributesFailed, error, path};
}

std::optional<FileError> writeToSidecar(const QString &path, const std::optional<QByteArray> &fork)
{
    AppleDouble sidecar = SidecarFile::read(path);
    // Equal forks end here without a write; clearing a fork that the sidecar does not have is one
    // such case.
    if (sidecar.resourceFork == fork)
        return std::nullopt;
    sidecar.resourceFork = fork;
    return SidecarFile::write(path, sidecar);
}

} // namespace

std::optional<ResourceFile> ResourceForkStore::read(const QString &path)
{
    const ExtendedAttributes::Value value =
        ExtendedAttributes::value(path, ExtendedAttributes::ResourceForkName);
    // A readable attribute decides alone: if its bytes are malformed the answer is nullopt, and
    // the sidecar is not consulted.
    if (value.ok())
        return ResourceFile::fromBytes(value.bytes);
    const AppleDouble sidecar = SidecarFile::read(path);
    // No fork in the sidecar becomes zero bytes, which parse as an empty ResourceFile, so nullopt
    // is left to mean malformed bytes.
    return ResourceFile::fromBytes(sidecar.resourceFork.value_or(QByteArray()));
}

std::optional<FileError> ResourceForkStore::write(const QString &path, const ResourceFile &fork)
{
    // A fork without resources is stored as no fork at all, in either place.
    if (fork.isEmpty()) {
        if (auto error = removeAttribute(path))
            return error;
        return writeToSidecar(path, std::nullopt);
    }
    const std::optional<QByteArray> bytes = fork.toBytes();
    // Reported before either place is touched, so the fork stored earlier stays.
    if (!bytes)
        return FileError{FileError::Kind::AttributesFailed, EFBIG, path};
    const int error =
        ExtendedAttributes::setValue(path, ExtendedAttributes::ResourceForkName, *bytes);
    if (error == 0)
        return writeToSidecar(path, std::nullopt);
    if (!ExtendedAttributes::doesNotFit(error))
        return FileError{FileError::Kind::AttributesFailed, error, path};
    // The sidecar comes first: if writing it fails, the old attribute has not been removed yet.
    if (auto sidecarError = writeToSidecar(path, bytes))
        return sidecarError;
    return removeAttribute(path); // a stale, smaller fork must not shadow the sidecar
}

std::optional<QByteArray> ResourceForkStore::resourceData(const QString &path, FourCharCode type,
                                                          std::int16_t id)
{
    const std::optional<ResourceFile> fork = read(path);
    const Resource *resource = fork ? fork->resource(type, id) : nullptr;
    if (!resource)
        return std::nullopt;
    // Returned by value, since the pointer leads into the local fork.
    return resource->data;
}

std::optional<FileError> ResourceForkStore::setResourceData(const QString &path, FourCharCode type,
                                                            std::int16_t id, const QByteArray &data,
                                                            const QByteArray &nameWhenAdded)
{
    // A malformed fork is replaced rather than left to block every later save of the records.
    ResourceFile fork = read(path).value_or(ResourceFile{});
    // A QByteArray always fills the optional, so a resource added with an empty name gets a name
    // of length 0 rather than none.
    fork.setResource(type, id, data, nameWhenAdded);
    return write(path, fork);
}

std::optional<FileError> ResourceForkStore::removeResource(const QString &path, FourCharCode type,
                                                           std::int16_t id)
{
    std::optional<ResourceFile> fork = read(path);
    // Without a removal there is nothing to write: an absent resource, like a malformed fork,
    // leaves the file alone and is no error.
    if (!fork || !fork->removeResource(type, id))
        return std::nullopt;
    return write(path, *fork);
}

} // namespace platform
