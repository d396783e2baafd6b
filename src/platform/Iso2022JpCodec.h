// ISO-2022-JP over ICU, written the way most Japanese tools write it: every run of
// non-ASCII characters is closed with ESC ( B at once, so that files written elsewhere
// save back byte for byte (ICU alone stays in JIS-Roman across following ASCII).
#pragma once

#include "platform/IcuCodec.h"

#include <memory>
#include <mutex>

namespace platform {

class Iso2022JpTables;

class Iso2022JpCodec : public TextCodec
{
public:
    Iso2022JpCodec();
    ~Iso2022JpCodec() override;

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

private:
    const Iso2022JpTables &tables() const;

    IcuCodec m_icu;
    mutable std::once_flag m_tablesBuilt;
    mutable std::unique_ptr<Iso2022JpTables> m_tables;
};

} // namespace platform
