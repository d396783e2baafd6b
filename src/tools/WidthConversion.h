// Width conversion of a range under the 64-bit width-conversion flag: bits 0-38 choose single
// symbols (only while bit 63 is set), 60 katakana, 61 Latin letters, 62 digits.
#pragma once

#include "tools/ToolEditSink.h"

#include <QString>

#include <optional>

namespace tools {

enum class WidthDirection { ToHalf, ToFull };

namespace widthflag {
inline constexpr quint64 katakana = quint64(1) << 60;
inline constexpr quint64 letters = quint64(1) << 61;
inline constexpr quint64 digits = quint64(1) << 62;
inline constexpr quint64 symbols = quint64(1) << 63;
inline constexpr int symbolCount = 39;
inline constexpr quint64 symbolBits = (quint64(1) << symbolCount) - 1;
} // namespace widthflag

// The flag's text form: 16 upper-case hexadecimal digits, high word first.
QString widthFlagText(quint64 flag);
// The flag of a text form; nullopt for anything but 1 to 16 hexadecimal digits.
std::optional<quint64> widthFlagFromText(const QString &text);

// Converts the runs of the flag's classes inside range and puts the whole range back as one
// change, an identical copy when nothing converts. Answers the range (nullopt when empty).
std::optional<platform::Range> convertWidth(const platform::AttributedString &text,
                                            platform::Range range, WidthDirection direction,
                                            quint64 flag, ToolEditSink &sink);

} // namespace tools
