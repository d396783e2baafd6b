// The paragraphs of a text, in blocks: finding the paragraph at a character or at a height and
// replacing the paragraphs an edit touched cost the number of blocks plus one block, never the
// number of paragraphs. Each paragraph carries its laid-out lines once it has been laid out,
// and an estimated height until then, so a view can show any part of a huge text at once.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One laid-out line, relative to its paragraph (start) and to the paragraph's top (y).
struct LineRecord
{
    qint32 start = 0;
    qint32 length = 0;
    float y = 0;
    float height = 0;
    float ascent = 0;
    float width = 0; // natural width of the text on the line
    // A long paragraph is laid out in pieces, each with a layout of its own: PieceStart marks
    // a piece's first line; Unfinished marks the last laid line of a paragraph whose rest is
    // not laid out yet (its height counts the rest as estimated).
    enum Flag : quint8 { PieceStart = 1, Unfinished = 2 };
    quint8 flags = 0;
};

// Small, because a large text has millions: the lines exist only once laid out.
struct ParagraphRecord
{
    qsizetype length = 0; // including its separator
    float height = 0;     // valid when laid
    quint32 id = 0;       // new for every change, so caches keyed by it never go stale
    std::unique_ptr<std::vector<LineRecord>> laidLines;

    bool isLaid() const { return bool(laidLines); }
    const std::vector<LineRecord> &lines() const
    {
        static const std::vector<LineRecord> none;
        return laidLines ? *laidLines : none;
    }
};

class ParagraphIndex
{
public:
    // A paragraph's place; also a cursor that advance() moves on in constant time. Valid until
    // the next reset or replace.
    struct Position
    {
        qsizetype paragraph = 0;
        qsizetype start = 0; // first character
        qreal y = 0;         // top
        size_t block = 0;
        size_t offset = 0; // within the block
    };

    ParagraphIndex();

    // Splits text into paragraphs (each ends after LF, CR or U+2029; the last one may be
    // empty). All are unlaid.
    void reset(QStringView text);
    // Follows an edit: in the old text, oldLength characters at location were replaced; text
    // is the new text. Only the paragraphs touched are re-split and become unlaid.
    void replace(QStringView text, qsizetype location, qsizetype oldLength);
    // The same, reading only the touched part of the new text: read(from, to) gives its
    // characters [from, to) as one view.
    using TextReader = std::function<QStringView(qsizetype from, qsizetype to)>;
    void replace(const TextReader &read, qsizetype textLength, qsizetype location,
                 qsizetype oldLength);

    qsizetype paragraphCount() const { return m_paragraphCount; }
    qsizetype textLength() const { return m_textLength; }

    // The paragraph holding a character; the text length (and beyond) gives the last one.
    Position paragraphContaining(qsizetype characterIndex) const;
    // The paragraph at a height; above the top the first, below the bottom the last.
    Position paragraphAtY(qreal y) const;
    Position paragraphAt(qsizetype paragraph) const;

    // Moves to the next paragraph; false (and unchanged) at the last one.
    bool advance(Position &position) const;

    const ParagraphRecord &record(qsizetype paragraph) const;
    const ParagraphRecord &record(const Position &position) const
    {
        return m_blocks[position.block].paragraphs[position.offset];
    }
    qreal heightOf(qsizetype paragraph) const { return heightOf(record(paragraph)); }
    qreal heightOf(const ParagraphRecord &record) const;

    void setLaid(const Position &position, std::vector<LineRecord> lines, qreal height);
    void setUnlaid(const Position &position);
    void setLaid(qsizetype paragraph, std::vector<LineRecord> lines, qreal height)
    {
        setLaid(paragraphAt(paragraph), std::move(lines), height);
    }
    void setUnlaid(qsizetype paragraph) { setUnlaid(paragraphAt(paragraph)); }
    void setAllUnlaid();
    // Moves a paragraph's lines out, leaving it unlaid under the same id, for a caller that
    // extends or trims them and lays it again: copying the lines of a long paragraph on each
    // keystroke would cost as much as its length.
    std::vector<LineRecord> takeLines(const Position &position);

    // Unlaid paragraphs count lineHeight + heightPerCharacter × length.
    void setEstimate(qreal lineHeight, qreal heightPerCharacter);
    qreal totalHeight() const;

    // The first paragraph not laid out, or paragraphCount() when all are.
    qsizetype firstUnlaidParagraph() const;
    qsizetype laidLineCount() const;
    qsizetype laidParagraphCount() const { return m_paragraphCount - m_unlaidParagraphs; }
    // What the laid paragraphs hold, from which estimates are refined.
    struct LaidTotals
    {
        qsizetype characters = 0;
        qsizetype paragraphs = 0;
        qreal height = 0;
    };
    LaidTotals laidTotals() const;

private:
    struct Block
    {
        std::vector<ParagraphRecord> paragraphs;
        qsizetype characters = 0;
        qsizetype unlaidParagraphs = 0;
        qsizetype unlaidCharacters = 0;
        qsizetype laidLines = 0;
        qreal laidHeight = 0;
    };

    qreal blockHeight(const Block &block) const;
    void recount(Block &block);
    std::vector<LineRecord> detachLines(Block &block, ParagraphRecord &record);
    void recountTotals();
    void splitLargeBlocks(size_t from, size_t to);
    Position locate(qsizetype paragraph) const;
    std::vector<ParagraphRecord> split(QStringView text, bool atTextEnd);
    ParagraphRecord newRecord(qsizetype length);

    std::vector<Block> m_blocks;
    qsizetype m_paragraphCount = 0;
    qsizetype m_textLength = 0;
    qsizetype m_unlaidParagraphs = 0;
    qreal m_lineHeight = 16;
    qreal m_heightPerCharacter = 0;
    quint32 m_nextId = 1;
};

} // namespace platform
