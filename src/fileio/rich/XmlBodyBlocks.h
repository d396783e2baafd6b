// Where the elements of an office part's body lie, found by scanning its bytes without a tree,
// so that a large body is parsed one block at a time and no tree of the whole part is held.
// Only the plain shape is taken: UTF-8, a prolog of declarations, comments and processing
// instructions, a root holding the body. Anything else answers nothing and the caller parses
// the part whole, which also reports whatever is wrong with it.
#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace rich::xml {

class XmlBodyBlocks
{
public:
    struct Block
    {
        qsizetype start = 0;
        qsizetype end = 0;
        bool inBody = false; // false: another child of the root, only checked
    };

    // The children of the root's first element named `body` (any prefix), and the root's
    // other children, in the order they stand.
    static std::optional<XmlBodyBlocks> find(const QByteArray &bytes);

    const std::vector<Block> &blocks() const { return m_blocks; }
    // The block parsed alone, as an office part is (no DOCTYPE, nesting bounded with the
    // levels above it counted); null when it is not well-formed on its own.
    std::unique_ptr<pugi::xml_document> parse(const QByteArray &bytes, const Block &block) const;

private:
    std::vector<Block> m_blocks;
};

} // namespace rich::xml
