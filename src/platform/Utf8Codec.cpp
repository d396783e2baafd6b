#include "platform/Utf8Codec.h"

#include "platform/LargeBuffer.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {

Utf8Codec::Utf8Codec() : m_icu("UTF-8") {}

namespace {
constexpr qsizetype decodingPiece = 256 * 1024;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the piece starting at from ends: before a lead byte, so that no valid sequence is split.
qsizetype pieceEnd(QByteArrayView bytes, qsizetype from)
{
    qsizetype end = std::min(bytes.size(), from + decodingPiece);
    for (int back = 0; end < bytes.size() && back < 3 && isContinuationByte(bytes[end]); ++back)
        --end;
    return end;
}
} // namespace

std::optional<QString> Utf8Codec::decodeIfValid(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    QString text = largeUninitializedString(decoder.requiredSpace(bytes.size()));
    QChar *end = text.data();
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype to = pieceEnd(bytes, from);
        end = decoder.appendToBuffer(end, bytes.sliced(from, to - from));
        if (decoder.hasError())
            return std::nullopt;
        from = to;
    }
    truncateLargeString(text, end - text.constData());
    return text;
}

DecodeResult Utf8Codec::decode(QByteArrayView bytes) const
{
    // Qt's decoder is several times faster and as strict (overlongs, surrogates and bytes
    // beyond U+10FFFF are errors); only a text with an error goes to ICU, which says where.
    if (std::optional<QString> text = decodeIfValid(bytes))
        return {std::move(*text), true, -1};
    return m_icu.decode(bytes);
}

qsizetype Utf8Codec::firstLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return -1;
}

EncodeResult Utf8Codec::encode(QStringView text, EncodeMode mode) const
{
    const qsizetype lone = firstLoneSurrogate(text);
    if (lone < 0)
        return {text.toUtf8(), true, -1};
    if (mode == EncodeMode::Strict)
        return {{}, false, lone};
    return m_icu.encode(text, mode);
}

} // namespace platform
