// Line endings of plain text: counting them in raw bytes or in decoded text, and turning every
// CR and CRLF into the LF that text inside the editor always uses.
#pragma once

#include <QByteArray>
#include <QString>

// The numbers are the stored ones (settings, records, scripting, menu positions + 1).
enum class LineEnding : int { None = 0, CR = 1, CRLF = 2, LF = 3 };
inline constexpr LineEnding LineEndingNone = LineEnding::None;
inline constexpr LineEnding LineEndingCR = LineEnding::CR;
inline constexpr LineEnding LineEndingCRLF = LineEnding::CRLF;
inline constexpr LineEnding LineEndingLF = LineEnding::LF;

constexpr LineEnding lineEndingFromNumber(qint64 number)
{
    return LineEnding(number);
}
constexpr int numberOf(LineEnding lineEnding)
{
    return int(lineEnding);
}
// CR, CRLF or LF: what a file can be written with.
constexpr bool isWritable(LineEnding lineEnding)
{
    return lineEnding == LineEnding::CR || lineEnding == LineEnding::CRLF ||
           lineEnding == LineEnding::LF;
}

// Counts CR, CRLF and LF in the first 500,000 bytes (a UTF-16 CR NUL LF counts as CRLF), stopping
// once one kind reaches 21. The most frequent kind wins; ties go to CR, then CRLF.
LineEnding SniffLineBreakType(const char *bytes, qsizetype length);
inline LineEnding SniffLineBreakType(const QByteArray &data)
{
    return SniffLineBreakType(data.constData(), data.size());
}

// The same count over the UTF-16 units of a decoded text.
LineEnding lineEndingType(const QString &text);

// The text with every CR and CRLF turned into LF (changed in place when it is not shared).
QString normalizeLineEndings(QString text);
