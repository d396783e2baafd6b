#include "platform/Utf8Codec.h"

#include "platform/LargeBuffer.h"

#include <QStringDecoder>

namespace platform {

Utf8Codec::Utf8Codec() : m_icu("UTF-8") {}

DecodeResult Utf8Codec::decode(QByteArrayView bytes) const
{
    // Qt's decoder is several times faster and as strict (overlongs, surrogates and bytes
    // beyond U+10FFFF are errors); only a text with an error goes to ICU, which says where.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    QString text = largeUninitializedString(decoder.requiredSpace(bytes.size()));
    QChar *end = decoder.appendToBuffer(text.data(), bytes);
    if (!decoder.hasError()) {
        truncateLargeString(text, end - text.constData());
        return {std::move(text), true, -1};
    }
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
