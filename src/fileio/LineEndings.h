// Line endings of plain text: counting them in raw bytes or in decoded text, and turning every
// CR and CRLF into the LF that text inside the editor always uses.
#pragma once

#include <QByteArray>
#include <QString>

enum LineEndingCode : int {
    LineEndingNone = 0,
    LineEndingCR = 1,
    LineEndingCRLF = 2,
    LineEndingLF = 3,
};

// Counts CR, CRLF and LF in the first 500,000 bytes (a UTF-16 CR NUL LF counts as CRLF), stopping
// once one kind reaches 21. The most frequent kind wins; ties go to CR, then CRLF.
int SniffLineBreakType(const char *bytes, qsizetype length);
inline int SniffLineBreakType(const QByteArray &data)
{
    return SniffLineBreakType(data.constData(), data.size());
}

// The same count over the UTF-16 units of a decoded text.
int lineEndingType(const QString &text);

// The text with every CR and CRLF turned into LF (changed in place when it is not shared).
QString normalizeLineEndings(QString text);
