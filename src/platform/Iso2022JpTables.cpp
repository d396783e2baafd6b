/*
 * The constructor runs each single byte and each two-byte pair through the given decoder, once per
 * designation, and stores the resulting unit. Decoding then walks the bytes, keeping the current
 * designation, and replaces converter calls with array lookups. It gives up at the first thing
 * without a stored unit and returns no partial text.
 */
#include "platform/Iso2022JpTables.h"

#include "platform/LargeBuffer.h"

namespace platform {

namespace {

constexpr char kEscape = 0x1B;
// Indexed by Set, so the order must follow that enum. Each entry is three bytes long, which decode
// counts on when it steps over an escape.
const QByteArrayView kDesignations[] = {"\x1B(B", "\x1B(J", "\x1B$@", "\x1B$B"};

// A failed decode or a text of more than one unit cannot be held in a table slot and becomes none.
char16_t onlyUnit(const DecodeResult &result, char16_t none)
{
    return result.ok && result.text.size() == 1 ? result.text.at(0).unicode() : none;
}

bool isDoubleByte(char byte)
{
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E), so the
    // table index stays within 0 to 93.
    return byte >= 0x21 && byte <= 0x7E;
}

} // namespace

Iso2022JpTables::Iso2022JpTables(const std::function<DecodeResult(QByteArrayView)> &decode)
{
    for (int set : {Ascii, Roman}) {
        for (int byte = 0; byte < 128; ++byte) {
            QByteArray bytes = kDesignations[set].toByteArray();
            bytes.append(char(byte)).append("\x1B(B");
            m_single[set][byte] = byte == kEscape ? kNone : onlyUnit(decode(bytes), kNone);
        }
    }
    for (int set : {Kanji1978, Kanji1983}) {
        for (int row = 0; row < 94; ++row) {
            for (int cell = 0; cell < 94; ++cell) {
                QByteArray bytes = kDesignations[set].toByteArray();
                bytes.append(char(0x21 + row)).append(char(0x21 + cell)).append("\x1B(B");
                m_double[set - Kanji1978][row * 94 + cell] = onlyUnit(decode(bytes), kNone);
            }
        }
    }
}

std::optional<QString> Iso2022JpTables::decode(QByteArrayView bytes) const
{
    // Each input byte yields at most one unit, so the writes below need no bounds check.
    QString text = largeUninitializedString(bytes.size() + 16);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    int set = Ascii;
    bool emptySegment = false; // the converter refuses an escape right after an escape
    while (p < end) {
        if (*p == kEscape) {
            int designated = -1;
            for (int candidate = 0; candidate < SetCount; ++candidate) {
                if (QByteArrayView(p, end - p).startsWith(kDesignations[candidate]))
                    designated = candidate;
            }
            if (designated < 0 || emptySegment)
                return std::nullopt;
            set = designated;
            // Only a decoded character clears this, so two escapes in a row go to the converter,
            // while one at the very start or end is accepted.
            emptySegment = true;
            p += 3;
            continue;
        }
        char16_t unit = kNone;
        if (set >= Kanji1978) {
            if (end - p < 2 || !isDoubleByte(p[0]) || !isDoubleByte(p[1]))
                return std::nullopt;
            // The bytes 0x24 0x22 give row 3 and cell 1, so index 3 * 94 + 1 = 283.
            unit = m_double[set - Kanji1978][(p[0] - 0x21) * 94 + (p[1] - 0x21)];
            p += 2;
        } else {
            if (static_cast<unsigned char>(*p) >= 0x80)
                return std::nullopt;
            unit = m_single[set][static_cast<unsigned char>(*p)];
            ++p;
        }
        if (unit == kNone)
            return std::nullopt;
        *out++ = unit;
        emptySegment = false;
    }
    if (set != Ascii)
        return std::nullopt;
    truncateLargeString(text, out - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

} // namespace platform
