/*
 * Keeps line and paragraph positions in step with a layout manager's text and answers lookups by
 * character or point. Edits come in twice: followEdit() gathers the changed span from the layout
 * manager's signal, and the view's notice sets the edited range that marks where the tables go
 * stale. A rebuild then runs from a finished layout, an idle tick, ensureLineInfoArray() or the
 * next line query, and goes through updateLineInfoArray(), which picks the table for the current
 * layout mode. The view must report an edit before it reports that editing has ended, because the
 * stale position is taken from that range.
 */
#include "views/Vx5LineTables.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphSeparators.h"
#include "platform/text/TextStorage.h"

#include <QDebug>

#include <algorithm>

using platform::Range;

// The layout manager is used without a null check and must outlive the tables. The lambda holds
// this object's address, so the connection must not outlast it.
Vx5LineTables::Vx5LineTables(platform::LayoutManager *layoutManager)
    : m_layoutManager(layoutManager)
{
    m_paragraphs.reserve(m_paragraphCapacity);
    QObject::connect(layoutManager, &platform::LayoutManager::textEdited, &m_connections,
                     [this](const platform::TextEdit &edit) { followEdit(edit); });
}

bool Vx5LineTables::contiguous() const
{
    // Asked anew on each call, so a switch of layout mode takes effect at once.
    return !m_layoutManager->allowsNonContiguousLayout();
}

platform::TextStorage *Vx5LineTables::storage() const
{
    return m_layoutManager->textStorage();
}

qsizetype Vx5LineTables::textLength() const
{
    return storage() ? storage()->length() : 0;
}

// Notices ------------------------------------------------------------------------------------

void Vx5LineTables::layoutManagerDidCompleteLayout(bool atEnd)
{
    // The last line's place before the rebuild, compared further down to see whether the numbering
    // moved. An empty table counts as top -9999 and paragraph 0.
    const qreal lastTop = m_lines.empty() ? -9999 : m_lines.back().fragmentRect().top();
    const quint32 lastParagraph = m_lines.empty() ? 0 : m_lines.back().paraIndex();
    if (!atEnd)
        return;
    m_validLayout = true;
    // The stale location moves towards the start of the text: with 500 on record an edit at 120
    // makes it 120, while one at 800 leaves it. A negative value means nothing is stale. With the
    // hook set, this table's own field is left to the hook.
    if (m_lineInfoInvalidLocation < 0 || m_editedRange.location < m_lineInfoInvalidLocation) {
        if (m_hooks.setLineInfoInvalidLocationInAllPanes)
            m_hooks.setLineInfoInvalidLocationInAllPanes(m_editedRange.location);
        else
            m_lineInfoInvalidLocation = m_editedRange.location;
    }
    // Both hooks are tested first, because calling an empty std::function throws
    // std::bad_function_call.
    if (m_hooks.numberViewRequestsFrame && m_hooks.numberViewRequestsFrame() &&
        m_hooks.numberViewDidTextFrameChange)
        m_hooks.numberViewDidTextFrameChange();
    const bool numbersShown = m_hooks.lineNumberVisible && m_hooks.lineNumberVisible();
    // Small tables or texts are rebuilt on the spot; larger ones stay marked as stale until a
    // query or an idle tick needs them.
    if (numbersShown && contiguous() && (m_lines.size() < 30 || textLength() <= 7999)) {
        updateLineInfoArray(0);
        const qreal top = m_lines.empty() ? -9999 : m_lines.back().fragmentRect().top();
        const quint32 paragraph = m_lines.empty() ? 0 : m_lines.back().paraIndex();
        if (top != lastTop || paragraph != lastParagraph || m_updateNumberView) {
            if (m_hooks.updateAllNumberViews)
                m_hooks.updateAllNumberViews();
            // Left on, so that the next idleTickRebuild() rebuilds once more and then clears it.
            m_updateNumberView = true;
        }
    }
    // Without a new edit, the next finished layout therefore counts as changed from the very
    // start.
    m_editedRange.location = 0;
}

void Vx5LineTables::followEdit(const platform::TextEdit &edit)
{
    // Edits of attributes alone move no paragraph start.
    if (!(edit.mask & platform::TextEditedCharacters))
        return;
    const Range old = edit.oldRange();
    // m_pendingEnd is a position in the current text, so each edit has to carry it along. With 50
    // on record, replacing characters 10 to 12 by five others shifts it by 3 to 53. An end inside
    // the replaced span moves to the end of the new text, and one before it stays.
    if (m_pendingEnd >= 0 && m_pendingEnd >= old.end())
        m_pendingEnd += edit.changeInLength;
    else if (m_pendingEnd > old.location)
        m_pendingEnd = edit.range.end();
    m_pendingEnd = std::max(m_pendingEnd, edit.range.end());
    m_pendingDelta += edit.changeInLength;
}

void Vx5LineTables::setInProcessEditing(bool editing)
{
    m_inProcessEditing = editing;
    if (editing || contiguous())
        return;
    // Several edits can pass before the rebuild, so the smallest position is kept. NoIndex is
    // larger than ordinary positions and gives way to the first edit.
    m_invalidCharacterIndex =
        quint32(std::min<qsizetype>(m_invalidCharacterIndex, m_editedRange.location));
    // Each edit restarts the countdown, so the rebuild waits for a pause in typing: one idle tick
    // takes it from 2 to 1, and the next one rebuilds.
    m_updateParaInfoTimerCounter = 2;
}

// Rebuilding ---------------------------------------------------------------------------------

quint32 Vx5LineTables::updateLineInfoArray(qsizetype from)
{
    // The result is the number of entries in the table that was rebuilt, lines or paragraphs.
    return contiguous() ? updateVisualLineTable(from) : updateParagraphTable(from);
}

void Vx5LineTables::appendParagraphStart(quint32 start)
{
    m_paragraphs.push_back(start);
    // Grow by a fifth once four fifths are used.
    if (m_paragraphs.size() > size_t(m_paragraphCapacity) * 4 / 5) {
        // With a capacity of 1000, the 801st entry raises it to 1200.
        m_paragraphCapacity = m_paragraphCapacity * 6 / 5;
        m_paragraphs.reserve(m_paragraphCapacity);
    }
}

quint32 Vx5LineTables::updateParagraphTable(qsizetype from)
{
    // Entries before this one are kept as they are, so from must not lie behind the first changed
    // character. For from = 1000 the rebuild starts at the paragraph holding character 744; up to
    // 255 it starts at the beginning.
    size_t k = from > 255 ? paraInfoArrayIndexOfCharacter(from - 256) : 0;
    const bool hadEntries = !m_paragraphs.empty();
    k = std::min(k, hadEntries ? m_paragraphs.size() - 1 : 0);
    const quint32 start = hadEntries ? m_paragraphs[k] : 0;
    // Past the edited span the old entries only move by the change in length.
    const bool canResync = hadEntries && m_pendingEnd >= 0;
    // The old entries are copied before the table is cut, since they are searched while the new
    // ones are written.
    std::vector<quint32> oldTail;
    if (canResync)
        oldTail.assign(m_paragraphs.begin() + k + 1, m_paragraphs.end());
    const qsizetype delta = m_pendingDelta;
    const qsizetype resyncFrom = m_pendingEnd;
    // Entry k is cut off and put back at once. An empty table gets start 0 here, so even an empty
    // text has one paragraph.
    m_paragraphs.resize(hadEntries ? k : 0);
    appendParagraphStart(start);

    // Only the text from the first rebuilt entry on is read.
    const qsizetype total = storage() ? storage()->length() : 0;
    const QStringView rest =
        storage() ? storage()->view(Range{start, total - start}) : QStringView();
    const auto *units = reinterpret_cast<const char16_t *>(rest.utf16());
    const qsizetype length = rest.size();
    // A paragraph starts right after each separator, so text that ends in one gets a last entry
    // equal to its length.
    for (qsizetype r = platform::findParagraphSeparator(units, length, 0); r < length;
         r = platform::findParagraphSeparator(units, length, r + 1)) {
        const qsizetype i = start + r;
        appendParagraphStart(quint32(i + 1));
        // A separator inside the edited span may match an old start by chance, so matching begins
        // after it.
        if (!canResync || i < resyncFrom)
            continue;
        // Takes the new start back to its old position. With old starts 0, 10, 20, 30 and three
        // characters inserted at 12, the separator at 22 gives 22 + 1 - 3 = 20. That entry exists,
        // so the rest is copied with the shift, 30 becoming 33, and no more text is read.
        const qsizetype old = i + 1 - delta;
        auto found = std::lower_bound(oldTail.begin(), oldTail.end(), quint32(old));
        if (found != oldTail.end() && qsizetype(*found) == old) {
            for (auto it = found + 1; it != oldTail.end(); ++it)
                appendParagraphStart(quint32(qsizetype(*it) + delta));
            break;
        }
    }
    // The table matches the text again, so later edits are gathered from nothing.
    m_pendingDelta = 0;
    m_pendingEnd = -1;
    m_parasTotal = quint32(m_paragraphs.size());
    return quint32(m_paragraphs.size());
}

quint32 Vx5LineTables::updateVisualLineTable(qsizetype from)
{
    if (m_hooks.setLayoutUpdating)
        m_hooks.setLayoutUpdating(true);
    // Must be cleared before lineIndexOfCharacter() is called below. That method rebuilds while a
    // stale location is set, and the two would call each other without end.
    m_lineInfoInvalidLocation = -1;
    quint32 line = 0;
    qsizetype glyph = 0;
    quint32 paragraph = 0;
    if (from > 255 && !m_lines.empty()) {
        line = lineIndexOfCharacter(from - 256);
        glyph = m_lines[line].glyphIndex();
        paragraph = m_lines[line].paraIndex();
    }
    // The line found is cut off too and built again, taking over its old line and paragraph
    // numbers.
    m_lines.resize(line);
    const qsizetype glyphs = m_layoutManager->numberOfGlyphs();
    if (glyph < glyphs) {
        m_layoutManager->enumerateLineFragments(
            Range{glyph, glyphs - glyph}, [&](const platform::LineFragment &fragment) {
                const Range characters = fragment.characterRange;
                Vx5LineInfo info;
                info.setFragmentRect(fragment.rect, quint32(characters.location),
                                     quint32(characters.location), line, paragraph,
                                     m_layoutManager->locationForGlyphAtIndex(characters.location),
                                     quint32(characters.length));
                m_lines.push_back(info);
                // The number rises after a line that ends in a separator, so the wrapped lines of
                // one paragraph share it.
                if (characters.length > 0 &&
                    platform::isParagraphSeparator(
                        storage()->characterAt(characters.end() - 1).unicode()))
                    ++paragraph;
                ++line;
                return true;
            });
    }
    // Linked after the table has stopped growing, because push_back() can move the entries and
    // leave earlier pointers dangling. For the same reason a pointer to an entry must not be kept
    // across a rebuild.
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i].setNextLineInfo(i + 1 < m_lines.size() ? &m_lines[i + 1] : nullptr);
    m_linesTotal = quint32(m_lines.size());
    m_parasTotal = m_lines.empty() ? 0 : m_lines.back().paraIndex() + 1;
    if (m_hooks.setLayoutUpdating)
        m_hooks.setLayoutUpdating(false);
    return line;
}

void Vx5LineTables::ensureLineInfoArray(qsizetype index)
{
    // Does work while the paragraph countdown is running: a caller who needs the table now gets
    // the rebuild early, from the smaller of the stale position and index.
    if (contiguous() || m_updateParaInfoTimerCounter == 0)
        return;
    updateLineInfoArray(std::min<qsizetype>(m_invalidCharacterIndex, index));
    m_lineInfoArrayUpdateRequest = false;
    m_invalidCharacterIndex = NoIndex;
}

bool Vx5LineTables::idleTickRebuild()
{
    bool redraw = false;
    // m_updateNumberView starts out true, so the first tick builds the table without a request.
    if (m_lineInfoArrayUpdateRequest || m_updateNumberView) {
        if (m_hooks.lineNumberVisible && m_hooks.lineNumberVisible() && contiguous() &&
            m_hooks.numberViewRequestsFrame && m_hooks.numberViewRequestsFrame() &&
            m_hooks.numberViewDidTextFrameChange)
            m_hooks.numberViewDidTextFrameChange();
        updateLineInfoArray(0);
        m_lineInfoArrayUpdateRequest = false;
        m_updateNumberView = false;
        redraw = true;
    }
    if (m_updateParaInfoTimerCounter > 0 && m_updateParaInfoTimerCounter-- == 1) {
        // NoIndex means that no stale position is on record, for instance because
        // ensureLineInfoArray() used it during the countdown; the whole table is then rebuilt.
        updateLineInfoArray(m_invalidCharacterIndex == NoIndex ? 0 : m_invalidCharacterIndex);
        m_lineInfoArrayUpdateRequest = false;
        m_invalidCharacterIndex = NoIndex;
        m_updateNumberView = false;
        redraw = true;
    }
    return redraw;
}

bool Vx5LineTables::idleTickCheckShrunkText()
{
    // A last line that starts beyond the end of the text shows that the table is out of date: it
    // starts at 5000, say, and the text now has 4200 characters.
    if (m_lines.empty() || textLength() >= qsizetype(m_lines.back().charIndex()))
        return false;
    updateLineInfoArray(std::max<qsizetype>(0, m_lineInfoInvalidLocation));
    return true;
}

// Queries ------------------------------------------------------------------------------------

quint32 Vx5LineTables::lineIndexOfCharacter(qsizetype index)
{
    if (!contiguous()) {
        qWarning("Can't calculate lineIndex when Non contiguous Layout!!");
        return 0;
    }
    // The table is refreshed before it is searched, so a plain lookup can cost a rebuild and
    // invalidate references into the table.
    if (m_lineInfoInvalidLocation >= 0)
        updateLineInfoArray(m_lineInfoInvalidLocation);
    const size_t n = m_lines.size();
    if (n <= 1 || index <= 0)
        return 0;
    // The last character and everything beyond it belong to the last line, without a search.
    if (index + 1 >= textLength())
        return quint32(n - 1);
    // Finds the first line that starts after index; the line before it holds the character. With
    // starts 0, 40, 75 and index 40 that is entry 2, so the answer is 1.
    auto after = std::upper_bound(
        m_lines.begin(), m_lines.end(), index,
        [](qsizetype i, const Vx5LineInfo &line) { return i < qsizetype(line.charIndex()); });
    return quint32(std::clamp<qsizetype>(after - m_lines.begin() - 1, 0, qsizetype(n) - 1));
}

quint32 Vx5LineTables::paraInfoArrayIndexOfCharacter(qsizetype index) const
{
    if (contiguous()) {
        qWarning("Can't calculate paraInfoArrayIndex when Contiguous Layouting!!");
        return 0;
    }
    const size_t n = m_paragraphs.size();
    if (n <= 1 || index <= 0)
        return 0;
    const qsizetype length = textLength();
    // A final line feed belongs to the paragraph it ends, not to the empty one after it. For
    // "ab\ncd\n" the starts are 0, 3, 6: index 5 gives entry 1 and index 6 gives entry 2.
    if (index + 1 >= length) {
        if (index == length - 1 && storage()->characterAt(index) == QLatin1Char('\n') && n >= 2)
            return quint32(n - 2);
        return quint32(n - 1);
    }
    auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), quint32(index));
    return quint32(std::clamp<qsizetype>(after - m_paragraphs.begin() - 1, 0, qsizetype(n) - 1));
}

quint32 Vx5LineTables::paraIndexOfCharacter(qsizetype index)
{
    if (!contiguous()) {
        if (m_lineInfoArrayUpdateRequest) // the table is stale: count from the text itself
            return quint32(m_layoutManager->paragraphIndex().paragraphContaining(index).paragraph);
        return paraInfoArrayIndexOfCharacter(index);
    }
    // The line lookup comes first because it may rebuild m_lines, which is read next.
    const quint32 line = lineIndexOfCharacter(index);
    if (line == 0)
        return 0;
    if (line < m_lines.size())
        return m_lines[line].paraIndex();
    return m_lines.empty() ? 0 : m_lines.back().paraIndex() + 1;
}

void Vx5LineTables::lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph,
                                                          qsizetype index)
{
    // Without a visual-line table there is no line number to give, so it is set to 0.
    if (!contiguous()) {
        *line = 0;
        *paragraph = paraInfoArrayIndexOfCharacter(index);
        return;
    }
    *line = lineIndexOfCharacter(index);
    *paragraph = *line == 0 ? 0 : paraIndexOfCharacter(index);
}

Range Vx5LineTables::lineRangeAtLineIndex(quint32 line)
{
    if (m_lineInfoInvalidLocation >= 0 && contiguous())
        updateLineInfoArray(m_lineInfoInvalidLocation);
    // A line beyond the table gives an empty range at the end of the text.
    if (line >= m_lines.size())
        return Range{textLength(), 0};
    const qsizetype start = m_lines[line].charIndex();
    // A line ends where the next one starts, so the ranges join without gaps, and the last one
    // runs to the end of the text.
    const qsizetype end = line + 1 < m_lines.size() ? m_lines[line + 1].charIndex() : textLength();
    return Range{start, end - start};
}

Range Vx5LineTables::lineRangeAtCharIndex(qsizetype index)
{
    return lineRangeAtLineIndex(lineIndexOfCharacter(index));
}

quint32 Vx5LineTables::lineIndexOfPoint(QPointF point)
{
    if (!contiguous()) {
        qWarning("Can't calculate lineIndex when Non contiguous Layout!!");
        return 0;
    }
    if (m_lineInfoInvalidLocation >= 0)
        updateLineInfoArray(m_lineInfoInvalidLocation);
    const qsizetype n = qsizetype(m_lines.size());
    if (n <= 1)
        return 0;
    const qreal y = point.y();
    // Searches from the middle and halves the step before each move. With 100 lines of height 10
    // and y = 305 it visits 50, 25, 37, 31, 28, 29 and stops at 30.
    qsizetype i = n / 2;
    qsizetype step = n / 2;
    int smallSteps = 0;
    auto halve = [&] {
        step /= 2;
        if (step == 0) {
            step = 1;
            ++smallSteps;
        }
    };
    for (;;) {
        // A y in a gap between two lines would make the search hop between them forever, so it
        // settles for the current line once the step has been held at 1 more than ten times.
        if (smallSteps > 10)
            return quint32(i);
        const QRectF rect = m_lines[size_t(i)].fragmentRect();
        if (rect.top() > y) {
            if (i == 0)
                return 0;
            halve();
            i = std::max<qsizetype>(0, i - step);
        } else if (y <= rect.top() + rect.height()) {
            // The bottom edge counts as inside, so on an edge shared by two lines the one visited
            // first wins.
            return quint32(i);
        } else {
            if (i == n - 1)
                return quint32(i);
            halve();
            i = std::min(i + step, n - 1);
        }
    }
}

quint32 Vx5LineTables::paragraphIndexOfPoint(QPointF point)
{
    // The glyph index is passed on as a character index.
    return paraIndexOfCharacter(m_layoutManager->glyphIndexForPoint(point));
}

QRectF Vx5LineTables::lineFragmentRectOfPoint(QPointF point)
{
    // Comes straight from the layout manager, so it works in both layout modes and does not touch
    // the tables.
    return m_layoutManager->lineFragmentRectForGlyphAtIndex(
        m_layoutManager->glyphIndexForPoint(point));
}
