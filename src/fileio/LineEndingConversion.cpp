#include "fileio/LineEndingConversion.h"

QString ConvertUnicodeLFToOther(const QString &text, int lineEndingCode)
{
    const QString separator = lineEndingCode == 1   ? QStringLiteral("\r")
                              : lineEndingCode == 2 ? QStringLiteral("\r\n")
                                                    : QStringLiteral("\n");
    QString result;
    result.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text[i];
        if (unit == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            result += separator;
        } else if (unit == u'\n' || unit == QChar(0x2029)) {
            result += separator;
        } else {
            result += unit;
        }
    }
    return result;
}
