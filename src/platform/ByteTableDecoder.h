// Fast strict decoding for a stateless multi-byte encoding (cp932, EUC-JP): a trie of byte
// tables, built once per process from the ICU converter itself, maps every sequence of up to
// three bytes that the converter turns into one UTF-16 unit. Whatever the tables do not hold
// (a bad byte, a sequence cut at the end) is left to the converter, from the start of that
// character on, so the text and the offset of a bad byte are exactly the converter's.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class ByteTableDecoder
{
public:
    // nullopt when ICU does not know the converter or it is not a stateless multi-byte one.
    static std::optional<ByteTableDecoder> fromConverter(const char *converterName);

    // Decodes from the start until the first sequence the tables do not hold; returns the number
    // of bytes decoded there (all of them when the tables hold everything). `out` must have room
    // for bytes.size() units; `written` is the number of units put there.
    qsizetype decodePrefix(QByteArrayView bytes, char16_t *out, qsizetype &written) const;

    // A node is 256 entries: a UTF-16 unit, a link to the node of the next byte, or nothing.
    // A lone surrogate is never a character of its own, so that range holds the links and the
    // mark of nothing (one comparison tells a unit from the rest); 16 bits an entry keep the
    // tables of a double-byte encoding within the first-level cache.
    using Entry = char16_t;
    static constexpr Entry kFirstLink = 0xD800; // + index of the next node
    static constexpr Entry kNone = 0xDFFF;
    static constexpr int kMaxNodes = kNone - kFirstLink;
    static constexpr int kMaxLength = 3;

private:
    std::vector<Entry> m_nodes; // node i is m_nodes[i * 256 … i * 256 + 255]; node 0 is the root
};

} // namespace platform
