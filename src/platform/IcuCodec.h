// A codec over an ICU converter. Strict conversions stop at the first bad byte or unmappable
// character; lossy ones use the table's fallbacks and substitution. Converters are opened once
// per thread and kept for the thread's life.
#pragma once

#include "platform/TextCodec.h"

#include <string>

namespace platform {

class IcuCodec : public TextCodec
{
public:
    explicit IcuCodec(const char *converterName);

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

    bool opens() const; // whether ICU knows the converter

private:
    std::string m_name;
};

} // namespace platform
