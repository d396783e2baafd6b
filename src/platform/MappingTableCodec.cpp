/*
 * Converts between UTF-16 and an encoding of one-byte and two-byte codes described by a mapping
 * table. Decoding reads the table directly; the constructor inverts it into sorted vectors that
 * encoding searches by unit. Some codes stand for a sequence of several units, and these are kept
 * in a list of their own. That list points into the table's sequences, which must therefore
 * outlive the codec.
 */
#include "platform/MappingTableCodec.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char SubstituteByte = '?';

// Codes up to 0xFF take one byte, larger ones two with the high byte first: 0x8140 becomes 0x81
// 0x40.
void appendCode(QByteArray &bytes, quint16 code)
{
    if (code > 0xFF)
        bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
}

// Searching with code 0 lands on the unit's first pair, so of several codes for one unit the
// lowest wins: with 0x41 and 0x8260 the result is 0x41. Returns -1 when the unit is absent.
int findInSorted(const std::vector<std::pair<char16_t, quint16>> &pairs, char16_t unit)
{
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(unit, quint16(0)));
    return it != pairs.end() && it->first == unit ? it->second : -1;
}

} // namespace

MappingTableCodec::MappingTableCodec(const MappingTable &table) : m_table(table)
{
    for (int byte = 0; byte < 256; ++byte) {
        // Values from SequenceMapping up are not taken as characters and stay out of the reverse
        // map.
        if (table.singleBytes[byte] < SequenceMapping)
            m_codeOfUnit.emplace_back(table.singleBytes[byte], quint16(byte));
    }
    const int width = table.lastTrail - table.firstTrail + 1;
    for (int lead = 0; lead < 256; ++lead) {
        if (table.rowOfLead[lead] < 0)
            continue;
        // rowOfLead holds a row number, negative for a byte that leads no pair, and the rows lie
        // end to end. With trails 0x40 to 0xFC the width is 189, so row 2 starts at unit 378.
        const char16_t *row = table.rows + table.rowOfLead[lead] * width;
        for (int i = 0; i < width; ++i) {
            if (row[i] < SequenceMapping)
                m_codeOfUnit.emplace_back(row[i], quint16(lead << 8 | (table.firstTrail + i)));
        }
    }
    std::sort(m_codeOfUnit.begin(), m_codeOfUnit.end());

    for (std::size_t i = 0; i < table.sequenceCount; ++i)
        m_sequencesByText.push_back(&table.sequences[i]);
    // Grouped by first unit for the binary search in codeForSequenceAt, and longest first within a
    // group so that the longest match is found first.
    std::sort(m_sequencesByText.begin(), m_sequencesByText.end(),
              [](const MappingSequence *a, const MappingSequence *b) {
                  if (a->units[0] != b->units[0])
                      return a->units[0] < b->units[0];
                  return a->length > b->length;
              });
    for (const MappingSequence *s : m_sequencesByText) {
        // A first unit with no code of its own borrows the code of a sequence it begins, for lossy
        // encoding only. The longest such sequence wins because it comes first and later ones find
        // the unit already present.
        if (findInSorted(m_codeOfUnit, s->units[0]) < 0 &&
            findInSorted(m_fallbackOfUnit, s->units[0]) < 0) {
            m_fallbackOfUnit.emplace_back(s->units[0], s->code);
            // Sorted after each insertion because the next round searches this vector again.
            std::sort(m_fallbackOfUnit.begin(), m_fallbackOfUnit.end());
        }
    }
}

const MappingSequence *MappingTableCodec::sequence(quint16 code) const
{
    const MappingSequence *begin = m_table.sequences;
    const MappingSequence *end = begin + m_table.sequenceCount;
    // The binary search requires the table's sequences to be in ascending order of code.
    auto it = std::lower_bound(begin, end, code,
                               [](const MappingSequence &s, quint16 c) { return s.code < c; });
    return it != end && it->code == code ? it : nullptr;
}

DecodeResult MappingTableCodec::decode(QByteArrayView bytes) const
{
    QString text;
    text.reserve(bytes.size());
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    const int width = m_table.lastTrail - m_table.firstTrail + 1;
    for (qsizetype i = 0; i < size;) {
        const uchar byte = data[i];
        quint16 code = byte;
        char16_t unit = m_table.singleBytes[byte];
        qsizetype length = 1;
        if (m_table.rowOfLead[byte] >= 0) {
            // A lead byte at the very end gets trail -1, which fails the range check, so the error
            // index is that of the lead byte.
            const int trail = i + 1 < size ? data[i + 1] : -1;
            if (trail < m_table.firstTrail || trail > m_table.lastTrail)
                return {{}, false, i};
            code = quint16(byte << 8 | trail);
            unit = m_table.rows[m_table.rowOfLead[byte] * width + (trail - m_table.firstTrail)];
            length = 2;
        }
        if (unit == NoMapping)
            return {{}, false, i};
        if (unit == SequenceMapping) {
            const MappingSequence *s = sequence(code);
            if (!s)
                return {{}, false, i};
            text.append(reinterpret_cast<const QChar *>(s->units), s->length);
        } else {
            text.append(QChar(unit));
        }
        i += length;
    }
    return {text, true, -1};
}

int MappingTableCodec::codeForUnit(char16_t unit) const
{
    return findInSorted(m_codeOfUnit, unit);
}

int MappingTableCodec::fallbackCodeForUnit(char16_t unit) const
{
    return findInSorted(m_fallbackOfUnit, unit);
}

int MappingTableCodec::codeForSequenceAt(QStringView text, qsizetype index, qsizetype *length) const
{
    const char16_t first = text[index].unicode();
    auto it =
        std::lower_bound(m_sequencesByText.begin(), m_sequencesByText.end(), first,
                         [](const MappingSequence *s, char16_t u) { return s->units[0] < u; });
    for (; it != m_sequencesByText.end() && (*it)->units[0] == first; ++it) {
        const MappingSequence *s = *it;
        // A sequence running past the end of the text is skipped, not taken as failure, since a
        // shorter one after it may still fit.
        if (index + s->length > text.size())
            continue;
        if (std::equal(s->units, s->units + s->length, text.utf16() + index)) {
            *length = s->length;
            return s->code;
        }
    }
    return -1;
}

EncodeResult MappingTableCodec::encode(QStringView text, EncodeMode mode) const
{
    QByteArray bytes;
    // Every code takes at most two bytes and uses up at least one unit, so this reservation is
    // enough.
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        // Sequences go first because their first unit may also have a code of its own, which would
        // otherwise split them. When none matches, length stays 1.
        int code = codeForSequenceAt(text, i, &length);
        if (code < 0)
            code = codeForUnit(text[i].unicode());
        if (code < 0 && mode == EncodeMode::Lossy) {
            // Only this one unit is replaced; the units after it are encoded in their own turn.
            code = fallbackCodeForUnit(text[i].unicode());
            if (code < 0) {
                code = SubstituteByte;
                // A surrogate pair is one character and becomes a single "?", while a lone
                // surrogate gets one for itself.
                if (text[i].isHighSurrogate() && i + 1 < text.size() &&
                    text[i + 1].isLowSurrogate())
                    length = 2;
            }
        }
        // Only strict mode gets here without a code, since lossy mode has at least the substitute;
        // the index is that of the unit that failed.
        if (code < 0)
            return {{}, false, i};
        appendCode(bytes, quint16(code));
        i += length;
    }
    return {bytes, true, -1};
}

} // namespace platform
