/*
 * Reads and writes the AppleDouble container: a 26-byte header, a table of 12-byte entries (id,
 * offset, length), then the data those entries point to. All numbers are big-endian. fromBytes
 * checks the header and the table size before it trusts an entry, while toBytes lays out whichever
 * of the two parts is present. Either part may be absent, and entries with other ids are skipped
 * on reading, so they do not survive a round trip.
 */
#include "platform/AppleDouble.h"

#include <QFileInfo>
#include <QtEndian>

namespace platform {

namespace {

constexpr quint32 Magic = 0x00051607;
constexpr quint32 Version = 0x00020000;
constexpr quint32 ResourceForkEntry = 2;
constexpr quint32 FinderInfoEntry = 9;
constexpr int FinderInfoSize = 32;
constexpr int AppleDoubleHeaderSize = 26;
constexpr int EntrySize = 12;

// The caller must have checked that four bytes exist at the offset; nothing is checked here.
quint32 read32(const QByteArray &bytes, qint64 offset)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()) + offset);
}

void appendBigEndian32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

} // namespace

std::optional<AppleDouble> AppleDouble::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < AppleDoubleHeaderSize || read32(bytes, 0) != Magic ||
        read32(bytes, 4) != Version)
        return std::nullopt;
    const int count = (quint8(bytes[24]) << 8) | quint8(bytes[25]);
    if (bytes.size() < AppleDoubleHeaderSize + qint64(count) * EntrySize)
        return std::nullopt;
    AppleDouble result;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = AppleDoubleHeaderSize + qint64(i) * EntrySize;
        const quint32 id = read32(bytes, entry);
        // Both fields are widened to 64 bits, so their sum in the bounds check cannot wrap around.
        const qint64 offset = read32(bytes, entry + 4);
        const qint64 length = read32(bytes, entry + 8);
        if (offset + length > bytes.size())
            return std::nullopt;
        // Finder information shorter than 32 bytes is ignored rather than refused; a longer entry
        // is cut to 32.
        if (id == FinderInfoEntry && length >= FinderInfoSize)
            result.finderInfo = bytes.mid(offset, FinderInfoSize);
        else if (id == ResourceForkEntry)
            result.resourceFork = bytes.mid(offset, length);
    }
    return result;
}

QByteArray AppleDouble::toBytes() const
{
    struct Entry
    {
        quint32 id;
        QByteArray data;
    };
    QList<Entry> entries;
    if (finderInfo)
        entries.append({FinderInfoEntry, finderInfo->leftJustified(FinderInfoSize, '\0', true)});
    if (resourceFork)
        entries.append({ResourceForkEntry, *resourceFork});

    QByteArray out;
    appendBigEndian32(out, Magic);
    appendBigEndian32(out, Version);
    out.append("Mac OS X        ", 16);
    out.append(char(entries.size() >> 8)).append(char(entries.size()));
    // Data starts right after the table. With both parts present that is 26 + 2 * 12 = 50, so the
    // Finder information sits at 50 and the resource fork at 82.
    quint32 offset = AppleDoubleHeaderSize + entries.size() * EntrySize;
    for (const Entry &entry : entries) {
        appendBigEndian32(out, entry.id);
        appendBigEndian32(out, offset);
        appendBigEndian32(out, quint32(entry.data.size()));
        offset += entry.data.size();
    }
    for (const Entry &entry : entries)
        out.append(entry.data);
    return out;
}

QString AppleDouble::sidecarPath(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/._") + info.fileName();
}

} // namespace platform
