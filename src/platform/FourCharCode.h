// Four-character codes (resource types, file type and creator codes) as 32-bit big-endian words.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace platform {

using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&code)[5])
{
    return (FourCharCode(std::uint8_t(code[0])) << 24) |
           (FourCharCode(std::uint8_t(code[1])) << 16) |
           (FourCharCode(std::uint8_t(code[2])) << 8) | FourCharCode(std::uint8_t(code[3]));
}

inline QByteArray fourCharCodeBytes(FourCharCode code)
{
    const char bytes[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return QByteArray(bytes, 4);
}

} // namespace platform
