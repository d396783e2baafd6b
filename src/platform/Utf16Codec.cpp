/*
 * Converts between UTF-16 bytes and QString one 16-bit unit at a time, without checking surrogate
 * pairs in either direction. Decoding settles the byte order first, then copies every unit in that
 * order.
 */
#include "platform/Utf16Codec.h"

#include "platform/LargeBuffer.h"

#include <QtEndian>

namespace platform {

bool Utf16Codec::looksBigEndian(QByteArrayView bytes)
{
    // Rounded down to an even count so that i + 1 stays in range: 5 bytes give a limit of 4. At
    // most 2000 bytes are sampled.
    const qsizetype limit = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 2000);
    int zerosFirst = 0;
    int zerosSecond = 0;
    for (qsizetype i = 0; i < limit; i += 2) {
        zerosFirst += bytes[i] == 0;
        zerosSecond += bytes[i + 1] == 0;
    }
    // "A" is 00 41 in big-endian order, a zero in first place. A tie, as with empty input, means
    // little-endian.
    return zerosFirst > zerosSecond;
}

DecodeResult Utf16Codec::decode(QByteArrayView bytes) const
{
    // An odd length leaves half a unit; the error position is that last byte, 4 for 5 bytes.
    if (bytes.size() % 2 != 0)
        return {{}, false, bytes.size() - 1};
    bool bigEndian = false;
    if (bytes.startsWith("\xFE\xFF")) {
        bigEndian = true;
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFF\xFE")) {
        bytes = bytes.sliced(2);
    } else {
        bigEndian = looksBigEndian(bytes);
    }
    QString text = largeUninitializedString(bytes.size() / 2);
    auto *units = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar *pair = reinterpret_cast<const uchar *>(bytes.data()) + 2 * i;
        units[i] = bigEndian ? qFromBigEndian<quint16>(pair) : qFromLittleEndian<quint16>(pair);
    }
    return {text, true, -1};
}

EncodeResult Utf16Codec::encode(QStringView text, EncodeMode) const
{
    QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    auto *out = reinterpret_cast<uchar *>(bytes.data()) + 2;
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), out + 2 * i);
    return {bytes, true, -1};
}

} // namespace platform
