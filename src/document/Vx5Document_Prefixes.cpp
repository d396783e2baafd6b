// Quoting prefixes, joining the lines of paragraphs and hard wrap, over the workers of
// tools/Vx5PrefixTools and tools/Vx5HardWrapper. The prefix and the switches come from the user
// defaults the prefix and trim sheets edit.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/Sound.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "tools/Vx5HardWrapper.h"
#include "tools/Vx5PrefixTools.h"
#include "views/Vx5TextView.h"

#include <cmath>

using platform::Range;
using prefixtools::PrefixStyle;

namespace {

platform::UserDefaults &prefixToolDefaults()
{
    return platform::UserDefaults::standard();
}

// Read from the defaults on each call, so a change made in the sheets counts from the next range
// worked on.
PrefixStyle storedPrefixStyle()
{
    return {prefixToolDefaults().stringForKey(settingskey::prefixString),
            prefixToolDefaults().boolForKey(settingskey::prefixAfterIndent)};
}

// Undo grouping of one command, when the view records undo at all.
class ToolUndoGroup
{
public:
    // A null view, or one that records no undo, leaves the manager null and makes the whole object
    // do nothing. Workers use this to switch grouping off by passing null.
    explicit ToolUndoGroup(platform::TextViewBase *view)
        : m_manager(view && view->allowsUndo() ? view->undoManager() : nullptr)
    {
        if (m_manager)
            m_manager->beginUndoGrouping();
    }
    // Closes the group on every way out of the worker, early returns included, so that begin and
    // end stay paired.
    ~ToolUndoGroup()
    {
        if (m_manager)
            m_manager->endUndoGrouping();
    }
    // A copy would end the same group a second time.
    ToolUndoGroup(const ToolUndoGroup &) = delete;
    ToolUndoGroup &operator=(const ToolUndoGroup &) = delete;

private:
    platform::UndoManager *m_manager;
};

// The range without its final line feed.
Range withoutFinalLineFeed(const QString &text, Range range)
{
    // The length is tested first, because an empty range has no last character to look at. One
    // line feed at most is dropped: of "a\n\n" the range keeps "a\n".
    if (range.length > 0 && text.at(range.end() - 1) == u'\n')
        --range.length;
    return range;
}

void showHardWrapFailure()
{
    platform::Sound::beep();
    platform::AlertSpec alert;
    alert.title = platform::localized("Add Prefixes with Hard Wrapping Failed");
    alert.message =
        platform::localized("Couldn\u2019t add prefixes with hard wrapping for selection.");
    alert.buttons = {platform::localized("OK")};
    platform::Alert::runModal(alert);
}

// Returns a function that tells how many characters fall on each visual line of a given line. It
// measures in a scratch storage and layout, so the document's text and layout are not touched.
hardwrap::LineLengths wrapLayout(Vx5TextView *view, int mode, double width)
{
    // Font and tab stops are copied here, so the returned function does not need the view.
    const QFont font = view ? view->layoutManager()->font() : QFont();
    const qreal tabStops = view ? view->layoutManager()->tabStopDistance() : 0;
    return [font, tabStops, mode, width](const QString &line) {
        // Laid out as a window that wide lays it out, by the document's line-breaking rules.
        Vx5TextStorage storage;
        storage.setWrappingMode(mode);
        storage.setString(line);
        platform::LayoutManager layout;
        platform::TextContainer container;
        // The padding takes room on both sides, so it is added to leave the full width for text:
        // 400 with a padding of 5 makes a container of 410. The great height keeps lines from
        // running out of room.
        container.setSize(QSizeF(width + 2 * container.lineFragmentPadding(), 1.0e7));
        layout.setTextContainer(&container);
        layout.setFont(font);
        // Zero means there is no view to take the distance from; the layout then keeps its own.
        if (tabStops > 0)
            layout.setTabStopDistance(tabStops);
        storage.addLayoutManager(&layout);
        QList<qsizetype> lines;
        layout.enumerateLineFragments(Range{0, line.size()}, [&](const platform::LineFragment &f) {
            lines.append(f.characterRange.length);
            return true;
        });
        // The storage is declared first and so destroyed last; without this it would still refer
        // to a layout that is already gone.
        storage.removeLayoutManager(&layout);
        return lines;
    };
}

} // namespace

// --- commands

void Vx5Document::addPrefix(QAction *)
{
    runLineToolCommand([this](const QVector<Range> &ranges) {
        doToolForRanges(
            ranges, [this](Range range) { doAddPrefixForRange(range); }, true);
    });
}

void Vx5Document::addPrefixWithWrapping(QAction *)
{
    runLineToolCommand([this](const QVector<Range> &ranges) {
        doToolForRanges(ranges, [this](Range range) { doAddPrefixWithWrappingForRange(range); });
    });
}

void Vx5Document::removePrefix(QAction *)
{
    runLineToolCommand([this](const QVector<Range> &ranges) {
        doToolForRanges(
            ranges, [this](Range range) { doRemovePrefixForRange(range); }, true, false);
    });
}

void Vx5Document::removeLFandTab(QAction *)
{
    runConfirmingToolCommand(
        "'Remove LF's & Prefixes'", ToolWidening::Lines,
        [this](Range range) { doRemveLFandTabForRange(range); },
        [this](const QVector<Range> &ranges) {
            doToolForRanges(ranges, [this](Range range) { doRemveLFandTabForRange(range); });
        });
}

void Vx5Document::trimLines(QAction *)
{
    runLineToolCommand([this](const QVector<Range> &ranges) {
        doToolForRanges(ranges, [this](Range range) { doHardWrapLinesForRange(range); });
    });
}

void Vx5Document::takePrefixFromSelection(QAction *)
{
    // A rectangular selection is refused, since the prefix is read below as one continuous range.
    if (checkRectanglarSelectionWithMessage(true) || !firstTextView())
        return;
    const Range selection = selectedRange();
    const QString prefix = textStorage()->mid(selection.location, selection.length);
    if (prefix == prefixToolDefaults().stringForKey(settingskey::prefixString))
        return;
    // The factory prefix removes the key.
    prefixToolDefaults().setString(settingskey::prefixString, prefix);
}

// --- range workers

void Vx5Document::doAddPrefixForRange(Range range)
{
    // Widened to whole paragraphs, so a caret in the middle of a line is enough to prefix that
    // line.
    const Range paragraphs = paragraphRangeForRange(range);
    const PrefixStyle style = storedPrefixStyle();
    if (paragraphs.isEmpty() || !style.isUsable())
        return;
    // The result is the net change in length. Adding "> " to three lines of 10 characters in all
    // gives 6, and the selection then covers 16.
    const qsizetype change =
        applyToolReplacements(prefixtools::addPrefix(textStorage()->string(), paragraphs, style));
    setSelectedRange(Range{paragraphs.location, paragraphs.length + change}, false);
}

void Vx5Document::doRemovePrefixForRange(Range range, bool recordUndo)
{
    const QString &text = textStorage()->string();
    // The final line feed is left out of the range, and so of the selection set at the end.
    const Range lines = withoutFinalLineFeed(text, paragraphRangeForRange(range));
    const PrefixStyle style = storedPrefixStyle();
    if (lines.isEmpty() || !style.isUsable())
        return;
    // The change is negative when prefixes are removed: 20 characters that lose two "> " leave a
    // selection of 16.
    const qsizetype change =
        applyToolReplacements(prefixtools::removePrefix(text, lines, style), recordUndo);
    setSelectedRange(Range{lines.location, lines.length + change}, false);
}

void Vx5Document::doRemveLFandTabForRange(Range range, bool recordUndo)
{
    const Range paragraphs = paragraphRangeForRange(range);
    // The last line feed stays outside, so the paragraph that follows is not joined to this one.
    Range lines = withoutFinalLineFeed(textStorage()->string(), paragraphs);
    if (lines.isEmpty())
        return;
    // Removing prefixes and joining lines are two sets of replacements; the group makes them one
    // undo step.
    ToolUndoGroup group(recordUndo ? firstTextView() : nullptr);
    const PrefixStyle style = storedPrefixStyle();
    if (style.isUsable()) {
        // Prefixes go before the lines are joined, as they would otherwise end up in the middle of
        // the text. For "> ab\n> cd" the length goes from 9 to 5, and joining works on "ab\ncd".
        const auto removed = prefixtools::removeAllPrefixes(textStorage()->string(), lines, style);
        lines.length += applyToolReplacements(removed, recordUndo);
    }
    const bool smartInsert =
        firstTextView() &&
        firstTextView()->isTextCheckingOn(platform::TextViewBase::TextChecking::SmartInsertDelete);
    // The text is read again here because the removal above has changed it; lines.length has been
    // kept in step.
    lines.length += applyToolReplacements(
        prefixtools::joinLines(textStorage()->string(), lines, smartInsert), recordUndo);
    setSelectedRange(lines, false);
}

void Vx5Document::doAddPrefixWithWrappingForRange(Range range)
{
    const Range paragraphs = paragraphRangeForRange(range);
    const PrefixStyle style = storedPrefixStyle();
    if (paragraphs.isEmpty() || !style.isUsable())
        return;
    ToolUndoGroup group(firstTextView());
    // The text after the range is not edited, so its length locates the end of the range after any
    // number of changes. In 100 characters with a range ending at 60, the tail is 40; if the text
    // grows to 112, the range ends at 72.
    const qsizetype tail = textStorage()->length() - paragraphs.end();
    // From the last paragraph to the first, in groups of equal levels; prefix-only lines and
    // empty lines get one level more without wrapping.
    qsizetype groupEnd = paragraphs.end();
    // Going backwards keeps the edits of a finished group behind the position, so the paragraphs
    // still to be visited do not move.
    qsizetype position = paragraphs.end();
    std::optional<prefixtools::PrefixCount> groupCount;
    const auto finishGroup = [&](qsizetype groupStart) {
        // Nothing has been collected yet, or the group is empty.
        if (!groupCount || groupStart >= groupEnd)
            return;
        const Range block{groupStart, groupEnd - groupStart};
        // The group's present levels plus the new one: text quoted twice is stripped, wrapped and
        // given three levels.
        const int levels = groupCount->levels + 1;
        if (groupCount->prefixOnly) {
            applyToolReplacements(
                prefixtools::setPrefixLevels(textStorage()->string(), block, style, levels));
            return;
        }
        // The worker called next does not report how much it removed, so the block's new end is
        // found from the text behind it.
        const qsizetype blockTail = textStorage()->length() - block.end();
        doRemveLFandTabForRange(block);
        const Range joined{groupStart, textStorage()->length() - blockTail - groupStart};
        hardWrapParagraphs(joined, style.levels(levels), true);
    };
    while (position > paragraphs.location) {
        // The character before position belongs to the paragraph that ends there. In "ab\ncd\n"
        // position goes from 6 to 3 and then to 0, so each pass moves on by one paragraph.
        const Range paragraph = paragraphRangeForRange(Range{position - 1, 0});
        const auto count =
            prefixtools::prefixCountAt(textStorage()->string(), paragraph.location, style);
        // A different count starts a new group. The old one, which begins at position, must be
        // finished before groupCount is replaced, because finishGroup reads its levels from there.
        if (groupCount && count != *groupCount) {
            finishGroup(position);
            groupEnd = position;
        }
        groupCount = count;
        position = paragraph.location;
    }
    // The topmost group has no paragraph above it to end it, so it is finished here.
    finishGroup(paragraphs.location);
    setSelectedRange(
        Range{paragraphs.location, textStorage()->length() - tail - paragraphs.location}, false);
}

bool Vx5Document::doHardWrapLinesForRange(Range range)
{
    Range paragraphs = paragraphRangeForRange(range);
    // Having nothing to wrap counts as success.
    if (paragraphs.isEmpty())
        return true;
    ToolUndoGroup group(firstTextView());
    const qsizetype tail = textStorage()->length() - paragraphs.end();
    // Joining first lets the text be wrapped afresh instead of keeping its old line ends. The
    // length is then taken again from the tail, as the joining may have shortened the range.
    if (prefixToolDefaults().boolForKey(settingskey::trimmingRemovesLineFeeds)) {
        doRemveLFandTabForRange(paragraphs);
        paragraphs.length = textStorage()->length() - tail - paragraphs.location;
    }
    const bool wrapped =
        hardWrapParagraphs(paragraphs, storedPrefixStyle().prefix,
                           prefixToolDefaults().boolForKey(settingskey::addPrefix));
    setSelectedRange(
        Range{paragraphs.location, textStorage()->length() - tail - paragraphs.location}, false);
    return wrapped;
}

bool Vx5Document::hardWrapParagraphs(Range paragraphs, const QString &prefix, bool addPrefix)
{
    // The prefix comes from the caller, not from the defaults, because wrapping with added levels
    // passes one made up of several levels. Whether it goes after the indent is still the stored
    // choice.
    const PrefixStyle style{prefix,
                            prefixToolDefaults().boolForKey(settingskey::prefixAfterIndent)};
    const double width = prefixToolDefaults().doubleForKey(settingskey::trimmingWidth);
    hardwrap::WrapSettings settings;
    settings.style = style;
    settings.addPrefix = addPrefix;
    settings.autoIndent = prefixToolDefaults().boolForKey(settingskey::trimmingAutoIndent);
    // A width that is zero, negative, infinite or not a number cannot be laid out; it gives a
    // failed outcome without replacements, so the text stays as it is.
    const hardwrap::WrapOutcome outcome =
        width > 0 && std::isfinite(width)
            ? hardwrap::hardWrap(textStorage()->string(), paragraphs, settings,
                                 wrapLayout(firstPaneTextView(), wordWrappingMode(), width))
            : hardwrap::WrapOutcome{{}, true};
    // Applied before the failure is reported, so whatever replacements the outcome holds are in
    // the text by the time the modal alert opens.
    applyToolReplacements(outcome.replacements);
    if (outcome.failed)
        showHardWrapFailure();
    return !outcome.failed;
}
