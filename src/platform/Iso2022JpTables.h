// Fast strict decoding of ISO-2022-JP in its usual forms (ASCII, JIS-Roman and JIS X 0208,
// designated by ESC ( B, ESC ( J, ESC $ @ and ESC $ B): tables of what the ICU converter makes
// of each character in each designation, built once from it. Input the tables do not cover
// (other escapes, bad bytes, a line end inside two-byte text, an escape right after an escape,
// text that does not end in ASCII) is decoded by the converter from the start, so results are
// always the converter's own.
#pragma once

#include "platform/Encodings.h"

#include <array>
#include <functional>
#include <optional>

namespace platform {

class Iso2022JpTables
{
public:
    // decode: the converter's strict decoding, which the tables copy.
    explicit Iso2022JpTables(const std::function<DecodeResult(QByteArrayView)> &decode);

    // The text, or nullopt where the converter has to decide.
    std::optional<QString> decode(QByteArrayView bytes) const;

private:
    static constexpr char16_t kNone = 0xFFFF;
    enum Set { Ascii, Roman, Kanji1978, Kanji1983, SetCount };

    std::array<std::array<char16_t, 128>, 2> m_single{};     // Ascii, Roman
    std::array<std::array<char16_t, 94 * 94>, 2> m_double{}; // Kanji1978, Kanji1983
};

} // namespace platform
