/*
 * Turns the property set of a summary information stream into a map of strings and back. Reading
 * follows the offset at byte 44 to the section, notes where each property lies, settles the code
 * page and only then decodes the strings, since the decoding depends on it. Writing reserves the
 * index, fills it in while appending the values, and puts the fixed header in front. Both
 * directions walk the same Keys table, so ids and attribute names stay paired.
 */
#include "fileio/rich/WordSummaryInformation.h"

#include "fileio/rich/WordBytes.h"
#include "fileio/rich/WordPieceTable.h"

#include <array>
#include <utility>

namespace rich::word {

namespace {
constexpr std::array<std::pair<quint32, const char *>, 5> Keys = {
    {{2, "Title"}, {3, "Subject"}, {4, "Author"}, {5, "Keywords"}, {6, "Comment"}}};
constexpr quint32 CodePageProperty = 1;
constexpr quint32 TypeShort = 2, TypeString = 30;
constexpr int MaximumProperties = 1024;
constexpr std::array<quint8, 16> FormatId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                             0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

QString decode(QByteArrayView bytes, int codePage)
{
    // Stored lengths count the terminator, so trailing zeros go first; a value of nothing but
    // zeros comes out empty and read() leaves it out.
    while (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    QString text;
    for (char byte : bytes)
        text.append(windows1252Character(quint8(byte)));
    return text;
}

QVariantMap read(const ByteView &stream)
{
    const qint64 set = stream.u32(28 + 16);
    const ByteView properties = stream.view(set, stream.u32(set));
    // A count above the int range turns negative here, so the loop below does not run; other
    // counts stop at 1024.
    const int count = std::min<int>(int(properties.u32(4)), MaximumProperties);
    int codePage = 1252;
    QMap<quint32, qint64> offsets;
    for (int i = 0; i < count; ++i)
        offsets.insert(properties.u32(8 + 8 * i), properties.u32(12 + 8 * i));
    // Read as unsigned: a signed short would make 65001 into -535 and miss the UTF-8 branch of
    // decode().
    if (offsets.contains(CodePageProperty) &&
        properties.u32(offsets[CodePageProperty]) == TypeShort)
        codePage = properties.u16(offsets[CodePageProperty] + 4);
    QVariantMap information;
    for (const auto &[id, key] : Keys) {
        if (!offsets.contains(id) || properties.u32(offsets[id]) != TypeString)
            continue;
        const qint64 at = offsets[id];
        const QString value = decode(properties.slice(at + 8, properties.u32(at + 4)), codePage);
        if (!value.isEmpty())
            information.insert(QString::fromLatin1(key), value);
    }
    return information;
}
} // namespace

QVariantMap readSummaryInformation(const QByteArray &stream)
{
    try {
        return read(ByteView(stream, QStringLiteral("information")));
    } catch (const WordFault &) {
        return {};
    }
}

QByteArray summaryInformation(const QVariantMap &documentAttributes)
{
    QList<std::pair<quint32, QByteArray>> values;
    for (const auto &[id, key] : Keys) {
        const QString value = documentAttributes.value(QString::fromLatin1(key)).toString();
        if (!value.isEmpty())
            values.append({id, value.toUtf8() + '\0'});
    }
    if (values.isEmpty())
        return {};
    ByteSink properties;
    // With two strings the index takes 8 + 8 * 3 = 32 bytes, so the code page value lands at 32
    // and the first string at 40.
    properties.zeros(8 + 8 * (values.size() + 1));
    // Records the current end as the value's offset, so it must run before that value is appended.
    const auto entry = [&properties](int index, quint32 id) {
        properties.setU32(8 + 8 * index, id);
        properties.setU32(12 + 8 * index, quint32(properties.bytes.size()));
    };
    entry(0, CodePageProperty);
    properties.u32(TypeShort);
    properties.u16(65001);
    properties.u16(0);
    for (int i = 0; i < values.size(); ++i) {
        entry(i + 1, values[i].first);
        properties.u32(TypeString);
        properties.u32(quint32(values[i].second.size()));
        properties.bytes.append(values[i].second);
        properties.padTo(4);
    }
    properties.setU32(0, quint32(properties.bytes.size()));
    properties.setU32(4, quint32(values.size() + 1));

    ByteSink stream;
    stream.u16(0xFFFE);
    stream.u16(0);
    stream.u32(0x00020005); // written on Windows NT 5
    stream.zeros(16);
    stream.u32(1);
    for (quint8 byte : FormatId)
        stream.u8(byte);
    // The header's 28 bytes, the format id's 16 and this offset's own 4 put the section at 48.
    stream.u32(48);
    stream.bytes.append(properties.bytes);
    return stream.bytes;
}

} // namespace rich::word
