#include "platform/Utf8Codec.h"

namespace platform {

Utf8Codec::Utf8Codec() : m_icu("UTF-8") {}

DecodeResult Utf8Codec::decode(QByteArrayView bytes) const
{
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
