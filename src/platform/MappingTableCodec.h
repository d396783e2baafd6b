// A codec over one of our generated mapping tables (the Mac CJK encodings).
#pragma once

#include "platform/MappingTable.h"
#include "platform/TextCodec.h"

#include <utility>
#include <vector>

namespace platform {

class MappingTableCodec : public TextCodec
{
public:
    explicit MappingTableCodec(const MappingTable &table);

    DecodeResult decode(QByteArrayView bytes) const override;
    // Texts of several units (with their transcoding hints) are matched first, longest first.
    // Lossy mode also takes a character alone for the code whose text begins with it, and
    // writes "?" for the rest.
    EncodeResult encode(QStringView text, EncodeMode mode) const override;

private:
    const MappingSequence *sequence(quint16 code) const;
    int codeForUnit(char16_t unit) const;
    int codeForSequenceAt(QStringView text, qsizetype index, qsizetype *length) const;
    int fallbackCodeForUnit(char16_t unit) const;

    const MappingTable &m_table;
    std::vector<std::pair<char16_t, quint16>> m_codeOfUnit;     // sorted by unit
    std::vector<const MappingSequence *> m_sequencesByText;     // by first unit, longest first
    std::vector<std::pair<char16_t, quint16>> m_fallbackOfUnit; // sorted by unit
};

} // namespace platform
