/*
 * Looks up RTF control words in a fixed table and returns the text each one stands for, or nullopt
 * for a word the table does not hold, which leaves that word to the caller.
 */
#include "fileio/rich/RtfSymbols.h"

#include <QHash>

namespace rtf {

std::optional<QString> characterOfControlWord(QByteArrayView word)
{
    // Built once, on the first call. The match is exact and case-sensitive, and the keys carry no
    // backslash: "tab" is found, "Tab" and "\tab" are not.
    static const QHash<QByteArray, QString> characters = {
        {"par", QStringLiteral("\n")},         {"line", QStringLiteral("\n")},
        {"sect", QStringLiteral("\n")},        {"row", QStringLiteral("\n")},
        {"page", QStringLiteral("\f")},        {"tab", QStringLiteral("\t")},
        {"cell", QStringLiteral("\t")},        {"emdash", QString(QChar(0x2014))},
        {"endash", QString(QChar(0x2013))},    {"emspace", QString(QChar(0x2003))},
        {"enspace", QString(QChar(0x2002))},   {"qmspace", QString(QChar(0x2005))},
        {"bullet", QString(QChar(0x2022))},    {"lquote", QString(QChar(0x2018))},
        {"rquote", QString(QChar(0x2019))},    {"ldblquote", QString(QChar(0x201C))},
        {"rdblquote", QString(QChar(0x201D))}, {"zwj", QString(QChar(0x200D))},
        {"zwnj", QString(QChar(0x200C))},      {"ltrmark", QString(QChar(0x200E))},
        {"rtlmark", QString(QChar(0x200F))}};
    const auto found = characters.constFind(word.toByteArray());
    if (found == characters.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace rtf
