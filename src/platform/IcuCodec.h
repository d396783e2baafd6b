// A codec over an ICU converter. Strict conversions stop at the first bad byte or unmappable
// character; lossy ones use the table's fallbacks and substitution. Converters are opened once
// per thread and kept for the thread's life. Codecs of stateless multi-byte encodings may decode
// through byte tables built once from the same converter (ByteTableDecoder).
#pragma once

#include "platform/TextCodec.h"

#include <memory>
#include <mutex>
#include <string>

struct UConverter;

namespace platform {

class ByteTableDecoder;

class IcuCodec : public TextCodec
{
public:
    enum class Decoding { Converter, ByteTables };
    explicit IcuCodec(const char *converterName, Decoding decoding = Decoding::Converter);
    ~IcuCodec() override;

    DecodeResult decode(QByteArrayView bytes) const override;
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

    bool opens() const; // whether ICU knows the converter

    // This thread's converter for the mode, reset; nullptr when ICU does not know it.
    UConverter *converter(EncodeMode mode) const;
    // Appends the bytes of `text`, starting from the initial state and flushing at the end.
    // Returns -1, or the index of the first character the encoding cannot hold.
    static qsizetype appendEncoded(UConverter *converter, QStringView text, QByteArray &bytes);

private:
    const ByteTableDecoder *byteTables() const;
    // Decodes bytes from `from` on with the converter into text from `written` on.
    DecodeResult decodeWithConverter(QByteArrayView bytes, qsizetype from, QString &text,
                                     qsizetype written) const;

    std::string m_name;
    Decoding m_decoding;
    mutable std::once_flag m_tablesBuilt;
    mutable std::unique_ptr<ByteTableDecoder> m_tables;
};

} // namespace platform
