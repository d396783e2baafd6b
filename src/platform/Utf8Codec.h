// UTF-8: strict decoding through Qt's fast path, with ICU locating the first bad byte of a text
// that has one; encoding through Qt's fast path once the text is known to hold no lone
// surrogate (the one thing UTF-8 cannot carry).
#pragma once

#include "platform/IcuCodec.h"

#include <optional>

namespace platform {

class Utf8Codec : public TextCodec
{
public:
    Utf8Codec();

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

    static qsizetype firstLoneSurrogate(QStringView text); // -1 when there is none
    // The text of strictly valid UTF-8 (a leading byte-order mark kept as U+FEFF), or nothing.
    // The bytes go in pieces cut before lead bytes, so that other text stops at its first piece.
    static std::optional<QString> decodeIfValid(QByteArrayView bytes);

private:
    IcuCodec m_icu;
};

} // namespace platform
