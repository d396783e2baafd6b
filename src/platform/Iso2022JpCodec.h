// ISO-2022-JP over ICU, written the way most Japanese tools write it: every run of
// non-ASCII characters is closed with ESC ( B at once, so that files written elsewhere
// save back byte for byte (ICU alone stays in JIS-Roman across following ASCII).
#pragma once

#include "platform/IcuCodec.h"

namespace platform {

class Iso2022JpCodec : public TextCodec
{
public:
    Iso2022JpCodec();

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

private:
    IcuCodec m_icu;
};

} // namespace platform
