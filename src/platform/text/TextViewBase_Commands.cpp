// The standard editing commands, reachable by name so that key bindings can call them.
#include "platform/text/TextViewBase.h"

#include "platform/PrimarySelection.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphSeparators.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace platform {

namespace {

// A key with one of these held types nothing.
constexpr Qt::KeyboardModifiers typingExcludedModifiers =
    Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier;

// Classes of characters a word is made of; a word is a run of one class.
enum class CharacterClass { Separator, Latin, Hiragana, Katakana, Ideograph, Other };

// Sorts by UTF-16 unit, and the order of the tests matters. Letters and digits below U+3000 in
// whatever script, along with the underscore, count as Latin, so "foo_bar2" is one word. Letters
// above that which fit no listed block, such as Hangul or a full-width A (U+FF21), end up as
// Other. What is left is a Separator.
CharacterClass classOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'_' || (u < 0x3000 && c.isLetterOrNumber()))
        return u < 0x3000 ? CharacterClass::Latin : CharacterClass::Other;
    if (u >= 0x3041 && u <= 0x309F)
        return CharacterClass::Hiragana;
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return CharacterClass::Katakana;
    // Both halves of a surrogate pair get the same class, so a run of one class cannot end between
    // them and a word boundary does not split a pair.
    if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || c.isSurrogate())
        return CharacterClass::Ideograph;
    if (c.isLetterOrNumber())
        return CharacterClass::Other;
    return CharacterClass::Separator;
}

} // namespace

// The stored closure captures this view, so the entry works for this object alone and must not be
// copied into another view's table. Adding a name that is already there replaces its command.
void TextViewBase::addCommand(const QString &name, void (TextViewBase::*command)())
{
    m_commands.insert(name, [this, command] { (this->*command)(); });
}

// Fills the table that doCommandBySelector searches. Several names share a method: text is taken
// to run left to right, so the word commands for Forward and Right are one, and so are the LeftEnd
// and Beginning commands for lines. Each name that commandForKeyEvent puts together, suffix
// included, has to appear here, or the key is not recognised as a command.
void TextViewBase::registerCommands()
{
    const std::pair<const char *, void (TextViewBase::*)()> table[] = {
        {"moveLeft", &TextViewBase::moveLeft},
        {"moveRight", &TextViewBase::moveRight},
        {"moveUp", &TextViewBase::moveUp},
        {"moveDown", &TextViewBase::moveDown},
        {"moveForward", &TextViewBase::moveForward},
        {"moveBackward", &TextViewBase::moveBackward},
        {"moveWordLeft", &TextViewBase::moveWordLeft},
        {"moveWordRight", &TextViewBase::moveWordRight},
        {"moveWordForward", &TextViewBase::moveWordRight},
        {"moveWordBackward", &TextViewBase::moveWordLeft},
        {"moveToBeginningOfLine", &TextViewBase::moveToBeginningOfLine},
        {"moveToEndOfLine", &TextViewBase::moveToEndOfLine},
        {"moveToLeftEndOfLine", &TextViewBase::moveToBeginningOfLine},
        {"moveToRightEndOfLine", &TextViewBase::moveToEndOfLine},
        {"moveToBeginningOfParagraph", &TextViewBase::moveToBeginningOfParagraph},
        {"moveToEndOfParagraph", &TextViewBase::moveToEndOfParagraph},
        {"moveToBeginningOfDocument", &TextViewBase::moveToBeginningOfDocument},
        {"moveToEndOfDocument", &TextViewBase::moveToEndOfDocument},
        {"pageUp", &TextViewBase::pageUp},
        {"pageDown", &TextViewBase::pageDown},
        {"moveLeftAndModifySelection", &TextViewBase::moveLeftAndModifySelection},
        {"moveRightAndModifySelection", &TextViewBase::moveRightAndModifySelection},
        {"moveForwardAndModifySelection", &TextViewBase::moveRightAndModifySelection},
        {"moveBackwardAndModifySelection", &TextViewBase::moveLeftAndModifySelection},
        {"moveUpAndModifySelection", &TextViewBase::moveUpAndModifySelection},
        {"moveDownAndModifySelection", &TextViewBase::moveDownAndModifySelection},
        {"moveWordLeftAndModifySelection", &TextViewBase::moveWordLeftAndModifySelection},
        {"moveWordRightAndModifySelection", &TextViewBase::moveWordRightAndModifySelection},
        {"moveWordForwardAndModifySelection", &TextViewBase::moveWordRightAndModifySelection},
        {"moveWordBackwardAndModifySelection", &TextViewBase::moveWordLeftAndModifySelection},
        {"moveToBeginningOfLineAndModifySelection",
         &TextViewBase::moveToBeginningOfLineAndModifySelection},
        {"moveToEndOfLineAndModifySelection", &TextViewBase::moveToEndOfLineAndModifySelection},
        {"moveToLeftEndOfLineAndModifySelection",
         &TextViewBase::moveToBeginningOfLineAndModifySelection},
        {"moveToRightEndOfLineAndModifySelection",
         &TextViewBase::moveToEndOfLineAndModifySelection},
        {"moveToBeginningOfParagraphAndModifySelection",
         &TextViewBase::moveToBeginningOfParagraphAndModifySelection},
        {"moveToEndOfParagraphAndModifySelection",
         &TextViewBase::moveToEndOfParagraphAndModifySelection},
        {"moveToBeginningOfDocumentAndModifySelection",
         &TextViewBase::moveToBeginningOfDocumentAndModifySelection},
        {"moveToEndOfDocumentAndModifySelection",
         &TextViewBase::moveToEndOfDocumentAndModifySelection},
        {"pageUpAndModifySelection", &TextViewBase::pageUpAndModifySelection},
        {"pageDownAndModifySelection", &TextViewBase::pageDownAndModifySelection},
        {"selectAll", &TextViewBase::selectAll},
        {"selectLine", &TextViewBase::selectLine},
        {"selectParagraph", &TextViewBase::selectParagraph},
        {"selectWord", &TextViewBase::selectWord},
        {"deleteBackward", &TextViewBase::deleteBackward},
        {"deleteForward", &TextViewBase::deleteForward},
        {"deleteBackwardByDecomposingPreviousCharacter", &TextViewBase::deleteBackward},
        {"deleteWordBackward", &TextViewBase::deleteWordBackward},
        {"deleteWordForward", &TextViewBase::deleteWordForward},
        {"deleteToBeginningOfLine", &TextViewBase::deleteToBeginningOfLine},
        {"deleteToEndOfLine", &TextViewBase::deleteToEndOfLine},
        {"deleteToBeginningOfParagraph", &TextViewBase::deleteToBeginningOfParagraph},
        {"deleteToEndOfParagraph", &TextViewBase::deleteToEndOfParagraph},
        {"transpose", &TextViewBase::transpose},
        {"yank", &TextViewBase::yank},
        {"insertNewline", &TextViewBase::insertNewline},
        {"insertNewlineIgnoringFieldEditor", &TextViewBase::insertNewline},
        {"insertLineBreak", &TextViewBase::insertLineBreak},
        {"insertParagraphSeparator", &TextViewBase::insertParagraphSeparator},
        {"insertTab", &TextViewBase::insertTab},
        {"insertTabIgnoringFieldEditor", &TextViewBase::insertTab},
        {"insertBacktab", &TextViewBase::insertBacktab},
        {"scrollPageUp", &TextViewBase::scrollPageUp},
        {"scrollPageDown", &TextViewBase::scrollPageDown},
        {"scrollLineUp", &TextViewBase::scrollLineUp},
        {"scrollLineDown", &TextViewBase::scrollLineDown},
        {"scrollToBeginningOfDocument", &TextViewBase::scrollToBeginningOfDocument},
        {"scrollToEndOfDocument", &TextViewBase::scrollToEndOfDocument},
        {"centerSelectionInVisibleArea", &TextViewBase::centerSelectionInVisibleArea},
        {"cut", &TextViewBase::cut},
        {"copy", &TextViewBase::copy},
        {"paste", &TextViewBase::paste},
        {"undo", &TextViewBase::undo},
        {"redo", &TextViewBase::redo},
        {"complete", &TextViewBase::complete},
    };
    for (const auto &[name, command] : table)
        addCommand(QString::fromLatin1(name), command);
    // Empty commands still count as found, so doCommandBySelector returns true for them and its
    // caller treats the request as handled.
    m_commands.insert(QStringLiteral("noop"), [] {});
    m_commands.insert(QStringLiteral("cancelOperation"), [] {});
}

// Runs a command by name and first clears the state that must not outlive a change of activity. An
// unknown name returns false and leaves that state alone. Calling a command method directly skips
// this bookkeeping. The command runs through an iterator into m_commands, so it must not add or
// remove entries there.
bool TextViewBase::doCommandBySelector(const QString &name)
{
    const auto found = m_commands.constFind(name);
    if (found == m_commands.constEnd())
        return false;
    // The prefixes also catch the AndModifySelection forms. Scroll commands do not match, since
    // their names begin with "scroll".
    const bool vertical = name.startsWith(QLatin1String("moveUp")) ||
                          name.startsWith(QLatin1String("moveDown")) ||
                          name.startsWith(QLatin1String("page"));
    // The two deletions are compared in full, so deleteWordBackward and the kill commands do not
    // count as typing and end the current run.
    const bool typing = name == QLatin1String("deleteBackward") ||
                        name == QLatin1String("deleteForward") ||
                        name.startsWith(QLatin1String("insert"));
    // A negative value means that no column is remembered. Keeping it through vertical moves lets
    // the caret pass a short line and return to its old column on a longer one; a move to the side
    // forgets it.
    if (!vertical)
        m_goalX = -1;
    if (!typing)
        m_typing.reset();
    (*found)();
    return true;
}

// Positions -------------------------------------------------------------------------------------

qsizetype TextViewBase::positionOfWordRight(qsizetype position) const
{
    const TextStorage &text = *textStorage();
    const qsizetype length = text.length();
    qsizetype i = position;
    while (i < length && classOf(text.characterAt(i)) == CharacterClass::Separator)
        ++i;
    if (i >= length)
        return length;
    const CharacterClass word = classOf(text.characterAt(i));
    while (i < length && classOf(text.characterAt(i)) == word)
        ++i;
    return i;
}

// Mirror of positionOfWordRight that looks at the character before the position. In "foo  bar", 8
// gives 5 and 5 gives 0. The position must not exceed the text length, because the unit before it
// is read straight away.
qsizetype TextViewBase::positionOfWordLeft(qsizetype position) const
{
    const TextStorage &text = *textStorage();
    qsizetype i = position;
    while (i > 0 && classOf(text.characterAt(i - 1)) == CharacterClass::Separator)
        --i;
    if (i <= 0)
        return 0;
    const CharacterClass word = classOf(text.characterAt(i - 1));
    while (i > 0 && classOf(text.characterAt(i - 1)) == word)
        --i;
    return i;
}

// Passes a character position where a glyph index is asked for, so it relies on the two being
// numbered alike. The range includes a line end character if the line has one; endsWithLineEnd
// tells callers whether to leave it out. A layout manager must be present.
Range TextViewBase::lineRangeAt(qsizetype position) const
{
    return m_layoutManager->lineFragmentForGlyphAtIndex(position).characterRange;
}

// Finds the paragraph through the layout manager's index instead of scanning the text. Without a
// layout manager or storage the result is an empty range at the default location.
Range TextViewBase::paragraphRangeAt(qsizetype position, bool withSeparator) const
{
    if (!m_layoutManager || !textStorage())
        return Range{};
    const ParagraphIndex &index = m_layoutManager->paragraphIndex();
    const ParagraphIndex::Position paragraph = index.paragraphContaining(position);
    Range range{paragraph.start, index.record(paragraph).length};
    // A last paragraph may have no separator, so the final character is checked before it is
    // dropped. A paragraph {10, 4} holding "abc" and a newline becomes {10, 3}; without the
    // newline {10, 3} stays as it is.
    if (!withSeparator && range.length > 0 &&
        isParagraphSeparator(textStorage()->characterAt(range.end() - 1).unicode()))
        --range.length;
    return range;
}

// Gives the target of a vertical move, in container coordinates. Just -1 and 1 mean a line; with
// other values the sign alone counts and the move is one visible height, which is why the page
// commands pass -2 and 2. It is not const because it records the goal column.
qsizetype TextViewBase::positionOnAdjacentLine(qsizetype position, int lines)
{
    const LineFragment fragment = m_layoutManager->lineFragmentForGlyphAtIndex(position);
    // The column is taken from the place where the vertical movement began and is then reused
    // until doCommandBySelector resets it.
    if (m_goalX < 0)
        m_goalX = m_layoutManager->locationForGlyphAtIndex(position).x();
    const qsizetype length = textStorage()->length();
    if (std::abs(lines) == 1) {
        // Ask for the neighbouring line by its characters, not by a height: laying it out may
        // replace an estimated height, which would move a y taken beforehand.
        const Range line = fragment.characterRange;
        // With no line above, the caret goes to the start of the text; likewise the test below
        // sends it to the end when there is no line after it.
        if (lines < 0 && line.location == 0)
            return 0;
        if (lines > 0 && line.end() >= length)
            return length;
        // The last character of the line above or the first of the line below. For a line {20, 20}
        // these are 19 and 40. The tests before this keep the index inside the text.
        const qsizetype neighbour = lines < 0 ? line.location - 1 : line.end();
        const LineFragment next = m_layoutManager->lineFragmentForGlyphAtIndex(neighbour);
        return m_layoutManager->characterIndexForPoint(QPointF(m_goalX, next.rect.center().y()));
    }
    // A page is measured from the edge of the caret's own line. With 400 visible and a line from
    // 1000 to 1020, paging up aims at y 600 and paging down at 1420. A y above the text gives
    // position 0, and one at or past the used height gives the text length.
    const qreal step = m_geometry.visibleContainerRect().height();
    const qreal y = lines < 0 ? fragment.rect.top() - step : fragment.rect.bottom() + step;
    if (y < 0)
        return 0;
    if (y >= m_layoutManager->usedRectForTextContainer().height())
        return length;
    return m_layoutManager->characterIndexForPoint(QPointF(m_goalX, y));
}

// Moving -------------------------------------------------------------------------------------

void TextViewBase::moveSelection(const Mover &to, bool extend)
{
    if (!textStorage())
        return;
    QVector<Range> ranges;
    QVector<qsizetype> anchors;
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        const Range range = m_selection[i];
        // m_anchors runs parallel to m_selection. A range with no entry is taken as anchored at
        // its start.
        const qsizetype anchor = i < m_anchors.size() ? m_anchors[i] : range.location;
        // The head is the end that is not the anchor: for {5, 3}, anchor 5 gives head 8 and anchor
        // 8 gives head 5. For a caret both ends are the same position.
        const qsizetype head = anchor == range.location ? range.end() : range.location;
        const qsizetype moved = std::clamp<qsizetype>(to(head), 0, textStorage()->length());
        if (extend) {
            ranges.append(Range{std::min(anchor, moved), std::abs(moved - anchor)});
            anchors.append(anchor);
        } else {
            ranges.append(Range{moved, 0});
            anchors.append(moved);
        }
    }
    m_inCommand = true;
    setSelectedRanges(ranges);
    m_inCommand = false;
    // Stored after the selection is set, because only then is it known how many ranges m_selection
    // holds. If the count differs from what was asked for, the anchors computed here no longer
    // pair up with the ranges and are not used.
    if (ranges.size() == anchors.size() && m_selection.size() == anchors.size())
        m_anchors = anchors;
    const Range first = m_selection.first();
    // Scrolls to the moving end of the first range, not its start, so that extending a long
    // selection keeps the end being moved in view.
    const qsizetype shown = m_anchors.first() == first.location ? first.end() : first.location;
    scrollRangeToVisible(Range{shown, 0});
}

namespace {
// These read single characters of the storage: asking for its whole string would close the
// storage's gap and move the text after it at every key.
qsizetype previousCharacter(const TextStorage &text, qsizetype position)
{
    if (position <= 0)
        return 0;
    if (position >= 2 && text.characterAt(position - 1).isLowSurrogate() &&
        text.characterAt(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

// Counterpart of previousCharacter: from 4 a pair at 4 and 5 is passed to 6. At the end it returns
// the text length, so a caller that subtracts its own position gets 0 and finds nothing to delete.
qsizetype nextCharacter(const TextStorage &text, qsizetype position)
{
    if (position >= text.length())
        return text.length();
    if (position + 1 < text.length() && text.characterAt(position).isHighSurrogate() &&
        text.characterAt(position + 1).isLowSurrogate())
        return position + 2;
    return position + 1;
}
} // namespace

void TextViewBase::moveLeft()
{
    // A selection collapses to its start; a caret moves one character.
    const bool collapse = std::any_of(m_selection.begin(), m_selection.end(),
                                      [](const Range &r) { return !r.isEmpty(); });
    // One non-empty range is enough to make the whole command a collapse. Carets beside it then
    // stay where they are instead of stepping, and moveSelection is not involved.
    if (collapse) {
        QVector<Range> carets;
        for (const Range &range : m_selection)
            carets.append(Range{range.location, 0});
        setSelectedRanges(carets);
        return;
    }
    moveSelection([this](qsizetype p) { return previousCharacter(*textStorage(), p); }, false);
}

// Like moveLeft, but a selection collapses to its end: {5, 3} becomes a caret at 8, not at 9.
void TextViewBase::moveRight()
{
    const bool collapse = std::any_of(m_selection.begin(), m_selection.end(),
                                      [](const Range &r) { return !r.isEmpty(); });
    if (collapse) {
        QVector<Range> carets;
        for (const Range &range : m_selection)
            carets.append(Range{range.end(), 0});
        setSelectedRanges(carets);
        return;
    }
    moveSelection([this](qsizetype p) { return nextCharacter(*textStorage(), p); }, false);
}

// On the first line the caret goes to the start of the text.
void TextViewBase::moveUp()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, -1); }, false);
}

// On the last line the caret goes to the end of the text.
void TextViewBase::moveDown()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, 1); }, false);
}

void TextViewBase::moveWordLeft()
{
    moveSelection([this](qsizetype p) { return positionOfWordLeft(p); }, false);
}

void TextViewBase::moveWordRight()
{
    moveSelection([this](qsizetype p) { return positionOfWordRight(p); }, false);
}

namespace {
// Tells a line closed by a character from one that was merely wrapped. U+2028 is tested separately
// because it ends a line without ending the paragraph. An empty line range is refused first, as it
// has no last character to read.
bool endsWithLineEnd(const TextStorage &text, Range line)
{
    if (line.isEmpty())
        return false;
    const char16_t last = text.characterAt(line.end() - 1).unicode();
    return isParagraphSeparator(last) || last == 0x2028;
}
} // namespace

void TextViewBase::moveToBeginningOfLine()
{
    moveSelection([this](qsizetype p) { return lineRangeAt(p).location; }, false);
}

// Stops before a line end character, since the position after it belongs to the next line. A line
// {10, 6} that closes with a newline gives 15; a wrapped line with the same range has nothing to
// leave out and gives 16.
void TextViewBase::moveToEndOfLine()
{
    moveSelection(
        [this](qsizetype p) {
            const Range line = lineRangeAt(p);
            return endsWithLineEnd(*textStorage(), line) ? line.end() - 1 : line.end();
        },
        false);
}

void TextViewBase::moveToBeginningOfParagraph()
{
    moveSelection([this](qsizetype p) { return paragraphRangeAt(p).location; }, false);
}

// Asks for the paragraph without its separator; with it, the end would be the start of the next
// paragraph.
void TextViewBase::moveToEndOfParagraph()
{
    moveSelection([this](qsizetype p) { return paragraphRangeAt(p, false).end(); }, false);
}

void TextViewBase::moveToBeginningOfDocument()
{
    moveSelection([](qsizetype) { return qsizetype(0); }, false);
}

void TextViewBase::moveToEndOfDocument()
{
    moveSelection([this](qsizetype) { return textStorage()->length(); }, false);
}

// The -2 is not a count of lines: a magnitude other than 1 selects the page branch of
// positionOnAdjacentLine.
void TextViewBase::pageUp()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, -2); }, false);
}

void TextViewBase::pageDown()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, 2); }, false);
}

// Unlike moveLeft it does not collapse a selection first. With extend set, the head moves one
// character and the anchor stays, so the selection grows or shrinks according to the side the
// anchor is on.
void TextViewBase::moveLeftAndModifySelection()
{
    moveSelection([this](qsizetype p) { return previousCharacter(*textStorage(), p); }, true);
}

void TextViewBase::moveRightAndModifySelection()
{
    moveSelection([this](qsizetype p) { return nextCharacter(*textStorage(), p); }, true);
}

void TextViewBase::moveUpAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, -1); }, true);
}

void TextViewBase::moveDownAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, 1); }, true);
}

void TextViewBase::moveWordLeftAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOfWordLeft(p); }, true);
}

void TextViewBase::moveWordRightAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOfWordRight(p); }, true);
}

void TextViewBase::moveToBeginningOfLineAndModifySelection()
{
    moveSelection([this](qsizetype p) { return lineRangeAt(p).location; }, true);
}

// Uses the same stopping point as moveToEndOfLine, so the line end character is not taken into the
// selection.
void TextViewBase::moveToEndOfLineAndModifySelection()
{
    moveSelection(
        [this](qsizetype p) {
            const Range line = lineRangeAt(p);
            return endsWithLineEnd(*textStorage(), line) ? line.end() - 1 : line.end();
        },
        true);
}

void TextViewBase::moveToBeginningOfParagraphAndModifySelection()
{
    moveSelection([this](qsizetype p) { return paragraphRangeAt(p).location; }, true);
}

// Leaves the paragraph separator out of the selection, as moveToEndOfParagraph does for the caret.
void TextViewBase::moveToEndOfParagraphAndModifySelection()
{
    moveSelection([this](qsizetype p) { return paragraphRangeAt(p, false).end(); }, true);
}

void TextViewBase::moveToBeginningOfDocumentAndModifySelection()
{
    moveSelection([](qsizetype) { return qsizetype(0); }, true);
}

void TextViewBase::moveToEndOfDocumentAndModifySelection()
{
    moveSelection([this](qsizetype) { return textStorage()->length(); }, true);
}

// Shares the goal column with the plain vertical moves, so switching between moving and extending
// keeps the column.
void TextViewBase::pageUpAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, -2); }, true);
}

void TextViewBase::pageDownAndModifySelection()
{
    moveSelection([this](qsizetype p) { return positionOnAdjacentLine(p, 2); }, true);
}

// Selecting ------------------------------------------------------------------------------------

void TextViewBase::selectAll()
{
    if (textStorage())
        setSelectedRanges({Range{0, textStorage()->length()}});
}

// Replaces the selection with one line, its line end character included, found from the start of
// the current selection.
void TextViewBase::selectLine()
{
    if (textStorage())
        setSelectedRanges({lineRangeAt(selectedRange().location)});
}

void TextViewBase::selectParagraph()
{
    if (textStorage())
        setSelectedRanges({paragraphRangeAt(selectedRange().location)});
}

// Prefers the word that the position is in or in front of, then the word that ends there, then the
// single separator. In "foo bar", 4 selects {4, 3} and 3 selects {0, 3}. At the end of a text that
// closes with a separator, or in an empty one, the result is a caret.
void TextViewBase::selectWord()
{
    if (!textStorage())
        return;
    const TextStorage &text = *textStorage();
    const qsizetype at = selectedRange().location;
    if (at < text.length() && classOf(text.characterAt(at)) != CharacterClass::Separator) {
        // Starts one character further on so that the leftward scan sees the character at the
        // position itself. From 4 in "foo bar" the scan would otherwise skip the space and return
        // 0, the start of the wrong word.
        const qsizetype start = positionOfWordLeft(nextCharacter(text, at));
        setSelectedRanges({Range{start, positionOfWordRight(start) - start}});
    } else if (at > 0 && classOf(text.characterAt(at - 1)) != CharacterClass::Separator) {
        const qsizetype start = positionOfWordLeft(at);
        setSelectedRanges({Range{start, at - start}});
    } else {
        setSelectedRanges({Range{at, at < text.length() ? nextCharacter(text, at) - at : 0}});
    }
}

// Deleting -------------------------------------------------------------------------------------

void TextViewBase::deleteSelection(const std::function<Range(qsizetype position)> &extent,
                                   bool toKillBuffer)
{
    if (!textStorage())
        return;
    QVector<Range> ranges;
    for (const Range &range : m_selection) {
        const Range target = range.isEmpty() ? extent(range.location) : smartDeletion(range);
        if (!target.isEmpty())
            ranges.append(target);
    }
    // Extents computed for separate carets can meet or overlap, so they are put in order before
    // the text is read and replaced.
    ranges = normalized(ranges);
    ranges.removeIf([](const Range &r) { return r.isEmpty(); });
    // Returning here leaves the kill buffer as it was, so a kill with nothing to remove does not
    // lose the earlier text.
    if (ranges.isEmpty())
        return;
    // Has to read the text before it is replaced. Pieces from several ranges are joined with
    // nothing between them, and each kill replaces the buffer instead of adding to it.
    if (toKillBuffer) {
        QString killed;
        for (const Range &range : ranges)
            killed += textStorage()->mid(range.location, range.length);
        m_killBuffer = killed;
    }
    const QVector<Range> before = m_selection;
    // The ranges being removed become the selection, so selection, anchors and the list of
    // replacements have the same count. One empty string per range makes each replacement a
    // deletion.
    m_selection = ranges;
    m_anchors.resize(ranges.size());
    applyReplacements(ranges, QVector<QString>(ranges.size()), !toKillBuffer);
    Q_UNUSED(before);
    scrollRangeToVisible(selectedRange());
}

// At position 0 the range is empty and deleteSelection drops it. A surrogate pair is removed
// whole.
void TextViewBase::deleteBackward()
{
    deleteSelection([this](qsizetype p) {
        const qsizetype start = previousCharacter(*textStorage(), p);
        return Range{start, p - start};
    });
}

void TextViewBase::deleteForward()
{
    deleteSelection([this](qsizetype p) { return Range{p, nextCharacter(*textStorage(), p) - p}; });
}

// Takes the separators between the caret and the word as well: in "foo bar  " with the caret at 9
// the range is {4, 5}.
void TextViewBase::deleteWordBackward()
{
    deleteSelection([this](qsizetype p) {
        const qsizetype start = positionOfWordLeft(p);
        return Range{start, p - start};
    });
}

// Removes the separators before the word along with it: from 3 in "foo bar" the range is {3, 4}.
void TextViewBase::deleteWordForward()
{
    deleteSelection([this](qsizetype p) { return Range{p, positionOfWordRight(p) - p}; });
}

// Saves the text for yank. At the start of a line there is nothing to remove, and the kill buffer
// stays unchanged.
void TextViewBase::deleteToBeginningOfLine()
{
    deleteSelection(
        [this](qsizetype p) {
            const qsizetype start = lineRangeAt(p).location;
            return Range{start, p - start};
        },
        true);
}

void TextViewBase::deleteToEndOfLine()
{
    // At the end of a line the line end itself goes, so repeated use joins lines.
    deleteSelection(
        [this](qsizetype p) {
            const Range line = lineRangeAt(p);
            qsizetype end = endsWithLineEnd(*textStorage(), line) ? line.end() - 1 : line.end();
            // In a line {10, 6} that closes with a newline, a caret at 12 removes {12, 3}; a caret
            // at 15 is already at the end and removes {15, 1}. At the end of the text
            // nextCharacter returns the same position, so nothing is removed.
            if (end == p)
                end = nextCharacter(*textStorage(), p);
            return Range{p, end - p};
        },
        true);
}

void TextViewBase::deleteToBeginningOfParagraph()
{
    deleteSelection(
        [this](qsizetype p) {
            const qsizetype start = paragraphRangeAt(p).location;
            return Range{start, p - start};
        },
        true);
}

// Works like deleteToEndOfLine but ignores wrapping, so it can remove several displayed lines. At
// the end of the paragraph it takes the separator, which joins the next paragraph on.
void TextViewBase::deleteToEndOfParagraph()
{
    deleteSelection(
        [this](qsizetype p) {
            qsizetype end = paragraphRangeAt(p, false).end();
            if (end == p)
                end = nextCharacter(*textStorage(), p);
            return Range{p, end - p};
        },
        true);
}

// Inserting ----------------------------------------------------------------------------------

void TextViewBase::transpose()
{
    if (!textStorage() || m_selection.size() != 1 || !selectedRange().isEmpty())
        return;
    const TextStorage &text = *textStorage();
    qsizetype at = selectedRange().location;
    const Range paragraph = paragraphRangeAt(at, false);
    if (at >= paragraph.end())
        at = previousCharacter(text, at); // at a line end: swap the two before it
    const qsizetype before = previousCharacter(text, at);
    const qsizetype after = nextCharacter(text, at);
    // Both characters must exist and lie in the same paragraph. At a paragraph's start, or in one
    // of fewer than two characters, the swap would otherwise pull in a separator or have nothing
    // to exchange.
    if (before < paragraph.location || at == before || after == at || after > paragraph.end())
        return;
    // Built before the replacement, while the old positions still hold. The two pieces may differ
    // in length if one is a surrogate pair, but their sum does not change, so the position after
    // them remains valid for the caret.
    const QString swapped = text.mid(at, after - at) + text.mid(before, at - before);
    replaceCharacters(Range{before, after - before}, swapped);
    setSelectedRange(Range{after, 0});
}

// Puts the whole kill buffer at each range, replacing what is selected there. The typing run is
// closed first so that the insertion does not join it.
void TextViewBase::yank()
{
    if (!m_killBuffer.isEmpty()) {
        m_typing.reset();
        applyReplacements(m_selection, QVector<QString>(m_selection.size(), m_killBuffer), false);
    }
}

void TextViewBase::insertNewline()
{
    insertText(QStringLiteral("\n"));
}

// U+2028 starts a new line inside the same paragraph, whereas insertNewline starts a new
// paragraph.
void TextViewBase::insertLineBreak()
{
    insertText(QString(QChar(0x2028)));
}

void TextViewBase::insertParagraphSeparator()
{
    insertText(QStringLiteral("\n"));
}

void TextViewBase::insertTab()
{
    insertText(QStringLiteral("\t"));
}

// Has no effect on the text, but being registered it counts as a handled command, so keyPressEvent
// accepts the key.
void TextViewBase::insertBacktab() {}

// Scrolling ------------------------------------------------------------------------------------

void TextViewBase::scrollPageUp()
{
    const QRectF visible = visibleContainerRect();
    scrollToContainerPoint(QPointF(visible.left(), visible.top() - visible.height()));
}

// The old bottom edge becomes the new top, so consecutive pages neither overlap nor leave a gap.
void TextViewBase::scrollPageDown()
{
    const QRectF visible = visibleContainerRect();
    scrollToContainerPoint(QPointF(visible.left(), visible.bottom()));
}

void TextViewBase::scrollLineUp()
{
    const QRectF visible = visibleContainerRect();
    // Without a layout manager there is no line height to ask for, so a fixed step of 16 is used.
    const qreal line = m_layoutManager ? m_layoutManager->defaultLineHeight() : 16;
    scrollToContainerPoint(QPointF(visible.left(), visible.top() - line));
}

void TextViewBase::scrollLineDown()
{
    const QRectF visible = visibleContainerRect();
    const qreal line = m_layoutManager ? m_layoutManager->defaultLineHeight() : 16;
    scrollToContainerPoint(QPointF(visible.left(), visible.top() + line));
}

void TextViewBase::scrollToBeginningOfDocument()
{
    scrollToContainerPoint(QPointF(0, 0));
}

void TextViewBase::scrollToEndOfDocument()
{
    if (!m_layoutManager)
        return;
    const qreal bottom = m_layoutManager->usedRectForTextContainer().height();
    scrollToContainerPoint(QPointF(0, bottom));
    // What is now visible is laid out, which replaces estimates above it: look again.
    m_layoutManager->ensureLayoutForBoundingRect(visibleContainerRect());
    // The height is asked for a second time because the layout just made may have changed it; the
    // value in bottom can be out of date by now.
    scrollToContainerPoint(QPointF(0, m_layoutManager->usedRectForTextContainer().height()));
    keepPlaceShown(textStorage()->length());
}

void TextViewBase::centerSelectionInVisibleArea()
{
    if (!m_layoutManager)
        return;
    const QRectF caret = insertionPointRect(selectedRange().location);
    const QRectF visible = visibleContainerRect();
    // Puts the caret's middle half a view below the top: a caret centred at 1000 in a view 400
    // high gives a top of 800. It follows the start of the selection, not its middle.
    scrollToContainerPoint(QPointF(visible.left(), caret.center().y() - visible.height() / 2));
}

// Clipboard and undo ---------------------------------------------------------------------------

QString TextViewBase::selectedText() const
{
    QStringList pieces;
    for (const Range &range : m_selection) {
        if (!range.isEmpty())
            pieces.append(textStorage()->mid(range.location, range.length));
    }
    return pieces.join(QLatin1Char('\n'));
}

// With nothing selected the clipboard keeps its contents.
void TextViewBase::copy()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// Copies first, as the text is gone after the deletion. The extent returns an empty range, so
// carets delete nothing, and the text goes to the clipboard but not to the kill buffer.
void TextViewBase::cut()
{
    copy();
    deleteSelection([](qsizetype p) { return Range{p, 0}; }, false);
    // The deletion goes through the same path and flag as Backspace, so the typing run is closed
    // afterwards to keep later typing apart from the cut.
    m_typing.reset();
}

void TextViewBase::paste()
{
    insertPastedText(QGuiApplication::clipboard()->text());
}

// A paste is an undo step of its own, also amid typing that has not yet let the loop turn.
void TextViewBase::insertPastedText(const QString &text)
{
    if (text.isEmpty() || !textStorage())
        return;
    m_typing.reset();
    beginUserEvent();
    // A single range gets the text adjusted by smartInsertion. With several ranges each one
    // receives the text unchanged.
    if (m_selection.size() == 1) {
        applyReplacements(m_selection, {smartInsertion(text)}, false);
        scrollRangeToVisible(selectedRange());
        return;
    }
    applyReplacements(m_selection, QVector<QString>(m_selection.size(), text), false);
    scrollRangeToVisible(selectedRange());
}

void TextViewBase::pastePrimarySelectionAt(QPointF viewportPoint)
{
    if (!textStorage() || !PrimarySelection::isAvailable())
        return;
    // Read and checked before the selection changes, so that an empty text or a view that cannot
    // be edited leaves the caret where it was.
    const QString text = PrimarySelection::text();
    if (text.isEmpty() || !m_editable)
        return;
    // The text goes in at the clicked point, so the former selection is dropped rather than
    // replaced.
    setSelectedRanges({Range{characterIndexForViewportPoint(viewportPoint), 0}});
    insertPastedText(text);
}

// The primary selection follows what is selected once the loop turns, so a burst of
// selection changes (a drag, a held Shift+arrow) copies the text once.
void TextViewBase::schedulePrimarySelectionUpdate()
{
    if (m_primaryUpdatePending || !PrimarySelection::isAvailable())
        return;
    m_primaryUpdatePending = true;
    // Queued on this object, so Qt discards the call if the view is destroyed before it runs. The
    // text is read when the call runs and is therefore that of the latest selection.
    QMetaObject::invokeMethod(this, &TextViewBase::updatePrimarySelection, Qt::QueuedConnection);
}

void TextViewBase::updatePrimarySelection()
{
    // Cleared before anything else so that a later selection change can queue a new update. If it
    // stayed set, schedulePrimarySelectionUpdate would return early from then on.
    m_primaryUpdatePending = false;
    const QString text = selectedText();
    // Collapsing to a caret does not clear the primary selection, so the text selected last can
    // still be pasted.
    if (!text.isEmpty())
        PrimarySelection::setText(text);
}

// Closes the typing run here too, since undo can be called without passing through
// doCommandBySelector. Typing after it then starts a new run.
void TextViewBase::undo()
{
    m_typing.reset();
    if (m_undoManager)
        m_undoManager->undo();
}

void TextViewBase::redo()
{
    m_typing.reset();
    if (m_undoManager)
        m_undoManager->redo();
}

// Keys -----------------------------------------------------------------------------------------

QString TextViewBase::commandForKeyEvent(const QKeyEvent *event) const
{
    // Other flags, such as the one Qt sets for keypad keys, are masked out. Otherwise the exact
    // comparisons for Tab and Meta below would fail because of them.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const QString extend = shift ? QStringLiteral("AndModifySelection") : QString();
    switch (event->key()) {
    case Qt::Key_Left:
        return (control ? QStringLiteral("moveWordLeft") : QStringLiteral("moveLeft")) + extend;
    case Qt::Key_Right:
        return (control ? QStringLiteral("moveWordRight") : QStringLiteral("moveRight")) + extend;
    case Qt::Key_Up:
        return (control ? QStringLiteral("moveToBeginningOfParagraph") : QStringLiteral("moveUp")) +
               extend;
    case Qt::Key_Down:
        return (control ? QStringLiteral("moveToEndOfParagraph") : QStringLiteral("moveDown")) +
               extend;
    case Qt::Key_Home:
        return (control ? QStringLiteral("moveToBeginningOfDocument")
                        : QStringLiteral("moveToBeginningOfLine")) +
               extend;
    case Qt::Key_End:
        return (control ? QStringLiteral("moveToEndOfDocument")
                        : QStringLiteral("moveToEndOfLine")) +
               extend;
    case Qt::Key_PageUp:
        return QStringLiteral("pageUp") + extend;
    case Qt::Key_PageDown:
        return QStringLiteral("pageDown") + extend;
    case Qt::Key_Backspace:
        return control ? QStringLiteral("deleteWordBackward") : QStringLiteral("deleteBackward");
    case Qt::Key_Delete:
        return control ? QStringLiteral("deleteWordForward") : QStringLiteral("deleteForward");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("insertNewline");
    case Qt::Key_Tab:
        // Tab with a modifier has no command here; Qt normally reports Shift+Tab as Key_Backtab,
        // which has its own case.
        return modifiers == Qt::NoModifier ? QStringLiteral("insertTab") : QString();
    case Qt::Key_Backtab:
        return QStringLiteral("insertBacktab");
    default:
        break;
    }
    // Leaves the key choice to Qt, which knows the platform's bindings and may accept more than
    // one for an action. Keys with a case of their own in the switch have returned by now, so
    // these tests do not see them.
    if (event->matches(QKeySequence::SelectAll))
        return QStringLiteral("selectAll");
    if (event->matches(QKeySequence::Copy))
        return QStringLiteral("copy");
    if (event->matches(QKeySequence::Cut))
        return QStringLiteral("cut");
    if (event->matches(QKeySequence::Paste))
        return QStringLiteral("paste");
    if (event->matches(QKeySequence::Undo))
        return QStringLiteral("undo");
    if (event->matches(QKeySequence::Redo))
        return QStringLiteral("redo");
    if (modifiers == Qt::MetaModifier) { // the Control key of the original keyboard conventions
        switch (event->key()) {
        case Qt::Key_A:
            return QStringLiteral("moveToBeginningOfParagraph");
        case Qt::Key_E:
            return QStringLiteral("moveToEndOfParagraph");
        case Qt::Key_F:
            return QStringLiteral("moveForward");
        case Qt::Key_B:
            return QStringLiteral("moveBackward");
        case Qt::Key_N:
            return QStringLiteral("moveDown");
        case Qt::Key_P:
            return QStringLiteral("moveUp");
        case Qt::Key_D:
            return QStringLiteral("deleteForward");
        case Qt::Key_H:
            return QStringLiteral("deleteBackward");
        case Qt::Key_K:
            return QStringLiteral("deleteToEndOfParagraph");
        case Qt::Key_Y:
            return QStringLiteral("yank");
        case Qt::Key_T:
            return QStringLiteral("transpose");
        case Qt::Key_O:
            return QStringLiteral("insertNewline");
        default:
            break;
        }
    }
    return QString();
}

// Decides whether a key goes to the text before a shortcut can claim it. A plain letter, an arrow
// or Meta+K does. Control+C does not, although it has a command: a shortcut gets the first chance,
// and if none takes it the key arrives as an ordinary press and is handled then.
bool TextViewBase::takesKeyBeforeShortcuts(const QKeyEvent *key) const
{
    // Alt with a letter is left to the menu bar's mnemonics, as on the rest of the desktop.
    const bool plainText = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & typingExcludedModifiers);
    return plainText ||
           (!commandForKeyEvent(key).isEmpty() && !(key->modifiers() & Qt::ControlModifier));
}

bool TextViewBase::event(QEvent *event)
{
    // Key presses and input method events both mark the start of a user event, before any edit
    // they cause.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        beginUserEvent();
    if (event->type() == QEvent::KeyPress) {
        // True while the key press is being dispatched and restored on each return path, including
        // the early one for Tab.
        const QScopedValueRollback<bool> typing(m_typingKey, true);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key); // keep Tab for the text, not for focus changes
            return true;
        }
        return QAbstractScrollArea::event(event);
    }
    if (event->type() == QEvent::ShortcutOverride &&
        takesKeyBeforeShortcuts(static_cast<QKeyEvent *>(event))) {
        // Accepting the override tells Qt to deliver the key as a normal press instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// Tries a command first and text second, and passes on what neither wants. If the name is not
// registered, the key can still be typed as text.
void TextViewBase::keyPressEvent(QKeyEvent *event)
{
    if (!textStorage()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const QString command = commandForKeyEvent(event);
    if (!command.isEmpty() && doCommandBySelector(command)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & typingExcludedModifiers)) {
        // A view that cannot be edited still accepts a printable key, so the press has no effect
        // and does not travel on to a parent widget.
        if (m_editable)
            insertText(text);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace platform
