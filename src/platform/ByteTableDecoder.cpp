/*
 * Builds lookup tables for a multi-byte charset by asking an ICU converter about its byte
 * sequences, then decodes from the tables without calling ICU. The tables are nodes of 256
 * entries, one per byte value; an entry is a UTF-16 unit, a link to the node for the next byte, or
 * kNone. fromConverter fills them once, and decodePrefix walks them until it meets something they
 * cannot answer, leaving the rest to the caller.
 */
#include "platform/ByteTableDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

struct TableConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using TableConverterPtr = std::unique_ptr<UConverter, TableConverterCloser>;

enum class TableEntryKind { Unit, Prefix, None };

struct Classified
{
    TableEntryKind kind = TableEntryKind::None;
    char16_t unit = 0;
};

// What the converter makes of `length` bytes alone, from its initial state.
Classified classify(UConverter *converter, const char *bytes, int length)
{
    // The previous sequence may have ended in an error or halfway through a character, and that
    // state must not leak into this one.
    ucnv_resetToUnicode(converter);
    UChar units[4];
    UChar *target = units;
    const char *source = bytes;
    UErrorCode status = U_ZERO_ERROR;
    // Flush is true so that an unfinished sequence is reported as truncated, which is how a lead
    // byte is recognised.
    ucnv_toUnicode(converter, &target, units + 4, &source, bytes + length, nullptr, true, &status);
    if (status == U_TRUNCATED_CHAR_FOUND)
        return {TableEntryKind::Prefix, 0};
    // Accepts just sequences that are consumed whole and give exactly one unit; those giving none
    // or several are left out of the tables.
    if (U_FAILURE(status) || source != bytes + length || target != units + 1)
        return {};
    // Left to the converter: what the tables spell otherwise.
    if (U16_IS_SURROGATE(units[0]))
        return {};
    return {TableEntryKind::Unit, units[0]};
}

bool isStatelessMultiByte(UConverter *converter)
{
    // A table entry depends on nothing but the bytes of its own character, so converter types that
    // switch modes with escape sequences cannot be represented.
    switch (ucnv_getType(converter)) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
        return ucnv_getMaxCharSize(converter) <= ByteTableDecoder::kMaxLength;
    default:
        return false;
    }
}

} // namespace

std::optional<ByteTableDecoder> ByteTableDecoder::fromConverter(const char *converterName)
{
    UErrorCode status = U_ZERO_ERROR;
    TableConverterPtr converter(ucnv_open(converterName, &status));
    if (U_FAILURE(status) || !isStatelessMultiByte(converter.get()))
        return std::nullopt;
    // ICU by default replaces illegal bytes with U+FFFD, which classify would take for a real
    // unit. Stopping makes them show up as errors.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status))
        return std::nullopt;

    ByteTableDecoder decoder;
    // Fills node `node` for the sequences that start with `prefix`, depth first.
    auto fill = [&](auto &self, std::size_t node, char *prefix, int length) -> void {
        decoder.m_nodes.resize(std::max(decoder.m_nodes.size(), (node + 1) * 256), kNone);
        for (int byte = 0; byte < 256; ++byte) {
            prefix[length] = char(byte);
            const Classified found = classify(converter.get(), prefix, length + 1);
            Entry entry = kNone;
            // The first free node, read after this node was added and again for every byte, since
            // a recursive call may have added several. While the root is filled, the first link
            // goes to node 1.
            const std::size_t next = decoder.m_nodes.size() / 256;
            if (found.kind == TableEntryKind::Unit) {
                // Past the length or node limit a prefix stays kNone, so decoding stops there
                // instead of following a link to a node that was never built.
                entry = found.unit;
            } else if (found.kind == TableEntryKind::Prefix && length + 1 < kMaxLength &&
                       next < std::size_t(kMaxNodes)) {
                entry = Entry(kFirstLink + next);
                // Written by index and before the recursion, because the nested call can grow the
                // vector and move its storage.
                decoder.m_nodes[node * 256 + byte] = entry;
                self(self, next, prefix, length + 1);
                continue;
            }
            decoder.m_nodes[node * 256 + byte] = entry;
        }
    };
    char prefix[kMaxLength];
    fill(fill, 0, prefix, 0);
    return decoder;
}

namespace {

// A link or nothing: anything but a unit.
bool isSpecial(ByteTableDecoder::Entry entry)
{
    // The cast wraps entries below kFirstLink round to large numbers, so one comparison tests both
    // ends of the range.
    return char16_t(entry - ByteTableDecoder::kFirstLink) <= ByteTableDecoder::kMaxNodes;
}

std::size_t nodeOf(ByteTableDecoder::Entry entry)
{
    // The index where the linked node begins. For node 1 that is 256, so a next byte of 0x40 is
    // looked up at 320.
    return std::size_t(entry - ByteTableDecoder::kFirstLink) * 256;
}

} // namespace

// Returns the number of bytes consumed and sets written to the units produced. The output size is
// not checked: out needs room for one unit per input byte, the worst case. Decoding ends before
// the first sequence that is unknown or cut short, so an "A" followed by a lone lead byte gives 1
// for both counts.
qsizetype ByteTableDecoder::decodePrefix(QByteArrayView bytes, char16_t *out,
                                         qsizetype &written) const
{
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *p = begin;
    const unsigned char *const end = begin + bytes.size();
    const Entry *nodes = m_nodes.data();
    char16_t *o = out;
    while (p < end) {
        const Entry first = nodes[p[0]];
        if (!isSpecial(first)) {
            *o++ = first;
            ++p;
            continue;
        }
        // kNone has to be ruled out before nodeOf, which would compute a meaningless index from
        // it.
        if (first == kNone || end - p < 2)
            break;
        const Entry second = nodes[nodeOf(first) + p[1]];
        if (!isSpecial(second)) {
            *o++ = second;
            p += 2;
            continue;
        }
        if (second == kNone || end - p < 3)
            break;
        const Entry third = nodes[nodeOf(second) + p[2]];
        if (isSpecial(third))
            break;
        *o++ = third;
        // p moves on only after a complete character, so each break leaves it at the start of the
        // undecoded one.
        p += 3;
    }
    written = o - out;
    return p - begin;
}

} // namespace platform
