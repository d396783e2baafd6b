// The detection table and the detection that runs on its enabled rows: byte-order marks, UTF-16
// without a mark, trial decoding of the enabled legacy encodings, the UTF-8 test and the filter
// that lets the line endings choose between a Mac encoding and its DOS twin.
#pragma once

#include "fileio/ByteTests.h"
#include "fileio/LineEndings.h"
#include "fileio/TrialDecoder.h"
#include "platform/EncodingNumbers.h"

#include <QList>
#include <QtGlobal>

#include <array>
#include <optional>

struct SnifferRow
{
    quint32 encoding;   // Core Foundation encoding of the row
    quint32 sniffer;    // the trial that stands for it; 0 for none
    int lineEndingKind; // 1 CR (Mac), 2 CRLF (DOS), 3 any
    bool enabled = false;
    int hit = -1; // 1 hit, 0 enabled but not hit, -1 disabled
};

// Results of sniffWithEnabledEncodings besides the number of rows hit.
enum SniffResult : int { SniffNothingFound = 0, SniffOnlyASCII = 9999 };

class EncodingSniffer
{
public:
    static constexpr int gNumOfSniffers = 18;
    // Text at least this long is worth a second opinion from the outside guesser on a tie.
    static constexpr qsizetype tieBreakerMinimumLength = 256;

    EncodingSniffer();

    // Enables the rows whose encoding (as a Cocoa number) is in the list; clears every hit.
    void enableRows(const QList<platform::StringEncoding> &enabledCocoaEncodings);
    const std::array<SnifferRow, gNumOfSniffers> &rows() const { return m_rows; }

    // The line ending the filter uses instead of counting in the bytes.
    void setLineEndingForFilter(LineEnding lineEnding) { m_lineEndingForFilter = lineEnding; }

    // 0 nothing found, 9999 only ASCII, else the number of rows hit (with the line-ending
    // filter) or of plausible candidates (without it).
    int sniffWithEnabledEncodings(const char *bytes, qsizetype length, bool lineEndingFilter);

    // Core Foundation encodings of the hit rows, in table order.
    QList<quint32> hitEncodings() const;
    // Set when row 0 was hit by UTF-16 without a byte-order mark, or with a big-endian one.
    Utf16ByteOrder utf16ByteOrder() const { return m_utf16Order; }

private:
    int hitRow(int row);
    QList<quint32> enabledSniffers() const;
    QList<quint32> plausibleCandidates(const QList<TrialCount> &counts, const char *bytes,
                                       qsizetype length) const;
    void markRows(const QList<quint32> &candidates);
    int filterByLineEnding(LineEnding lineEnding);

    std::array<SnifferRow, gNumOfSniffers> m_rows;
    std::optional<LineEnding> m_lineEndingForFilter;
    Utf16ByteOrder m_utf16Order = Utf16ByteOrder::None;
};
