/*
 * Translates the 64-bit flag to and from hexadecimal text and builds two symbol lists that run in
 * parallel. A symbol's index must be the same in both lists, so they have to be changed together.
 */
#include "platform/WidthFlag.h"

#include <QChar>

#include <iterator>

namespace platform {

quint64 ConvertHexadecimalStringToUInt64(QStringView text)
{
    quint64 value = 0;
    quint64 place = 1;
    // Reads from the end: "1F" gives 15 * 1 + 1 * 16 = 31. After sixteen digits place wraps to 0.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).toUpper().unicode();
        quint64 digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        value += digit * place; // unsigned arithmetic wraps, as the flag's width requires
        place *= 16;
    }
    return value;
}

QString hexadecimalFlagText(quint64 flag)
{
    // Each half is padded to eight digits, so 31 becomes "000000000000001F".
    return QStringLiteral("%1%2")
        .arg(quint32(flag >> 32), 8, 16, QLatin1Char('0'))
        .arg(quint32(flag), 8, 16, QLatin1Char('0'))
        .toUpper();
}

QString zenkakuSymbols()
{
    QString symbols(QChar(0x3000));
    for (char16_t ascii = 0x21; ascii <= 0x7E; ++ascii) {
        // Full-width forms keep the ASCII order: "!" (0x21) maps to U+FF01, "~" (0x7E) to U+FF5E.
        if (!QChar(ascii).isLetterOrNumber())
            symbols += QChar(char16_t(0xFF01 + (ascii - 0x21)));
    }
    for (const char16_t punctuation : japanesePunctuation)
        symbols += QChar(punctuation);
    symbols += QChar(0xFFE5);
    return symbols;
}

QString hankakuSymbols()
{
    QString symbols(QChar(u' '));
    for (char16_t ascii = 0x21; ascii <= 0x7E; ++ascii) {
        if (!QChar(ascii).isLetterOrNumber())
            symbols += QChar(ascii);
    }
    for (int i = 0; i < int(std::size(japanesePunctuation)); ++i)
        symbols += QChar(char16_t(firstHalfPunctuation + i));
    // Index 38, after one space, 32 ASCII symbols and five Japanese ones.
    symbols += QChar(0x00A5);
    return symbols;
}

} // namespace platform
