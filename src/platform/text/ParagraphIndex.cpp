/*
 * Keeps the length and the laid lines or estimated height of each paragraph, in blocks that cache
 * sums over their paragraphs. Lookups by number, character or y skip whole blocks by those sums
 * and walk records only inside the block that holds the answer. reset() builds the index and
 * replace() updates it for an edit, leaving touched paragraphs unlaid until setLaid() stores their
 * lines. Whatever changes a record must keep the block sums and the index totals in step, since
 * the lookups rely on them.
 */
#include "platform/text/ParagraphIndex.h"

#include "platform/text/ParagraphSeparators.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
constexpr size_t TargetBlockSize = 512;
constexpr size_t MaximumBlockSize = 1024;
} // namespace

ParagraphIndex::ParagraphIndex()
{
    reset(QStringView());
}

ParagraphRecord ParagraphIndex::newRecord(qsizetype length)
{
    ParagraphRecord record;
    record.length = length;
    record.id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    return record;
}

void ParagraphIndex::reset(QStringView text)
{
    m_blocks.clear();
    m_blocks.emplace_back();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype start = 0;
    m_blocks.back().paragraphs.reserve(TargetBlockSize);
    auto append = [&](qsizetype length) {
        if (m_blocks.back().paragraphs.size() >= TargetBlockSize) {
            m_blocks.emplace_back();
            m_blocks.back().paragraphs.reserve(TargetBlockSize);
        }
        m_blocks.back().paragraphs.push_back(newRecord(length));
    };
    forEachParagraphSeparator(units, text.size(), 0, [&](qsizetype i) {
        append(i + 1 - start);
        start = i + 1;
    });
    // The text after the last separator is a paragraph even when empty: "ab" and a one-unit
    // separator give lengths 3 and 0, and an empty text gives one paragraph of length 0. The
    // lookups count on there being at least one.
    append(text.size() - start);
    for (Block &block : m_blocks)
        recount(block);
    recountTotals();
}

std::vector<ParagraphRecord> ParagraphIndex::split(QStringView text, bool atTextEnd)
{
    std::vector<ParagraphRecord> records;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype start = 0;
    forEachParagraphSeparator(units, text.size(), 0, [&](qsizetype i) {
        records.push_back(newRecord(i + 1 - start));
        start = i + 1;
    });
    // Away from the end of the text the piece read ends just after a separator, and an empty rest
    // there would be a paragraph that does not exist. At the end of the text the empty rest is the
    // final paragraph.
    if (start < text.size() || atTextEnd)
        records.push_back(newRecord(text.size() - start));
    return records;
}

void ParagraphIndex::replace(QStringView text, qsizetype location, qsizetype oldLength)
{
    replace([text](qsizetype from, qsizetype to) { return text.mid(from, to - from); }, text.size(),
            location, oldLength);
}

void ParagraphIndex::replace(const TextReader &read, qsizetype textLength, qsizetype location,
                             qsizetype oldLength)
{
    location = std::clamp<qsizetype>(location, 0, m_textLength);
    oldLength = std::clamp<qsizetype>(oldLength, 0, m_textLength - location);
    // The location and old length refer to the old text, the reader to the new one; delta carries
    // a position after the edit from one to the other. Replacing 1 character by 3 in a text of 10
    // gives a textLength of 12 and a delta of 2, so the inserted text is oldLength + delta = 3
    // long.
    const qsizetype delta = textLength - m_textLength;
    const Position first = paragraphContaining(location);
    const Position last = paragraphContaining(location + oldLength);
    if (first.paragraph == last.paragraph) {
        // Inside one paragraph, its separator kept: unless the new characters hold a
        // separator, only its length changes, and the rest of it (maybe megabytes) is not read.
        const QStringView inserted = read(location, location + oldLength + delta);
        const char16_t *units = reinterpret_cast<const char16_t *>(inserted.utf16());
        if (findParagraphSeparator(units, inserted.size(), 0) == inserted.size()) {
            Block &block = m_blocks[first.block];
            ParagraphRecord &edited = block.paragraphs[first.offset];
            // Moves the characters of a laid paragraph into the unlaid sums first, so that delta
            // below applies to the unlaid count whatever the state was.
            setUnlaid(first);
            edited = newRecord(edited.length + delta);
            block.characters += delta;
            block.unlaidCharacters += delta;
            m_textLength += delta;
            return;
        }
    }
    const bool lastIsFinal = last.paragraph == m_paragraphCount - 1;
    // Example: paragraphs of 3, 3 and 2 characters, with the separator at index 2 deleted. The
    // edit touches the first two, oldEnd is 6 and newEnd 5, and the five characters read again
    // make one record, leaving lengths 5 and 2.
    const qsizetype oldEnd = last.start + record(last.paragraph).length;
    const qsizetype newEnd = std::min(oldEnd + delta, textLength);
    std::vector<ParagraphRecord> records = split(read(first.start, newEnd), lastIsFinal);

    const Position &a = first;
    const Position &b = last;
    Block &head = m_blocks[a.block];
    // The records after the last touched paragraph are saved before the head is cut, because both
    // ends of the edit may lie in the same block.
    std::vector<ParagraphRecord> tail;
    Block &end = m_blocks[b.block];
    tail.assign(std::make_move_iterator(end.paragraphs.begin() + b.offset + 1),
                std::make_move_iterator(end.paragraphs.end()));
    head.paragraphs.erase(head.paragraphs.begin() + a.offset, head.paragraphs.end());
    head.paragraphs.insert(head.paragraphs.end(), std::make_move_iterator(records.begin()),
                           std::make_move_iterator(records.end()));
    head.paragraphs.insert(head.paragraphs.end(), std::make_move_iterator(tail.begin()),
                           std::make_move_iterator(tail.end()));
    if (b.block > a.block)
        m_blocks.erase(m_blocks.begin() + a.block + 1, m_blocks.begin() + b.block + 1);
    recount(head);
    if (head.paragraphs.empty() && m_blocks.size() > 1)
        m_blocks.erase(m_blocks.begin() + a.block);
    else
        splitLargeBlocks(a.block, a.block + 1);
    recountTotals();
}

// Cuts a block that is over the maximum into blocks of the target size: 1300 paragraphs become
// 512, 512 and 276. The gap between the two sizes lets a fresh block grow for a while before it is
// cut again.
void ParagraphIndex::splitLargeBlocks(size_t from, size_t to)
{
    for (size_t i = from; i < to && i < m_blocks.size(); ++i) {
        if (m_blocks[i].paragraphs.size() <= MaximumBlockSize)
            continue;
        std::vector<ParagraphRecord> all = std::move(m_blocks[i].paragraphs);
        std::vector<Block> pieces;
        for (size_t start = 0; start < all.size(); start += TargetBlockSize) {
            Block piece;
            const size_t stop = std::min(all.size(), start + TargetBlockSize);
            piece.paragraphs.assign(std::make_move_iterator(all.begin() + start),
                                    std::make_move_iterator(all.begin() + stop));
            recount(piece);
            pieces.push_back(std::move(piece));
        }
        m_blocks.erase(m_blocks.begin() + i);
        m_blocks.insert(m_blocks.begin() + i, std::make_move_iterator(pieces.begin()),
                        std::make_move_iterator(pieces.end()));
        // The pieces take the place of one block, so the end of the range and the current index
        // both move on by the blocks added.
        to += pieces.size() - 1;
        i += pieces.size() - 1;
    }
}

void ParagraphIndex::recount(Block &block)
{
    block.characters = 0;
    block.unlaidParagraphs = 0;
    block.unlaidCharacters = 0;
    block.laidLines = 0;
    block.laidHeight = 0;
    for (const ParagraphRecord &record : block.paragraphs) {
        block.characters += record.length;
        if (record.isLaid()) {
            block.laidLines += qsizetype(record.lines().size());
            block.laidHeight += record.height;
        } else {
            ++block.unlaidParagraphs;
            block.unlaidCharacters += record.length;
        }
    }
}

void ParagraphIndex::recountTotals()
{
    m_paragraphCount = 0;
    m_textLength = 0;
    m_unlaidParagraphs = 0;
    for (const Block &block : m_blocks) {
        m_paragraphCount += qsizetype(block.paragraphs.size());
        m_textLength += block.characters;
        m_unlaidParagraphs += block.unlaidParagraphs;
    }
}

// Matches the sum of heightOf() over the block, rounding aside: with 20 a line and 0.5 a
// character, unlaid paragraphs of 30 and 10 characters give 40 + 20 = 60, as 35 + 25 do. The
// estimate is worked out on demand, so a new one needs no recount.
qreal ParagraphIndex::blockHeight(const Block &block) const
{
    return block.laidHeight + m_lineHeight * qreal(block.unlaidParagraphs) +
           m_heightPerCharacter * qreal(block.unlaidCharacters);
}

qreal ParagraphIndex::heightOf(const ParagraphRecord &record) const
{
    return record.isLaid() ? qreal(record.height)
                           : m_lineHeight + m_heightPerCharacter * qreal(record.length);
}

// Block and offset of a paragraph only (no start or y).
ParagraphIndex::Position ParagraphIndex::locate(qsizetype paragraph) const
{
    paragraph = std::clamp<qsizetype>(paragraph, 0, m_paragraphCount - 1);
    Position at;
    at.paragraph = paragraph;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const qsizetype size = qsizetype(m_blocks[b].paragraphs.size());
        if (paragraph < size) {
            at.block = b;
            at.offset = size_t(paragraph);
            return at;
        }
        paragraph -= size;
    }
    at.block = m_blocks.size() - 1;
    at.offset = m_blocks.back().paragraphs.size() - 1;
    return at;
}

const ParagraphRecord &ParagraphIndex::record(qsizetype paragraph) const
{
    return record(locate(paragraph));
}

// Steps to the next paragraph without a search, passing over empty blocks. On the last paragraph
// it answers false and leaves the position as it was.
bool ParagraphIndex::advance(Position &position) const
{
    size_t block = position.block;
    size_t offset = position.offset + 1;
    while (block < m_blocks.size() && offset >= m_blocks[block].paragraphs.size()) {
        ++block;
        offset = 0;
    }
    if (block >= m_blocks.size())
        return false;
    const ParagraphRecord &current = record(position);
    position.start += current.length;
    position.y += heightOf(current);
    ++position.paragraph;
    position.block = block;
    position.offset = offset;
    return true;
}

// Number 600 with blocks of 512 and 300 passes the first block by its sums, then walks 88 records
// of the second, gathering start and y on the way.
ParagraphIndex::Position ParagraphIndex::paragraphAt(qsizetype paragraph) const
{
    paragraph = std::clamp<qsizetype>(paragraph, 0, m_paragraphCount - 1);
    Position position;
    for (const Block &block : m_blocks) {
        const qsizetype size = qsizetype(block.paragraphs.size());
        if (paragraph - position.paragraph < size) {
            for (const ParagraphRecord &record : block.paragraphs) {
                if (position.paragraph == paragraph)
                    return position;
                position.start += record.length;
                position.y += heightOf(record);
                ++position.paragraph;
                ++position.offset;
            }
        }
        position.paragraph += size;
        position.start += block.characters;
        position.y += blockHeight(block);
        ++position.block;
    }
    return position;
}

ParagraphIndex::Position ParagraphIndex::paragraphContaining(qsizetype characterIndex) const
{
    // The end of the text belongs to the last paragraph, which may be empty and so contain no
    // index of its own.
    if (characterIndex >= m_textLength)
        return paragraphAt(m_paragraphCount - 1);
    Position position;
    for (const Block &block : m_blocks) {
        if (characterIndex < position.start + block.characters) {
            for (const ParagraphRecord &record : block.paragraphs) {
                // A boundary goes to the later paragraph: with lengths 3 and 2, index 3 is in the
                // second.
                if (characterIndex < position.start + record.length)
                    return position;
                position.start += record.length;
                position.y += heightOf(record);
                ++position.paragraph;
                ++position.offset;
            }
        }
        position.paragraph += qsizetype(block.paragraphs.size());
        position.start += block.characters;
        position.y += blockHeight(block);
        ++position.block;
    }
    return paragraphAt(m_paragraphCount - 1);
}

// Uses laid heights where there are some and estimates elsewhere, so the same y may give another
// paragraph once more are laid. Above the text it answers the first paragraph, below it the last.
ParagraphIndex::Position ParagraphIndex::paragraphAtY(qreal y) const
{
    if (y <= 0)
        return Position{};
    Position position;
    for (const Block &block : m_blocks) {
        const qreal height = blockHeight(block);
        if (y < position.y + height) {
            for (const ParagraphRecord &record : block.paragraphs) {
                const qreal recordHeight = heightOf(record);
                if (y < position.y + recordHeight)
                    return position;
                position.start += record.length;
                position.y += recordHeight;
                ++position.paragraph;
                ++position.offset;
            }
            // Rounding left y past the block's own sum: take its last paragraph.
            return paragraphAt(position.paragraph - 1);
        }
        position.paragraph += qsizetype(block.paragraphs.size());
        position.start += block.characters;
        position.y += height;
        ++position.block;
    }
    return paragraphAt(m_paragraphCount - 1);
}

// Only the block and offset of the position are used. Lines stored before are taken out of the
// sums first, so laying a paragraph again does not count it twice.
void ParagraphIndex::setLaid(const Position &at, std::vector<LineRecord> lines, qreal height)
{
    Block &block = m_blocks[at.block];
    ParagraphRecord &record = block.paragraphs[at.offset];
    if (record.isLaid()) {
        block.laidHeight -= record.height;
        block.laidLines -= qsizetype(record.lines().size());
    } else {
        --block.unlaidParagraphs;
        block.unlaidCharacters -= record.length;
        --m_unlaidParagraphs;
    }
    // A laid paragraph has at least one line: when none is given, a single line spans the whole
    // paragraph.
    if (lines.empty())
        lines.push_back(LineRecord{0, qint32(record.length), 0, float(height), 0, 0});
    record.laidLines = std::make_unique<std::vector<LineRecord>>(std::move(lines));
    record.height = float(height);
    // Adds the height as rounded to float, the same value a later removal subtracts.
    block.laidHeight += record.height;
    block.laidLines += qsizetype(record.lines().size());
}

// Turns a laid record back to unlaid and hands its lines to the caller. The height left in the
// record is not read while it is unlaid; the estimate stands in for it. The line count is taken
// before the lines move out.
std::vector<LineRecord> ParagraphIndex::detachLines(Block &block, ParagraphRecord &record)
{
    if (!record.isLaid())
        return {};
    block.laidHeight -= record.height;
    block.laidLines -= qsizetype(record.lines().size());
    ++block.unlaidParagraphs;
    block.unlaidCharacters += record.length;
    ++m_unlaidParagraphs;
    std::vector<LineRecord> lines = std::move(*record.laidLines);
    record.laidLines.reset();
    return lines;
}

void ParagraphIndex::setUnlaid(const Position &at)
{
    Block &block = m_blocks[at.block];
    ParagraphRecord &record = block.paragraphs[at.offset];
    if (!record.isLaid())
        return;
    detachLines(block, record);
    // The id changes with the dropped layout, whereas takeLines() leaves it alone.
    record.id = m_nextId++;
}

std::vector<LineRecord> ParagraphIndex::takeLines(const Position &at)
{
    Block &block = m_blocks[at.block];
    return detachLines(block, block.paragraphs[at.offset]);
}

void ParagraphIndex::setAllUnlaid()
{
    for (Block &block : m_blocks) {
        // Passing over a block with nothing laid also leaves the ids of its paragraphs as they
        // are.
        if (block.unlaidParagraphs == qsizetype(block.paragraphs.size()))
            continue;
        for (ParagraphRecord &record : block.paragraphs) {
            if (!record.isLaid())
                continue;
            record.laidLines.reset();
            record.id = m_nextId++;
        }
        recount(block);
    }
    recountTotals();
}

void ParagraphIndex::setEstimate(qreal lineHeight, qreal heightPerCharacter)
{
    // At least 1, so that an unlaid paragraph, even an empty one, takes up some height.
    m_lineHeight = std::max<qreal>(lineHeight, 1);
    m_heightPerCharacter = std::max<qreal>(heightPerCharacter, 0);
}

qreal ParagraphIndex::totalHeight() const
{
    qreal height = 0;
    for (const Block &block : m_blocks)
        height += blockHeight(block);
    return height;
}

// Answers the paragraph count, one past the last number, when all are laid.
qsizetype ParagraphIndex::firstUnlaidParagraph() const
{
    qsizetype paragraph = 0;
    for (const Block &block : m_blocks) {
        if (block.unlaidParagraphs > 0) {
            for (const ParagraphRecord &record : block.paragraphs) {
                if (!record.isLaid())
                    return paragraph;
                ++paragraph;
            }
        }
        paragraph += qsizetype(block.paragraphs.size());
    }
    return m_paragraphCount;
}

qsizetype ParagraphIndex::laidLineCount() const
{
    qsizetype lines = 0;
    for (const Block &block : m_blocks)
        lines += block.laidLines;
    return lines;
}

// The laid share comes from subtracting the unlaid sums: a block of 512 paragraphs with 500 unlaid
// adds 12.
ParagraphIndex::LaidTotals ParagraphIndex::laidTotals() const
{
    LaidTotals totals;
    for (const Block &block : m_blocks) {
        totals.characters += block.characters - block.unlaidCharacters;
        totals.paragraphs += qsizetype(block.paragraphs.size()) - block.unlaidParagraphs;
        totals.height += block.laidHeight;
    }
    return totals;
}

} // namespace platform
