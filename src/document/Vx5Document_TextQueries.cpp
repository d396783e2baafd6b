// Questions about a document's text and its views, selection and jumps, and the statistics of
// the document drawer.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "fileio/TextHelpers.h"
#include "pageview/PageLineTables.h"
#include "pageview/PageStrip.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <algorithm>

namespace {
// Maps between characters, lines, paragraphs, pages and attribute runs, and moves the selection.
// When the document has a page strip, its line tables answer most line and page questions;
// otherwise the first pane's view or the split view does. Selection changes mostly go to the
// focused view, with ranges clamped to the text first. Without a view, the queries return a
// neutral value such as 0 or an empty range.
platform::Range clampedInto(platform::Range range, qsizetype length)
{
    // The location is clamped first, then the length to what is left after it. In a text of 10
    // characters, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length);
    return {location, std::clamp<qsizetype>(range.length, 0, length - location)};
}

bool isParagraphSeparator(QChar c)
{
    // U+2029 is the Unicode paragraph separator. A CR LF pair is two matches here, so callers have
    // to join it themselves.
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}
} // namespace

void Vx5Document::jumpToCharRange(platform::Range range, QPointF scrollPosition, bool findIndicator)
{
    if (m_textStorage->length() == 0 || !m_splitView)
        return;
    // This overload asks the focused view and passes on a scroll position; the one without a
    // position asks the first view.
    if (Vx5TextView *view = m_splitView->focusTextView())
        view->setSelectionChangeRequest({clampedInto(range, m_textStorage->length())},
                                        scrollPosition, findIndicator);
}

QPointF Vx5Document::currentScrollPosition() const
{
    Vx5TextView *view = m_splitView ? m_splitView->focusTextView() : nullptr;
    // With no view the result is the origin, which looks the same as a view scrolled to its top
    // left.
    return view ? view->visibleContainerRect().topLeft() : QPointF();
}

// --- text views

Vx5TextView *Vx5Document::focusTextView() const
{
    return m_splitView ? m_splitView->focusTextView() : nullptr;
}

Vx5TextView *Vx5Document::prevTextView()
{
    if (!m_splitView)
        return nullptr;
    auto *remembered = qobject_cast<Vx5TextView *>(m_prevTextView.data());
    // The remembered view counts only while it still belongs to this split view. Otherwise the
    // first view takes its place and is remembered for the next call.
    if (remembered && m_splitView->isMyTextView(remembered))
        return remembered;
    m_prevTextView = m_splitView->firstTextView();
    return m_splitView->firstTextView();
}

void Vx5Document::setPrevTextView(Vx5TextView *view)
{
    m_prevTextView = view;
}

// --- selection

std::optional<QVector<platform::Range>> Vx5Document::selectedRanges() const
{
    platform::TextViewBase *view = firstTextView();
    // No value means there is no view to ask, which differs from a view's own list of ranges.
    if (!view)
        return std::nullopt;
    return view->selectedRanges();
}

Vx5TextView *Vx5Document::setSelectedRange(platform::Range range, bool scroll, bool toFront)
{
    Vx5TextView *view = focusTextView();
    // The selection is left alone while the storage is being edited. The view is still returned,
    // so a non-null result does not prove that the selection moved.
    if (!view || m_textStorage->isEditing())
        return view;
    const platform::Range clamped = clampedInto(range, m_textStorage->length());
    view->setSelectedRange(clamped);
    if (scroll) {
        // toFront has an effect only together with scroll.
        if (toFront)
            makeFirstResponder();
        view->scrollRangeToVisible(clamped);
    }
    return view;
}

void Vx5Document::jumpToCharRange(platform::Range range, bool findIndicator)
{
    if (!m_splitView)
        return;
    if (Vx5TextView *view = m_splitView->firstTextView())
        view->setSelectionChangeRequest(
            {clampedInto(range, m_textStorage->length())},
            QPointF(Vx5TextView::noScrollPosition, Vx5TextView::noScrollPosition), findIndicator);
}

void Vx5Document::previousSelection(QAction *)
{
    // Scroll position and selection are read before the jump and stored after it. The command
    // therefore swaps the current and previous selections, and a second call goes back.
    const QPointF scroll = currentScrollPosition();
    const platform::Range selection = selectedRange();
    setSelectedRange(m_previousSelection, true);
    showFindIndicatorForRange(selectedRange());
    m_previousScrollPosition = scroll;
    m_previousSelection = selection;
}

// --- lines, paragraphs, pages and runs

quint32 Vx5Document::lineIndexOfCharacter(qsizetype index) const
{
    if (m_pageStrip)
        return m_pageStrip->lineTables()->lineIndexOfCharacter(index);
    Vx5TextView *view = firstPaneTextView();
    // 0 is also the answer when there is no view or it has no line tables, so it does not prove
    // that the character was found.
    return view && view->lineTables() ? view->lineTables()->lineIndexOfCharacter(index) : 0;
}

quint32 Vx5Document::paraIndexOfCharacter(qsizetype index) const
{
    if (m_pageStrip)
        return m_pageStrip->lineTables()->paraIndexOfCharacter(index);
    Vx5TextView *view = firstPaneTextView();
    return view && view->lineTables() ? view->lineTables()->paraIndexOfCharacter(index) : 0;
}

void Vx5Document::lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph,
                                                        qsizetype index) const
{
    // The page strip fills both results in one lookup; otherwise each index is looked up by its
    // own method. Both pointers must be valid.
    if (m_pageStrip)
        return m_pageStrip->lineTables()->lineIndexAndParaIndexOfCharacterIndex(line, paragraph,
                                                                                index);
    *line = lineIndexOfCharacter(index);
    *paragraph = paraIndexOfCharacter(index);
}

platform::Range Vx5Document::lineRangeAtLineIndex(quint32 line) const
{
    if (m_pageStrip)
        return m_pageStrip->lineTables()->lineRangeAtLineIndex(line);
    return m_splitView ? m_splitView->lineRangeAtLineIndex(line) : platform::Range{};
}

platform::Range Vx5Document::lineRangeAtCharIndex(qsizetype index) const
{
    if (m_pageStrip)
        return m_pageStrip->lineTables()->lineRangeAtCharIndex(index);
    return m_splitView ? m_splitView->lineRangeAtCharIndex(index) : platform::Range{};
}

platform::Range Vx5Document::lineRangeForRange(platform::Range range) const
{
    Vx5TextView *view = firstPaneTextView();
    const qsizetype length = m_textStorage->length();
    // With no layout or no text there is no line fragment to ask for, so the result is an empty
    // range at the clamped location.
    if (!view || !view->layoutManager() || length == 0)
        return platform::Range{std::clamp<qsizetype>(range.location, 0, length), 0};
    platform::LayoutManager *layout = view->layoutManager();
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length - 1);
    // The end of a range is exclusive, so its last character is end - 1. In a text of 10, {4, 3}
    // gives start 4 and last 6; an empty range at 10 gives 9 for both, the last character's line.
    const qsizetype last =
        std::clamp<qsizetype>(range.length > 0 ? range.end() - 1 : start, start, length - 1);
    const platform::Range first = layout->lineFragmentForGlyphAtIndex(start).characterRange;
    const platform::Range final = layout->lineFragmentForGlyphAtIndex(last).characterRange;
    // Runs from the start of the first line to the end of the last, so the result covers whole
    // laid-out lines, not paragraphs.
    return platform::Range{first.location, std::max(final.end(), first.end()) - first.location};
}

platform::Range Vx5Document::paragraphRangeAtParaIndex(qsizetype paragraph) const
{
    // The leading :: picks the free function; without it the name would resolve to this method.
    return ::paragraphRangeAtParaIndex(m_textStorage->string(), paragraph);
}

platform::Range Vx5Document::paragraphRangeAtCharIndex(qsizetype index) const
{
    const qsizetype length = m_textStorage->length();
    // An index at or past the end gives an empty range at the end, not the last paragraph.
    if (index >= length)
        return platform::Range{length, 0};
    qsizetype start = std::max<qsizetype>(0, index);
    // Walks back until the character before start is a separator or the text begins. For "ab\ncd"
    // and index 2, start goes to 0, end stays at 2 and the separator is added, giving {0, 3}.
    while (start > 0 && !isParagraphSeparator(m_textStorage->characterAt(start - 1)))
        --start;
    qsizetype end = std::max<qsizetype>(0, index);
    while (end < length && !isParagraphSeparator(m_textStorage->characterAt(end)))
        ++end;
    if (end < length) {
        // The range includes its separator, and CR LF counts as one: "a\r\nb" at index 0 gives {0,
        // 3}. The test of end + 1 keeps the lookup inside the text.
        const bool crlf = m_textStorage->characterAt(end) == u'\r' && end + 1 < length &&
                          m_textStorage->characterAt(end + 1) == u'\n';
        end += crlf ? 2 : 1;
    }
    return platform::Range{start, end - start};
}

platform::Range Vx5Document::pageRangeAtPageIndex(qsizetype page) const
{
    if (m_pageStrip)
        return m_pageStrip->lineTables()->pageRangeAtPageIndex(page);
    // Without a page strip the whole text is one page, whatever number is asked for;
    // pageIndexOfCharacter answers 0 to match.
    return platform::Range{0, m_textStorage->length()};
}

quint32 Vx5Document::pageIndexOfCharacter(qsizetype index) const
{
    return m_pageStrip ? quint32(m_pageStrip->lineTables()->pageIndexOfCharacter(index)) : 0;
}

QString Vx5Document::substringWithRange(platform::Range range) const
{
    const platform::Range clamped = clampedInto(range, m_textStorage->length());
    return m_textStorage->mid(clamped.location, clamped.length);
}

platform::Range Vx5Document::characterRangeForAttributeRunIndex(qsizetype run) const
{
    const qsizetype length = m_textStorage->length();
    platform::Range found;
    qsizetype number = 0;
    // Steps from run to run by each effective range, so the cost grows with the run number. With
    // runs of 5 and 3 characters, run 1 gives {5, 3}. A number past the last run gives the last
    // run's range, and empty text gives a default range.
    for (qsizetype at = 0; at < length; ++number) {
        platform::Range effective;
        m_textStorage->attributesAt(at, &effective);
        found = effective;
        // A range that does not reach past the current position also ends the walk, as it would
        // otherwise repeat forever.
        if (number == run || effective.end() <= at)
            break;
        at = effective.end();
    }
    return found;
}

qsizetype Vx5Document::attributeRunIndexOfCharacter(qsizetype index) const
{
    const qsizetype length = m_textStorage->length();
    qsizetype number = 0;
    // The inverse of the walk above. With runs of 5 and 3 characters, index 6 is in run 1, while
    // index 8, past the end, gives 2, the number of runs.
    for (qsizetype at = 0; at < length; ++number) {
        platform::Range effective;
        m_textStorage->attributesAt(at, &effective);
        if (effective.end() <= at)
            break;
        if (index < effective.end())
            return number;
        at = effective.end();
    }
    return number;
}

// --- layout

void Vx5Document::doForegroundLayoutToCharacterIndex(qsizetype index)
{
    Vx5TextView *view = firstPaneTextView();
    const qsizetype length = m_textStorage->length();
    // Index 0 asks for no layout at all, and a missing view or empty text has none to do.
    if (index == 0 || length == 0 || !view || !view->layoutManager())
        return;
    // Capped at the last character, so callers may pass the text length to lay out everything.
    view->layoutManager()->ensureLayoutUpToCharacterIndex(std::min(index, length - 1));
}

QRectF Vx5Document::lineFragmentUsedRectForCharacterAtIndex(qsizetype index) const
{
    Vx5TextView *view = firstPaneTextView();
    if (!view || !view->layoutManager() || m_textStorage->length() == 0)
        return {};
    // Clamped so that the position after the last character gives the last line's rectangle.
    return view->layoutManager()->lineFragmentUsedRectForGlyphAtIndex(
        std::clamp<qsizetype>(index, 0, m_textStorage->length() - 1));
}

QPointF Vx5Document::locationForCharacterAtIndex(qsizetype index) const
{
    Vx5TextView *view = firstPaneTextView();
    const qsizetype length = m_textStorage->length();
    const qreal padding = platform::TextContainer::DefaultLineFragmentPadding;
    // Empty text puts the first character at the line padding, at the top of the container.
    if (!view || !view->layoutManager() || length == 0)
        return QPointF(padding, 0);
    platform::LayoutManager *layout = view->layoutManager();
    if (index < length) {
        // x comes from the glyph but y from the top of its line, so characters on one line share
        // the same y.
        const QRectF line = layout->lineFragmentRectForGlyphAtIndex(index);
        return QPointF(layout->locationForGlyphAtIndex(index).x(), line.top());
    }
    const QRectF used = layout->lineFragmentUsedRectForGlyphAtIndex(length - 1);
    // The position after the last character has no glyph. After a line feed it is the start of the
    // next line, just below the last one; otherwise it is the right end of the last line, less the
    // padding.
    if (m_textStorage->characterAt(length - 1) == u'\n')
        return QPointF(padding, used.bottom());
    return QPointF(used.right() - padding, used.top());
}

quint32 Vx5Document::countLinesInCharRange(platform::Range range)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view || !view->layoutManager())
        return 0;
    // The flag is up only while the fragments are enumerated. Each laid-out fragment counts as a
    // line, so a wrapped paragraph adds more than one.
    m_layoutUpdating = true;
    quint32 lines = 0;
    view->layoutManager()->enumerateLineFragments(clampedInto(range, m_textStorage->length()),
                                                  [&](const platform::LineFragment &) {
                                                      ++lines;
                                                      return true;
                                                  });
    m_layoutUpdating = false;
    return lines;
}

// --- statistics

Vx5TextStatistics Vx5Document::statistics() const
{
    const QString text = m_textStorage->string(); // shared, so later edits leave it alone
    const std::optional<QVector<platform::Range>> ranges = selectedRanges();
    // Without a view the selection list is empty, and the document is still counted.
    return Vx5TextStatistics::count(text, ranges.value_or(QVector<platform::Range>{}));
}

void Vx5Document::wordsInSelection(qint32 *wordsInSelection, qint32 *wordsInDoc,
                                   qint32 *visiblesInSelection, qint32 *visiblesInDoc,
                                   qint32 *bytesInSelection, qint32 *bytesInDoc,
                                   qint32 *charsInSelection) const
{
    // One count serves all seven results. They are written without a test, so no pointer may be
    // null.
    const Vx5TextStatistics counts = statistics();
    *wordsInSelection = counts.wordsInSelection;
    *wordsInDoc = counts.wordsInDocument;
    *visiblesInSelection = counts.visiblesInSelection;
    *visiblesInDoc = counts.visiblesInDocument;
    *bytesInSelection = counts.bytesInSelection;
    *bytesInDoc = counts.bytesInDocument;
    *charsInSelection = counts.charactersInSelection;
}
