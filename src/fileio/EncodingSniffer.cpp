/*
 * Works out which enabled rows of a fixed encoding table could explain some bytes. Detection goes
 * from the surest evidence to the weakest: byte-order marks, NUL patterns of UTF-16, then trial
 * decoding with the UTF-8 test beside it. Trial results become candidates, candidates mark rows as
 * hit, and line endings may then clear some of those rows. The hits live in m_rows, so enableRows
 * must come before each detection and hitEncodings after it.
 */
#include "fileio/EncodingSniffer.h"

#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"
#include "fileio/TrialDecoder.h"

#include <cstring>

using namespace encodings;

namespace {

constexpr int rowUnicode = 0;
constexpr int rowUTF8 = 1;
constexpr int kindCR = 1, kindCRLF = 2, kindAny = 3;

bool startsWith(const char *bytes, qsizetype length, const char *mark, qsizetype markLength)
{
    return length >= markLength && std::memcmp(bytes, mark, markLength) == 0;
}

} // namespace

// Row order matters: rows 0 and 1 are addressed by index, and hitEncodings reports in this order.
// A CR row and the CRLF row after it share one trial, as 0x0001 and 0x0420 do, so bytes alone hit
// both and only the line ending separates them. Rows with sniffer 0 take no part in the trials.
EncodingSniffer::EncodingSniffer()
    : m_rows{{
          {0x0100, 0, kindAny},
          {0x08000100, 0, kindAny},
          {0x0001, 0x0001, kindCR},
          {0x0420, 0x0001, kindCRLF},
          {0x0820, 0x0820, kindAny},
          {0x0920, 0x0920, kindAny},
          {0x0002, 0x0002, kindCR},
          {0x0423, 0x0002, kindCRLF},
          {0x0931, 0x0931, kindAny},
          {0x0A03, 0x0A03, kindAny},
          {0x0003, 0x0003, kindCR},
          {0x0422, 0x0003, kindCRLF},
          {0x0840, 0x0840, kindAny},
          {0x0940, 0x0940, kindAny},
          {0x0019, 0x0019, kindCR},
          {0x0421, 0x0019, kindCRLF},
          {0x0930, 0x0930, kindAny},
          {0x0A06, 0x0A03, kindAny},
      }}
{
}

void EncodingSniffer::enableRows(const QList<platform::StringEncoding> &enabledCocoaEncodings)
{
    for (SnifferRow &row : m_rows) {
        row.enabled = enabledCocoaEncodings.contains(
            cocoaFromCF(platform::cfStringEncodingFromNumber(row.encoding)));
        // Detection itself never resets hits, so without this a row marked in an earlier run would
        // be reported again.
        row.hit = row.enabled ? 0 : -1;
    }
    m_utf16Order = Utf16ByteOrder::None;
}

int EncodingSniffer::hitRow(int row)
{
    m_rows[row].hit = 1;
    return 1;
}

QList<quint32> EncodingSniffer::enabledSniffers() const
{
    QList<quint32> sniffers;
    for (const SnifferRow &row : m_rows) {
        // A CR row and its CRLF twin are neighbours, so comparing with the last entry is enough to
        // run their shared trial once.
        if (row.enabled && row.sniffer != 0 &&
            (sniffers.isEmpty() || sniffers.last() != row.sniffer))
            sniffers.append(row.sniffer);
    }
    return sniffers;
}

int EncodingSniffer::sniffWithEnabledEncodings(const char *bytes, qsizetype length,
                                               bool lineEndingFilter)
{
    const bool unicodeOn = m_rows[rowUnicode].enabled, utf8On = m_rows[rowUTF8].enabled;
    if (unicodeOn && startsWith(bytes, length, "\xFF\xFE", 2))
        return hitRow(rowUnicode);
    if (unicodeOn && startsWith(bytes, length, "\xFE\xFF", 2)) {
        // Unicode is written little-endian; a big-endian file keeps its order.
        m_utf16Order = Utf16ByteOrder::BigEndian;
        return hitRow(rowUnicode);
    }
    if (utf8On && startsWith(bytes, length, "\xEF\xBB\xBF", 3))
        return hitRow(rowUTF8);
    // UTF-16 without a mark is told by its NUL bytes, before any legacy trial (which would take
    // the NULs for ASCII).
    if (unicodeOn) {
        m_utf16Order = possibleUTF16ByteOrder(bytes, length);
        if (m_utf16Order != Utf16ByteOrder::None)
            return hitRow(rowUnicode);
    }
    const QList<quint32> sniffers = enabledSniffers();
    // With no legacy trial enabled, the UTF-8 test decides alone, and it does so before the ASCII
    // shortcut below.
    if (sniffers.isEmpty()) {
        if (utf8On && isPossibleUTF8(bytes, length))
            return hitRow(rowUTF8);
        return SniffNothingFound;
    }
    // This result leaves every row unmarked, so hitEncodings has nothing to add to it.
    if (!containHighASCII(bytes, length))
        return SniffOnlyASCII;
    const QList<TrialCount> counts = sniffTextEncoding(bytes, length, sniffers);
    QList<quint32> candidates = plausibleCandidates(counts, bytes, length);
    const quint32 first = counts.isEmpty() ? 0 : counts.first().sniffer;
    // UTF-8 joins only while the trials leave at most one candidate. The ISO-2022 encodings are
    // excepted because their text is made of 7-bit bytes, which are valid UTF-8 as well.
    if (isPossibleUTF8(bytes, length) && utf8On && candidates.size() <= 1 &&
        first != numberOf(platform::CFStringEncodings::ISO_2022_JP) &&
        first != numberOf(platform::CFStringEncodings::ISO_2022_KR))
        candidates.append(numberOf(platform::CFStringEncodings::UTF8));
    if (candidates.isEmpty())
        return SniffNothingFound;
    markRows(candidates);
    // This counts candidates, not rows: the single candidate 0x0001 returns 1 even when it marked
    // both 0x0001 and 0x0420.
    if (!lineEndingFilter)
        return int(candidates.size());
    return filterByLineEnding(m_lineEndingForFilter ? *m_lineEndingForFilter
                                                    : SniffLineBreakType(bytes, length));
}

QList<quint32> EncodingSniffer::plausibleCandidates(const QList<TrialCount> &counts,
                                                    const char *bytes, qsizetype length) const
{
    QList<quint32> plausible;
    for (int i = 0; i < counts.size(); ++i) {
        // Only the leading run without errors and without a drop in features is kept, so the
        // counts must arrive best first. Error-free trials with features 12, 12 and 9 leave the
        // first two as a tie.
        if (counts.at(i).errors != 0 ||
            (i > 0 && counts.at(i).features < counts.at(i - 1).features))
            break;
        plausible.append(counts.at(i).sniffer);
    }
    if (plausible.size() > 1 && length >= tieBreakerMinimumLength) {
        // The first guess that is also plausible settles the tie; if none is, the whole tie is
        // returned.
        for (quint32 guessed : guessedSniffersOfLongText(bytes, length)) {
            if (plausible.contains(guessed))
                return {guessed};
        }
    }
    if (plausible.size() == 1 &&
        plausible.first() == numberOf(platform::CFStringEncodings::MacJapanese) &&
        !IsShiftJIS(bytes, length))
        return {};
    return plausible;
}

void EncodingSniffer::markRows(const QList<quint32> &candidates)
{
    for (quint32 candidate : candidates) {
        for (int i = 0; i < gNumOfSniffers; ++i) {
            SnifferRow &row = m_rows[i];
            // The Unicode and UTF-8 rows have no sniffer to match, so they are compared by their
            // encoding.
            const quint32 value = (i == rowUnicode || i == rowUTF8) ? row.encoding : row.sniffer;
            if (row.enabled && value == candidate)
                row.hit = 1;
        }
    }
}

int EncodingSniffer::filterByLineEnding(LineEnding lineEnding)
{
    // LF is this platform's own line ending, so LF text (or text without line breaks) sides with
    // the DOS rows and only CR text keeps the Mac ones.
    const int clearedKind = lineEnding == LineEnding::CR ? kindCRLF : kindCR;
    int hits = 0;
    for (SnifferRow &row : m_rows) {
        if (row.hit == 1 && row.lineEndingKind == clearedKind)
            row.hit = 0;
        // Counting after the clearing gives what is left: if 0x0001 and 0x0420 were both hit, CRLF
        // text clears the first and the result is 1.
        hits += row.hit == 1;
    }
    return hits;
}

QList<quint32> EncodingSniffer::hitEncodings() const
{
    QList<quint32> encodings;
    for (const SnifferRow &row : m_rows) {
        if (row.hit == 1)
            encodings.append(row.encoding);
    }
    return encodings;
}
