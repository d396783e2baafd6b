// One codec of the encoding registry: strict decoding and encoding with loss reported.
#pragma once

#include "platform/Encodings.h"

namespace platform {

class TextCodec
{
public:
    virtual ~TextCodec() = default;
    virtual DecodeResult decode(QByteArrayView bytes) const = 0;
    virtual EncodeResult encode(QStringView text, EncodeMode mode) const = 0;
};

} // namespace platform
