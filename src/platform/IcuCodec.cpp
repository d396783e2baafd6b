/*
 * Converts between bytes and UTF-16 with ICU converters, which are cached per thread because they
 * carry conversion state. Decoding lets byte tables handle as long a prefix as they can, when the
 * codec has them, and passes the rest to a converter. Encoding goes through a converter in strict
 * or lossy mode, and appendEncoded lets a caller add several texts to one buffer.
 */
#include "platform/IcuCodec.h"

#include "platform/ByteTableDecoder.h"
#include "platform/LargeBuffer.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <map>
#include <memory>

namespace platform {

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const std::string &name, EncodeMode mode)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // Strict mode stops at the first bad sequence or character, which is what makes an error
    // offset possible. ICU's default is to substitute silently.
    if (mode == EncodeMode::Strict) {
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    } else {
        // Fallback mappings allow best-fit characters; what still has no mapping goes to the
        // substitute callback.
        ucnv_setFallback(converter.get(), true);
        UErrorCode ignored = U_ZERO_ERROR; // Unicode converters keep their own substitute
        ucnv_setSubstChars(converter.get(), "?", 1, &ignored);
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                            nullptr, &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                              nullptr, &status);
    }
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// The converters of this thread, by name and mode; closed when the thread ends.
UConverter *cachedConverter(const std::string &name, EncodeMode mode)
{
    thread_local std::map<std::pair<std::string, EncodeMode>, ConverterPtr> converters;
    auto &slot = converters[{name, mode}];
    // A converter that failed to open leaves an empty slot, so the next request tries again.
    if (!slot)
        slot = openConverter(name, mode);
    // An earlier conversion may have stopped midway, so its leftover shift state or partial
    // character must be cleared.
    if (slot)
        ucnv_reset(slot.get());
    return slot.get();
}

bool isConversionError(UErrorCode status)
{
    // Only these codes mean that the input itself is bad; for others, such as a lack of memory,
    // ICU has no offending bytes to point at.
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
           status == U_TRUNCATED_CHAR_FOUND || status == U_ILLEGAL_ESCAPE_SEQUENCE ||
           status == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

} // namespace

IcuCodec::IcuCodec(const char *converterName, Decoding decoding)
    : m_name(converterName), m_decoding(decoding)
{
}

IcuCodec::~IcuCodec() = default;

const ByteTableDecoder *IcuCodec::byteTables() const
{
    if (m_decoding != Decoding::ByteTables)
        return nullptr;
    // The codec can be used from several threads, so the tables are built once under call_once. If
    // building fails, m_tables stays null and decoding relies on the converter alone.
    std::call_once(m_tablesBuilt, [this] {
        if (auto tables = ByteTableDecoder::fromConverter(m_name.c_str()))
            m_tables = std::make_unique<ByteTableDecoder>(std::move(*tables));
    });
    return m_tables.get();
}

bool IcuCodec::opens() const
{
    // The opened converter stays in this thread's cache for later strict use.
    return cachedConverter(m_name, EncodeMode::Strict) != nullptr;
}

DecodeResult IcuCodec::decode(QByteArrayView bytes) const
{
    // Starts with one UTF-16 unit per byte plus 16 spare; the converter path enlarges it if that
    // is too little.
    QString text = largeUninitializedString(bytes.size() + 16);
    qsizetype written = 0;
    qsizetype decoded = 0;
    if (const ByteTableDecoder *tables = byteTables())
        decoded = tables->decodePrefix(bytes, reinterpret_cast<char16_t *>(text.data()), written);
    // With no tables decoded stays 0 and the converter gets everything. Empty input skips the
    // converter and succeeds with empty text.
    if (decoded < bytes.size())
        return decodeWithConverter(bytes, decoded, text, written);
    truncateLargeString(text, written);
    return {text, true, -1};
}

DecodeResult IcuCodec::decodeWithConverter(QByteArrayView bytes, qsizetype from, QString &text,
                                           qsizetype written) const
{
    // The cache hands the converter over in its initial state, so "from" must lie on a character
    // boundary where that state applies.
    UConverter *converter = cachedConverter(m_name, EncodeMode::Strict);
    if (!converter)
        return {{}, false, 0};
    const char *source = bytes.data() + from;
    const char *sourceEnd = bytes.data() + bytes.size();
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        // Recomputed in each round, since the resize below can move the buffer.
        auto *target = reinterpret_cast<UChar *>(text.data()) + written;
        auto *targetStart = target;
        // The flush argument is true because no more input follows, so a character cut off at the
        // end is reported as an error.
        ucnv_toUnicode(converter, &target, reinterpret_cast<UChar *>(text.data()) + text.size(),
                       &source, sourceEnd, nullptr, true, &status);
        written += target - targetStart;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // ICU has advanced source and keeps pending output inside the converter, so the next
            // round continues without a reset.
            text.resize(text.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            char invalid[32];
            int8_t invalidLength = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
            const qsizetype consumed = source - bytes.data();
            // ICU stops after the offending bytes, so their length is taken off: 10 good bytes and
            // one bad byte give 11 consumed, minus 1, hence offset 10. Other failures report 0.
            const qsizetype offset = isConversionError(status) ? consumed - invalidLength : 0;
            return {{}, false, std::max<qsizetype>(0, offset)};
        }
        break;
    }
    truncateLargeString(text, written);
    return {text, true, -1};
}

UConverter *IcuCodec::converter(EncodeMode mode) const
{
    // The pointer still belongs to this thread's cache: callers must not close it or hand it to
    // another thread, and asking again for the same name and mode resets it.
    return cachedConverter(m_name, mode);
}

// Appends the encoded text after what bytes already holds and returns -1, or the UTF-16 index of
// the first character that failed. On failure the output produced before it stays in bytes.
qsizetype IcuCodec::appendEncoded(UConverter *converter, QStringView text, QByteArray &bytes)
{
    ucnv_resetFromUnicode(converter);
    const qsizetype start = bytes.size();
    const auto *sourceStart = reinterpret_cast<const UChar *>(text.data());
    const UChar *source = sourceStart;
    const UChar *sourceEnd = source + text.size();
    qsizetype written = 0;
    // A first guess for the whole output of this call: 10 units get 36 bytes, and an overflow
    // raises that to 72.
    qsizetype room = text.size() * 2 + 16;
    for (;;) {
        // Growing the capacity at least twofold keeps many small appends to one buffer from
        // reallocating each time.
        if (bytes.capacity() < start + room)
            bytes.reserve(std::max(start + room, bytes.capacity() * 2));
        bytes.resize(start + room);
        UErrorCode status = U_ZERO_ERROR;
        char *target = bytes.data() + start + written;
        char *targetStart = target;
        ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, sourceEnd,
                         nullptr, true, &status);
        written += target - targetStart;
        // Cuts off the unused room, so bytes ends at the last byte written on every way out of the
        // loop.
        bytes.truncate(start + written);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            room *= 2;
            continue;
        }
        if (U_FAILURE(status)) {
            UChar invalid[8];
            int8_t invalidLength = 8;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidUChars(converter, invalid, &invalidLength, &ignored);
            // The invalid units are already consumed: three good units and a failing surrogate
            // pair leave source at 5, minus 2, hence index 3.
            return std::max<qsizetype>(0, (source - sourceStart) - invalidLength);
        }
        return -1;
    }
}

EncodeResult IcuCodec::encode(QStringView text, EncodeMode mode) const
{
    UConverter *cnv = converter(mode);
    if (!cnv)
        return {{}, false, 0};
    QByteArray bytes;
    const qsizetype lost = appendEncoded(cnv, text, bytes);
    // Index 0 is a failure too, so the test must include it; the partial bytes are dropped.
    if (lost >= 0)
        return {{}, false, lost};
    return {bytes, true, -1};
}

} // namespace platform
