// The classic resource-fork format: typed, numbered, optionally named blobs of data.
// Reads any well-formed fork and writes the canonical layout (256-byte header, data, map).
#pragma once

#include "platform/FourCharCode.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct Resource
{
    FourCharCode type = 0;
    std::int16_t id = 0;
    std::optional<QByteArray> name; // the bytes of the Pascal string, when the resource has one
    std::uint8_t attributes = 0;
    QByteArray data;
};

class ResourceFile
{
public:
    // Zero bytes are an empty fork; anything malformed or truncated gives nullopt.
    static std::optional<ResourceFile> fromBytes(const QByteArray &bytes);
    // nullopt when the contents exceed what the format can address (16 MiB of data, 64 KiB map).
    std::optional<QByteArray> toBytes() const;

    bool isEmpty() const { return m_resources.empty(); }
    QList<FourCharCode> types() const;
    const std::vector<Resource> &resources() const { return m_resources; }
    const Resource *resource(FourCharCode type, std::int16_t id) const;
    // The first resource of a type in fork order (what a lookup by index 1 answers).
    const Resource *firstResourceOfType(FourCharCode type) const;

    // Replaces the data of an existing resource (keeping its name and attributes) or adds one
    // with the given name after the other resources of its type.
    void setResource(FourCharCode type, std::int16_t id, const QByteArray &data,
                     const std::optional<QByteArray> &nameWhenAdded = std::nullopt);
    bool removeResource(FourCharCode type, std::int16_t id);

private:
    std::vector<Resource> m_resources;
    std::uint16_t m_mapAttributes = 0;
};

} // namespace platform
