/*
 * Turns the bytes of a resource fork into a vector of resources and back. Reading goes from the
 * header to the type list, the reference lists and the data, and an offset is tested against its
 * area before it is followed, so one bad offset rejects the whole fork. Writing grows the data,
 * reference and name blocks side by side and puts them together at the end, when their sizes are
 * known. The vector's order decides lookups and the layout written.
 */
#include "platform/ResourceFile.h"

#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int ResourceHeaderSize = 16;
constexpr int DataStart = 256; // header plus the reserved system and application area
// A 16-byte copy of the fork header, 6 bytes written as zero, then attributes at 22, type list
// offset at 24 and name list offset at 26.
constexpr int MapHeaderSize = 28;
constexpr int TypeEntrySize = 8;
constexpr int ReferenceSize = 12;
constexpr quint32 MaxDataOffset = 0xFFFFFF;
constexpr quint16 NoName = 0xFFFF;

// Bounds-checked big-endian reads over the whole fork.
class Reader
{
public:
    // Keeps a reference, not a copy, so the bytes must outlive the reader.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= m_bytes.size();
    }
    // The number reads test nothing themselves: callers establish the range first through has() or
    // contains().
    quint8 u8(qint64 offset) const { return quint8(m_bytes[offset]); }
    quint16 u16(qint64 offset) const { return qFromBigEndian<quint16>(at(offset)); }
    quint32 u24(qint64 offset) const { return (quint32(u8(offset)) << 16) | u16(offset + 1); }
    quint32 u32(qint64 offset) const { return qFromBigEndian<quint32>(at(offset)); }
    QByteArray bytes(qint64 offset, qint64 length) const { return m_bytes.mid(offset, length); }

private:
    const uchar *at(qint64 offset) const
    {
        return reinterpret_cast<const uchar *>(m_bytes.constData()) + offset;
    }
    const QByteArray &m_bytes;
};

void append16(QByteArray &out, quint16 value)
{
    const char bytes[2] = {char(value >> 8), char(value)};
    out.append(bytes, 2);
}

void append24(QByteArray &out, quint32 value)
{
    out.append(char(value >> 16));
    append16(out, quint16(value));
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value >> 16));
    append16(out, quint16(value));
}

struct ForkHeader
{
    // In the order the fork stores them; fromBytes() fills the struct by position, so the fields
    // must not be reordered.
    quint32 dataOffset = 0, mapOffset = 0, dataLength = 0, mapLength = 0;
};

QByteArray headerBytes(const ForkHeader &header)
{
    QByteArray out;
    append32(out, header.dataOffset);
    append32(out, header.mapOffset);
    append32(out, header.dataLength);
    append32(out, header.mapLength);
    return out;
}

// Parts of the fork as [start, end) byte ranges: no two reference lists and no two data entries
// may share bytes, so the resources and their total size are bounded by the fork's own size.
using Span = std::pair<qint64, qint64>;

// Takes the spans by value because it sorts them. Once they are sorted, any overlap shows between
// some pair of neighbours, so one pass is enough. Spans that only touch pass: [0, 12) and [12, 24)
// are fine, [0, 12) and [8, 20) are not.
bool overlaps(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second)
            return true;
    }
    return false;
}

bool contains(const Span &area, qint64 offset, qint64 length)
{
    return offset >= area.first && length >= 0 && offset + length <= area.second;
}

struct ForkLayout
{
    Span data;
    Span map;
    qint64 nameList = 0;
};

struct TypeEntry
{
    FourCharCode type = 0;
    Span references;
};

// Reads a reference without its data; `dataSpan` receives where the data entry lies.
std::optional<Resource> readReference(const Reader &in, const ForkLayout &fork, qint64 reference,
                                      FourCharCode type, Span &dataSpan)
{
    // A reference has its id at 0, name offset at 2, attributes at 4, a 24-bit data offset at 5
    // and 4 more bytes that are ignored here.
    if (!contains(fork.map, reference, ReferenceSize))
        return std::nullopt;
    Resource resource;
    resource.type = type;
    resource.id = std::int16_t(in.u16(reference));
    resource.attributes = in.u8(reference + 4);
    const qint64 data = fork.data.first + in.u24(reference + 5);
    // The 4-byte length must lie in the data area before it can be read; only then can the entry's
    // end be tested.
    if (!contains(fork.data, data, 4))
        return std::nullopt;
    const quint32 length = in.u32(data);
    if (!contains(fork.data, data + 4, length))
        return std::nullopt;
    dataSpan = {data, data + 4 + length};
    const quint16 nameOffset = in.u16(reference + 2);
    if (nameOffset != NoName) {
        const qint64 name = fork.nameList + nameOffset;
        // The first test covers the length byte, and || stops there if it fails, so in.u8(name) is
        // not read outside the map.
        if (!contains(fork.map, name, 1) || !contains(fork.map, name + 1, in.u8(name)))
            return std::nullopt;
        resource.name = in.bytes(name + 1, in.u8(name));
    }
    return resource;
}

// The type entries and where their reference lists lie; nullopt when lists share bytes.
std::optional<std::vector<TypeEntry>> readTypeList(const Reader &in, const ForkLayout &fork,
                                                   qint64 typeList)
{
    // The stored number is one less than the real one, so 0xFFFF wraps to 0 and stands for a fork
    // without types.
    const int typeCount = (in.u16(typeList) + 1) & 0xFFFF;
    std::vector<TypeEntry> types;
    std::vector<Span> lists;
    for (int t = 0; t < typeCount; ++t) {
        const qint64 entry = typeList + 2 + qint64(t) * TypeEntrySize;
        if (!contains(fork.map, entry, TypeEntrySize))
            return std::nullopt;
        // Not masked, unlike the type count: a stored 0 means one reference and 0xFFFF means
        // 65536, so no list is empty.
        const qint64 count = in.u16(entry + 4) + 1;
        const qint64 references = typeList + in.u16(entry + 6);
        if (!contains(fork.map, references, count * ReferenceSize))
            return std::nullopt;
        types.push_back({in.u32(entry), {references, references + count * ReferenceSize}});
        lists.push_back(types.back().references);
    }
    if (overlaps(lists))
        return std::nullopt;
    return types;
}

} // namespace

std::optional<ResourceFile> ResourceFile::fromBytes(const QByteArray &bytes)
{
    ResourceFile file;
    if (bytes.isEmpty())
        return file;
    const Reader in(bytes);
    if (!in.has(0, ResourceHeaderSize))
        return std::nullopt;
    const ForkHeader header{in.u32(0), in.u32(4), in.u32(8), in.u32(12)};
    // The map must hold its fixed header and a type count, at least 30 bytes, which keeps the
    // reads at 22 to 27 below inside it.
    if (!in.has(header.dataOffset, header.dataLength) ||
        !in.has(header.mapOffset, header.mapLength) || header.mapLength < MapHeaderSize + 2)
        return std::nullopt;
    ForkLayout fork;
    fork.data = {header.dataOffset, qint64(header.dataOffset) + header.dataLength};
    fork.map = {header.mapOffset, qint64(header.mapOffset) + header.mapLength};
    const qint64 map = header.mapOffset;
    file.m_mapAttributes = in.u16(map + 22);
    const qint64 typeList = map + in.u16(map + 24);
    fork.nameList = map + in.u16(map + 26);
    if (!contains(fork.map, typeList, 2))
        return std::nullopt;
    const std::optional<std::vector<TypeEntry>> types = readTypeList(in, fork, typeList);
    if (!types)
        return std::nullopt;
    // dataSpans[i] belongs to m_resources[i]: both grow together in the loop, and the copying
    // below relies on it.
    std::vector<Span> dataSpans;
    for (const TypeEntry &entry : *types) {
        for (qint64 r = entry.references.first; r < entry.references.second; r += ReferenceSize) {
            Span span;
            auto resource = readReference(in, fork, r, entry.type, span);
            if (!resource)
                return std::nullopt;
            file.m_resources.push_back(std::move(*resource));
            dataSpans.push_back(span);
        }
    }
    // No data is copied before this test, as many references to one large entry would otherwise
    // multiply its size in memory.
    if (overlaps(dataSpans))
        return std::nullopt;
    for (size_t i = 0; i < dataSpans.size(); ++i) {
        const Span &span = dataSpans[i];
        file.m_resources[i].data = in.bytes(span.first + 4, span.second - span.first - 4);
    }
    return file;
}

// Lists each type once, in order of first appearance, even when the fork had two entries for it;
// toBytes() groups the resources in this order.
QList<FourCharCode> ResourceFile::types() const
{
    QList<FourCharCode> result;
    for (const Resource &resource : m_resources) {
        if (!result.contains(resource.type))
            result.append(resource.type);
    }
    return result;
}

std::optional<QByteArray> ResourceFile::toBytes() const
{
    const QList<FourCharCode> typeOrder = types();
    QByteArray data, references, names;
    QByteArray typeList;
    // With no types, -1 becomes 0xFFFF, which readTypeList() turns back into 0.
    append16(typeList, quint16(typeOrder.size() - 1));
    // Counted from the type list, as the type entries need it: with one type the references start
    // at 2 + 8 = 10.
    const qint64 referencesStart = 2 + qint64(typeOrder.size()) * TypeEntrySize;
    for (FourCharCode type : typeOrder) {
        const auto count = std::count_if(m_resources.begin(), m_resources.end(),
                                         [type](const Resource &r) { return r.type == type; });
        append32(typeList, type);
        append16(typeList, quint16(count - 1));
        // The cast may cut the offset, but the name list lies behind every reference list, so the
        // test of nameListOffset below then rejects the fork.
        append16(typeList, quint16(referencesStart + references.size()));
        for (const Resource &resource : m_resources) {
            if (resource.type != type)
                continue;
            // Tests where the entry starts, not where it ends, so the last one may run past the
            // 24-bit limit. Name offsets stay below 0xFFFF, which marks a reference without a
            // name.
            if (quint64(data.size()) > MaxDataOffset || names.size() >= NoName)
                return std::nullopt;
            append16(references, quint16(resource.id));
            append16(references, resource.name ? quint16(names.size()) : NoName);
            references.append(char(resource.attributes));
            // Points at the length field, not the bytes: after a first resource of 5 bytes the
            // next gets 4 + 5 = 9.
            append24(references, quint32(data.size()));
            append32(references, 0);
            append32(data, quint32(resource.data.size()));
            data.append(resource.data);
            if (resource.name) {
                // The length is stored in one byte, so a longer name is cut.
                const QByteArray name = resource.name->left(255);
                names.append(char(name.size()));
                names.append(name);
            }
        }
    }
    const qint64 nameListOffset = MapHeaderSize + referencesStart + references.size();
    if (nameListOffset > 0xFFFF || data.size() > 0x7FFFFFFF - DataStart)
        return std::nullopt;

    ForkHeader header;
    header.dataOffset = DataStart;
    header.dataLength = quint32(data.size());
    header.mapOffset = DataStart + header.dataLength;
    header.mapLength = quint32(nameListOffset + names.size());

    // The fields up to the type list must add up to MapHeaderSize, since that constant is written
    // as the type list's offset.
    QByteArray map = headerBytes(header);
    append32(map, 0); // handle to the next map, meaningful only in memory
    append16(map, 0); // file reference number, likewise
    append16(map, m_mapAttributes);
    append16(map, MapHeaderSize);
    append16(map, quint16(nameListOffset));
    map.append(typeList).append(references).append(names);

    QByteArray out = headerBytes(header);
    out.append(QByteArray(DataStart - ResourceHeaderSize, '\0'));
    out.append(data).append(map);
    return out;
}

// If a type and id occur twice, the first wins. The pointer leads into the vector, so it must not
// be kept across adding or removing resources.
const Resource *ResourceFile::resource(FourCharCode type, std::int16_t id) const
{
    for (const Resource &resource : m_resources) {
        if (resource.type == type && resource.id == id)
            return &resource;
    }
    return nullptr;
}

const Resource *ResourceFile::firstResourceOfType(FourCharCode type) const
{
    for (const Resource &resource : m_resources) {
        if (resource.type == type)
            return &resource;
    }
    return nullptr;
}

void ResourceFile::setResource(FourCharCode type, std::int16_t id, const QByteArray &data,
                               const std::optional<QByteArray> &nameWhenAdded)
{
    for (Resource &resource : m_resources) {
        if (resource.type == type && resource.id == id) {
            resource.data = data;
            return;
        }
    }
    auto lastOfType = std::find_if(m_resources.rbegin(), m_resources.rend(),
                                   [type](const Resource &r) { return r.type == type; });
    // base() of a reverse iterator points one past the element found, just where the new resource
    // belongs; a type not yet present goes to the end.
    const auto position = lastOfType == m_resources.rend() ? m_resources.end() : lastOfType.base();
    m_resources.insert(position, Resource{type, id, nameWhenAdded, 0, data});
}

bool ResourceFile::removeResource(FourCharCode type, std::int16_t id)
{
    const auto before = m_resources.size();
    // Takes out every resource with this type and id, whereas resource() and setResource() stop at
    // the first.
    std::erase_if(m_resources, [&](const Resource &r) { return r.type == type && r.id == id; });
    return m_resources.size() != before;
}

} // namespace platform
