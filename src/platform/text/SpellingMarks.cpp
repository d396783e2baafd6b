/*
 * Keeps two sorted lists of text ranges, the marked words and the stretches still to be judged, in
 * step with a text that changes. A reset queues the whole text, an edit shifts both lists and
 * queues what must be judged again, and a check takes the queued pieces inside its range, replaces
 * the marks there and removes those pieces from the queue. The lists hold positions in the whole
 * text, while the text given to a check starts at 0, so positions are translated both ways. Edits
 * have to be reported before the next check or query, or the stored positions no longer fit the
 * text.
 */
#include "platform/text/SpellingMarks.h"

#include "platform/text/SpellingWords.h"
#include "platform/text/TextStorage.h"

#include <algorithm>

namespace platform {

namespace {

// The first range that ends after position (ranges sorted and disjoint).
QVector<Range>::const_iterator firstEndingAfter(const QVector<Range> &ranges, qsizetype position)
{
    // Searching by end works because the ends of sorted, disjoint ranges are sorted too. A range
    // that ends exactly at position is skipped: {0, 5} is not found for 5.
    return std::upper_bound(ranges.cbegin(), ranges.cend(), position,
                            [](qsizetype at, const Range &range) { return at < range.end(); });
}

void addMerged(QVector<Range> &ranges, Range added)
{
    if (added.isEmpty())
        return;
    // Every range that meets or touches the new one melts into it.
    auto first =
        std::lower_bound(ranges.begin(), ranges.end(), added.location,
                         [](const Range &range, qsizetype at) { return range.end() < at; });
    // With {0, 3} and {5, 2} in the list, adding {3, 2} starts at {0, 3}, whose end touches 3,
    // grows to {0, 5}, then takes in {5, 2} and ends as {0, 7}.
    auto last = first;
    while (last != ranges.end() && last->location <= added.end()) {
        added = added.united(*last);
        ++last;
    }
    // Erasing invalidates the old iterators; the one it returns marks the gap, where inserting
    // keeps the list sorted.
    first = ranges.erase(first, last);
    ranges.insert(first, added);
}

void subtract(QVector<Range> &ranges, Range removed)
{
    if (removed.isEmpty())
        return;
    QVector<Range> result;
    // One more than before is enough, as only one of the disjoint ranges can be split: {0, 10}
    // less {3, 4} leaves {0, 3} and {7, 3}.
    result.reserve(ranges.size() + 1);
    for (const Range &range : ranges) {
        if (range.end() <= removed.location || range.location >= removed.end()) {
            result.append(range);
            continue;
        }
        if (range.location < removed.location)
            result.append(Range{range.location, removed.location - range.location});
        if (range.end() > removed.end())
            result.append(Range{removed.end(), range.end() - removed.end()});
    }
    ranges = std::move(result);
}

// Drops every range that meets `area`.
bool removeMeeting(QVector<Range> &ranges, Range area)
{
    return ranges.removeIf([&](const Range &range) {
        // Touching is not meeting: a mark {0, 3} survives the area {3, 2}.
        return range.location < area.end() && range.end() > area.location;
    }) > 0;
}

} // namespace

void SpellingMarks::reset(qsizetype textLength)
{
    m_misspelled.clear();
    m_unchecked.clear();
    if (textLength > 0)
        m_unchecked.append(Range{0, textLength});
}

void SpellingMarks::clear()
{
    m_misspelled.clear();
    m_unchecked.clear();
}

QVector<Range> SpellingMarks::misspelledIn(Range range) const
{
    // Marks are returned whole, even where they stick out of the range.
    QVector<Range> found;
    for (auto it = firstEndingAfter(m_misspelled, range.location);
         it != m_misspelled.cend() && it->location < range.end(); ++it)
        found.append(*it);
    return found;
}

bool SpellingMarks::hasUncheckedIn(Range range) const
{
    const auto it = firstEndingAfter(m_unchecked, range.location);
    // An empty range counts as one character, so a caret at 5 finds the unchecked {5, 3}.
    return it != m_unchecked.cend() && it->location < std::max(range.end(), range.location + 1);
}

void SpellingMarks::textEdited(const TextEdit &edit, Range recheck)
{
    if (!(edit.mask & TextEditedCharacters))
        return;
    // Both lists still hold positions from before the edit, so they are compared with the old
    // range.
    const Range old = edit.oldRange();
    const qsizetype delta = edit.changeInLength;
    QVector<Range> marks;
    marks.reserve(m_misspelled.size());
    for (const Range &mark : std::as_const(m_misspelled)) {
        // The comparisons are strict, so a mark that merely touches the edit goes as well: typing
        // at 3 may lengthen the word marked {0, 3}.
        if (mark.end() < old.location)
            marks.append(mark);
        else if (mark.location > old.end())
            marks.append(Range{mark.location + delta, mark.length});
    }
    m_misspelled = std::move(marks);
    // A position inside the replaced span lands at the end of the new text.
    auto follow = [&](qsizetype position) {
        // Replacing {4, 3} with five characters sends 7 to 9 and 5 to 9, while 4 stays. The order
        // of positions is kept, so the list stays sorted.
        if (position >= old.end())
            return position + delta;
        return position > old.location ? edit.range.end() : position;
    };
    QVector<Range> unchecked;
    unchecked.reserve(m_unchecked.size() + 1);
    for (const Range &range : std::as_const(m_unchecked)) {
        const qsizetype start = follow(range.location);
        const qsizetype end = follow(range.end());
        // A range that lay wholly inside the replaced span has shrunk to nothing and is dropped.
        if (end > start)
            unchecked.append(Range{start, end - start});
    }
    m_unchecked = std::move(unchecked);
    // Comes after the shift because recheck is already given in positions of the new text.
    addMerged(m_unchecked, recheck);
}

bool SpellingMarks::check(Range range, QStringView text, const WordCheck &isCorrect,
                          qsizetype holdBack)
{
    if (m_unchecked.isEmpty() || range.isEmpty() || !hasUncheckedIn(range))
        return false;
    // Becomes true even when a mark is removed and the same word is marked again. In the loop the
    // removal stands left of the ||, so it runs whatever the value is by then.
    bool changed = false;
    Range heldWord{NotFound, 0};
    if (holdBack >= range.location && holdBack <= range.end()) {
        const Range word = spelling::wordEndingAt(text, holdBack - range.location);
        if (!word.isEmpty())
            heldWord = Range{word.location + range.location, word.length};
    }
    // Collected beforehand, because subtract() replaces m_unchecked inside the loop below and
    // would invalidate an iterator into it.
    QVector<Range> pieces;
    for (auto it = firstEndingAfter(m_unchecked, range.location);
         it != m_unchecked.cend() && it->location < range.end(); ++it)
        pieces.append(it->intersection(range));
    for (const Range &piece : std::as_const(pieces)) {
        // A piece may begin or end inside a word, and half a word would be judged wrongly. Growth
        // stops at the edges of text, so the caller's range should not cut words.
        const Range local = spelling::extendToWordBoundaries(
            text, Range{piece.location - range.location, piece.length});
        const QStringView part = text.mid(local.location, local.length);
        // For range {100, 50} and a local stretch {8, 9} the offset is 108, and a word at {0, 9}
        // in part is marked at {108, 9}.
        const qsizetype offset = range.location + local.location;
        // Whatever was marked here is judged again.
        changed = removeMeeting(m_misspelled, Range{offset, local.length}) || changed;
        for (const Range &word : spelling::checkableWords(part)) {
            const Range absolute{word.location + offset, word.length};
            // Equal only if the whole word ends at holdBack; a word running on past it is judged.
            if (absolute == heldWord || isCorrect(part.mid(word.location, word.length)))
                continue;
            addMerged(m_misspelled, absolute);
            changed = true;
        }
        subtract(m_unchecked, Range{offset, local.length});
    }
    // Follows the loop, since subtract() takes the held word off the list along with the piece
    // around it.
    if (heldWord.location != NotFound)
        addMerged(m_unchecked, heldWord);
    return changed;
}

} // namespace platform
