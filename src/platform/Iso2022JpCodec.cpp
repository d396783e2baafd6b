/*
 * Decoding tries the byte tables first and hands the whole input to ICU when they decline;
 * encoding copies ASCII runs itself and sends the other runs to ICU. The tables are built on first
 * use from the same ICU codec that serves as the fallback.
 */
#include "platform/Iso2022JpCodec.h"

#include "platform/Iso2022JpTables.h"

namespace platform {

Iso2022JpCodec::Iso2022JpCodec() : m_icu("ISO_2022,locale=ja,version=0") {}

Iso2022JpCodec::~Iso2022JpCodec() = default;

const Iso2022JpTables &Iso2022JpCodec::tables() const
{
    // Several threads may make the first decode of one const codec; call_once lets a single one
    // build.
    std::call_once(m_tablesBuilt, [this] {
        m_tables = std::make_unique<Iso2022JpTables>(
            [this](QByteArrayView bytes) { return m_icu.decode(bytes); });
    });
    return *m_tables;
}

DecodeResult Iso2022JpCodec::decode(QByteArrayView bytes) const
{
    if (std::optional<QString> text = tables().decode(bytes))
        return {std::move(*text), true, -1};
    return m_icu.decode(bytes);
}

EncodeResult Iso2022JpCodec::encode(QStringView text, EncodeMode mode) const
{
    UConverter *converter = m_icu.converter(mode);
    if (!converter)
        return {{}, false, 0};
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        if (text[i].unicode() < 0x80) {
            while (end < text.size() && text[end].unicode() < 0x80)
                bytes.append(char(text[end++].unicode()));
        } else {
            while (end < text.size() && text[end].unicode() >= 0x80)
                ++end;
            // Each call starts from the initial state and flushes, which closes the run. The lost
            // index counts from the run's start: a run at 5 that loses its character 2 is reported
            // as 7.
            const qsizetype lost =
                IcuCodec::appendEncoded(converter, text.sliced(i, end - i), bytes);
            if (lost >= 0)
                return {{}, false, i + lost};
        }
        i = end;
    }
    return {bytes, true, -1};
}

} // namespace platform
