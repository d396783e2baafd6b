#include "platform/Utf8Codec.h"

#include "platform/LargeBuffer.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <future>
#include <vector>

namespace platform {

Utf8Codec::Utf8Codec() : m_icu("UTF-8") {}

namespace {
constexpr qsizetype decodingPiece = 256 * 1024;
constexpr qsizetype worthAThread = 256 * 1024; // a part this large pays for its thread
constexpr int mostParts = 4;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The place at or just before at where a lead byte stands, so that no valid sequence is split.
qsizetype leadByteAtOrBefore(QByteArrayView bytes, qsizetype at)
{
    for (int back = 0; at < bytes.size() && back < 3 && isContinuationByte(bytes[at]); ++back)
        --at;
    return at;
}

// Decodes the bytes to out piece by piece: the end of what it wrote, or nullptr at the first
// piece with an error.
QChar *decodeInto(QChar *out, QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype to =
            leadByteAtOrBefore(bytes, std::min(bytes.size(), from + decodingPiece));
        out = decoder.appendToBuffer(out, bytes.sliced(from, to - from));
        if (decoder.hasError())
            return nullptr;
        from = to;
    }
    return out;
}

// Decodes bytes[from, end) in parts on several threads. Each part is written where its bytes
// start (a part never yields more units than bytes), then moved down behind the one before;
// the end of the text, or nullptr when a part has an error.
QChar *decodeInParts(QChar *text, QByteArrayView bytes, qsizetype from, QChar *written)
{
    const qsizetype rest = bytes.size() - from;
    const int parts = int(std::clamp<qsizetype>(rest / worthAThread, 1, mostParts));
    std::vector<qsizetype> bounds{from};
    for (int i = 1; i < parts; ++i)
        bounds.push_back(leadByteAtOrBefore(bytes, from + rest * i / parts));
    bounds.push_back(bytes.size());
    std::vector<std::future<QChar *>> ends;
    for (int i = 1; i < parts; ++i)
        ends.push_back(std::async(std::launch::async, decodeInto, text + bounds[i],
                                  bytes.sliced(bounds[i], bounds[i + 1] - bounds[i])));
    QChar *end = decodeInto(written, bytes.sliced(bounds[0], bounds[1] - bounds[0]));
    for (int i = 1; i < parts; ++i) {
        const QChar *partStart = text + bounds[i];
        const QChar *partEnd = ends[i - 1].get();
        if (!end || !partEnd) {
            end = nullptr;
            continue;
        }
        std::memmove(end, partStart, size_t(partEnd - partStart) * sizeof(QChar));
        end += partEnd - partStart;
    }
    return end;
}
} // namespace

std::optional<QString> Utf8Codec::decodeIfValid(QByteArrayView bytes)
{
    QString text = largeUninitializedString(
        QStringDecoder(QStringConverter::Utf8).requiredSpace(bytes.size()));
    // Other text mostly shows in its first piece: nothing more is started for it.
    const qsizetype first = leadByteAtOrBefore(bytes, std::min(bytes.size(), decodingPiece));
    QChar *end = decodeInto(text.data(), bytes.first(first));
    if (end && first < bytes.size())
        end = decodeInParts(text.data(), bytes, first, end);
    if (!end)
        return std::nullopt;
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
