// Splits RTF bytes into groups, control words, control symbols, escaped bytes and runs of
// plain bytes. Never reads past the data; numbers saturate, so any input tokenizes.
#pragma once

#include <QByteArrayView>

#include <optional>

namespace rtf {

struct Token
{
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary };
    Kind kind = End;
    QByteArrayView word;             // ControlWord: the letters; Text and Binary: the bytes
    std::optional<qint64> parameter; // ControlWord
    char symbol = 0;                 // ControlSymbol: the character; HexByte: the byte
};

class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data);

    Token next();
    qsizetype position() const { return m_pos; }

private:
    Token controlWord();
    Token control();
    Token text();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace rtf
