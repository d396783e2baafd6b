// UTF-16 with a byte-order mark (Unicode, 10): decoding honours a mark and otherwise guesses
// the byte order from where the zero bytes fall; encoding writes FF FE and little-endian units.
#pragma once

#include "platform/TextCodec.h"

namespace platform {

class Utf16Codec : public TextCodec
{
public:
    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

    static bool looksBigEndian(QByteArrayView bytes);
};

} // namespace platform
