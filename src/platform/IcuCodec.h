// A codec over an ICU converter. Strict conversions stop at the first bad byte or unmappable
// character; lossy ones use the table's fallbacks and substitution. Converters are opened once
// per thread and kept for the thread's life.
#pragma once

#include "platform/TextCodec.h"

#include <string>

struct UConverter;

namespace platform {

class IcuCodec : public TextCodec
{
public:
    explicit IcuCodec(const char *converterName);

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

    bool opens() const; // whether ICU knows the converter

    // This thread's converter for the mode, reset; nullptr when ICU does not know it.
    UConverter *converter(EncodeMode mode) const;
    // Appends the bytes of `text`, starting from the initial state and flushing at the end.
    // Returns -1, or the index of the first character the encoding cannot hold.
    static qsizetype appendEncoded(UConverter *converter, QStringView text, QByteArray &bytes);

private:
    std::string m_name;
};

} // namespace platform
