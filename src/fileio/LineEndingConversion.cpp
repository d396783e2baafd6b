/*
 * Rewrites paragraph separators in one pass, copying the stretches between them whole.
 */
#include "fileio/LineEndingConversion.h"

namespace {

bool isSeparator(QChar unit)
{
    return unit == u'\n' || unit == u'\r' || unit == QChar(0x2029);
}

} // namespace

QString ConvertUnicodeLFToOther(const QString &text, LineEnding lineEnding)
{
    const QString separator = lineEnding == LineEnding::CR     ? QStringLiteral("\r")
                              : lineEnding == LineEnding::CRLF ? QStringLiteral("\r\n")
                                                               : QStringLiteral("\n");
    QString result;
    // The extra eighth leaves room for CR LF growth: 800 units reserve 900, enough for 100 single
    // separators that each gain a unit.
    result.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text[i];
        if (!isSeparator(unit))
            continue;
        result.append(QStringView(text).mid(runStart, i - runStart));
        result.append(separator);
        // Skipping the LF here keeps a CR LF pair from giving two separators.
        if (unit == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    result.append(QStringView(text).mid(runStart));
    return result;
}
