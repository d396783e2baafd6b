/*
 * Detects which line ending prevails in raw bytes or in decoded text, and turns CR and CR LF into
 * LF. Both detectors fill the same LineEndingCounts, stop early once one kind is frequent enough,
 * and leave the choice to winner().
 */
#include "fileio/LineEndings.h"

#include <algorithm>

namespace {

constexpr qsizetype lineEndingScanLimit = 500000;
constexpr int enoughOfOneKind = 21;

struct LineEndingCounts
{
    int cr = 0;
    int crlf = 0;
    int lf = 0;

    bool enough() const
    {
        return cr >= enoughOfOneKind || crlf >= enoughOfOneKind || lf >= enoughOfOneKind;
    }
    LineEnding winner() const
    {
        if (cr == 0 && crlf == 0 && lf == 0)
            return LineEndingNone;
        // Ties go to CR first and then to CRLF, so two of each kind give CR.
        if (cr >= crlf && cr >= lf)
            return LineEndingCR;
        return crlf >= lf ? LineEndingCRLF : LineEndingLF;
    }
};

} // namespace

LineEnding SniffLineBreakType(const char *bytes, qsizetype length)
{
    const qsizetype end = std::min(length, lineEndingScanLimit);
    LineEndingCounts counts;
    for (qsizetype i = 0; i < end && !counts.enough();) {
        if (bytes[i] == '\r') {
            // This is CR LF in UTF-16, as in the bytes 0D 00 0A 00; stepping four bytes passes the
            // whole pair, so its LF is not counted again.
            if (i + 2 < end && bytes[i + 1] == 0 && bytes[i + 2] == '\n') {
                ++counts.crlf;
                i += 4;
            } else if (i + 1 < end && bytes[i + 1] == '\n') {
                ++counts.crlf;
                i += 2;
            } else {
                ++counts.cr;
                ++i;
            }
            continue;
        }
        if (bytes[i] == '\n')
            ++counts.lf;
        ++i;
    }
    return counts.winner();
}

LineEnding lineEndingType(const QString &text)
{
    const qsizetype end = text.size();
    LineEndingCounts counts;
    for (qsizetype i = 0; i < end && !counts.enough(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\r') {
            // Stepping over the LF here keeps the pair from also counting as a lone LF.
            if (i + 1 < end && text.at(i + 1) == u'\n') {
                ++counts.crlf;
                ++i;
            } else {
                ++counts.cr;
            }
        } else if (unit == u'\n') {
            ++counts.lf;
        }
    }
    return counts.winner();
}

QString normalizeLineEndings(QString text)
{
    const qsizetype first = text.indexOf(u'\r');
    if (first < 0)
        return text;
    // In place: the text only shrinks, and a text of many megabytes is not copied.
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    const qsizetype end = text.size();
    // The write index never passes the read index, so no unit is overwritten before it is read:
    // "a\r\nb" shrinks from four units to three.
    qsizetype written = first;
    for (qsizetype i = first; i < end; ++i) {
        const char16_t unit = data[i];
        if (unit == u'\r') {
            data[written++] = u'\n';
            if (i + 1 < end && data[i + 1] == u'\n')
                ++i;
        } else {
            data[written++] = unit;
        }
    }
    text.truncate(written);
    return text;
}
