/*
 * Shows and edits the text of a layout manager's storage in a scroll area. Typing, input method
 * commits and direct replacements end in storage edits with an undo action, while an unfinished
 * composition is edited in without one. The storage reports each edit back, and the view then
 * moves its selection, anchors and marked range along and refreshes its geometry and scroll bars.
 * Two flags steer this: m_ownEdit tells the view's own edits from foreign ones, and m_inCommand
 * lets a selection change pass without ending the typing run. Selections are kept sorted, inside
 * the text and never without a range.
 */
#include "platform/text/TextViewBase.h"

#include "platform/UndoManager.h"
#include "platform/text/ContainerPlacement.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphSeparators.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

// The run of typing that the next keystroke may extend: `inserted` is the span the run has
// put into the text (in today's coordinates) and `original` what stood there before. A run
// either types or deletes; a switch between the two starts a new run.
struct TextViewBase::TypingRun
{
    // Grows with each keystroke that extends the run and is empty for a run that deletes.
    Range inserted;
    QString original;
    bool deleting = false;
};

namespace {

bool endsLine(const QString &typed)
{
    return std::any_of(typed.cbegin(), typed.cend(), [](QChar c) {
        return isParagraphSeparator(c.unicode()) || c == QChar::LineSeparator;
    });
}

// Typed text takes the typing attributes; a character style they lack (underline switched
// off) is not carried over from the character before.
void applyTypingAttributes(TextStorage &storage, Range typed, const Attributes &typing)
{
    if (typed.isEmpty())
        return;
    // These styles are removed when the typing attributes lack them, since the storage may have
    // given the new text the look of its neighbour. Font, colours and paragraph style are
    // overwritten when present but not removed when absent.
    for (const QString &style :
         {UnderlineStyleAttributeName, StrikethroughStyleAttributeName, SuperscriptAttributeName,
          BaselineOffsetAttributeName, KernAttributeName}) {
        if (!typing.contains(style))
            storage.removeAttribute(typed, style);
    }
    for (auto it = typing.cbegin(); it != typing.cend(); ++it)
        storage.addAttribute(typed, it.key(), it.value());
}

// Replaces ranges (ascending, not overlapping) by texts as one batch and records the inverse
// for undo, so undo and redo go through the same road. Selects what was put in.
void replaceUndoably(QPointer<TextStorage> storage, QPointer<UndoManager> undoManager,
                     QPointer<TextViewBase> view, QVector<Range> ranges, QVector<QString> texts,
                     const Attributes &typingAttributes = {})
{
    if (!storage)
        return;
    QVector<QString> replaced(ranges.size());
    storage->beginEditing();
    // Going from the last range to the first keeps the locations of the ranges still to come
    // valid, as each edit moves only the text after it.
    for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
        // Ranges are cut to the present text, because an undo action may run after the storage has
        // changed. The cut range is written back so that the shift below counts what was really
        // removed.
        const Range range = ranges[i].intersection(Range{0, storage->length()});
        ranges[i] = range;
        replaced[i] = storage->mid(range.location, range.length);
        storage->replaceCharacters(range, texts[i]);
        applyTypingAttributes(*storage, Range{range.location, texts[i].size()}, typingAttributes);
    }
    storage->endEditing();
    QVector<Range> inserted(ranges.size());
    // The loop above used old coordinates; this one turns them into new ones. Replacing {2, 3} by
    // "x" and {10, 1} by "yz" gives {2, 1}, then a shift of -2 and thus {8, 2}.
    qsizetype shift = 0;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        inserted[i] = Range{ranges[i].location + shift, texts[i].size()};
        shift += texts[i].size() - ranges[i].length;
    }
    if (undoManager) {
        // The inverse puts the old texts back over the new spans. It runs through this same
        // function, which registers its own inverse in turn. The pointers are weak, so the action
        // may outlive the view or the storage.
        undoManager->registerUndo(
            [=] { replaceUndoably(storage, undoManager, view, inserted, replaced); });
    }
    if (view) {
        // Called outside a command, this also ends a typing run, so typing after an undo starts a
        // new one.
        view->setSelectedRanges(inserted);
        view->didChangeText();
    }
}

} // namespace

TextViewBase::TextViewBase(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Without this attribute Qt sends the widget no input method events, and composition would not
    // reach inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent fills the background itself.
    viewport()->setAutoFillBackground(false);
    m_caretTimer.setInterval(500);
    connect(&m_caretTimer, &QTimer::timeout, this, &TextViewBase::blinkCaret);
    registerCommands();
}

// Undo actions hold the view weakly: after it is gone they still edit the storage.
TextViewBase::~TextViewBase() = default;

void TextViewBase::setLayoutManager(LayoutManager *layoutManager)
{
    // The old manager and its storage are both disconnected; otherwise edits to the old text would
    // go on moving the selection of the new one.
    if (m_layoutManager) {
        disconnect(m_layoutManager, nullptr, this, nullptr);
        if (TextStorage *storage = m_layoutManager->textStorage())
            disconnect(storage, nullptr, this, nullptr);
    }
    m_layoutManager = layoutManager;
    // The run's span counts positions in the old storage and means nothing in the next one.
    m_typing.reset();
    if (!layoutManager)
        return;
    connect(layoutManager, &LayoutManager::usedHeightChanged, this, [this] {
        updateGeometryModel();
        if (shownPlaceIsLaidOut()) // else an edit is on its way: the paint holds the place
            holdShownPlace();
    });
    connect(layoutManager, &LayoutManager::layoutInvalidated, this,
            &TextViewBase::layoutDidInvalidate);
    if (TextStorage *storage = layoutManager->textStorage()) {
        connect(storage, &TextStorage::didProcessEditing, this,
                &TextViewBase::textStorageDidProcessEditing);
    }
    // Selection and anchors are set directly, so no selectionChanged is emitted here. Both lists
    // get one entry, as the code pairs them by index.
    m_selection = {Range{}};
    m_anchors = {0};
    keepTopLineShown();
    restartSpelling();
    updateGeometryModel();
    repaintAll();
}

TextStorage *TextViewBase::textStorage() const
{
    return m_layoutManager ? m_layoutManager->textStorage() : nullptr;
}

TextContainer *TextViewBase::textContainer() const
{
    return m_layoutManager ? m_layoutManager->textContainer() : nullptr;
}

QString TextViewBase::string() const
{
    return textStorage() ? textStorage()->string() : QString();
}

void TextViewBase::setScaleFactor(qreal factor)
{
    m_geometry.setScaleFactor(factor);
    updateGeometryModel();
    viewport()->update();
}

void TextViewBase::setLayoutOrientation(bool vertical)
{
    // The layout manager is told even when the geometry already has this orientation, since a
    // newly set manager may not know it yet.
    if (m_layoutManager)
        m_layoutManager->setVerticalLayout(vertical);
    if (vertical == m_geometry.isVertical())
        return;
    m_geometry.setVertical(vertical);
    updateGeometryModel();
    m_geometry.setVertical(vertical); // back to the start, now that the frame is known
    updateScrollBars();
    viewport()->update();
}

void TextViewBase::setTextContainerInset(QSizeF inset)
{
    m_geometry.setTextContainerInset(inset);
    updateGeometryModel();
    viewport()->update();
}

void TextViewBase::setUndoManager(UndoManager *manager)
{
    if (m_undoManager)
        disconnect(m_undoManager, nullptr, this, nullptr);
    m_undoManager = manager;
    // The open run's undo action is registered with the previous manager, so a keystroke added to
    // it would have no undo step in the new one.
    m_typing.reset();
    if (manager) {
        // The run must end before the manager undoes or redoes: its span is about to be replaced,
        // and a later keystroke must not extend it.
        connect(manager, &UndoManager::willUndo, this, &TextViewBase::breakUndoCoalescing);
        connect(manager, &UndoManager::willRedo, this, &TextViewBase::breakUndoCoalescing);
    }
}

void TextViewBase::breakUndoCoalescing()
{
    // Drops only the view's share of the run. The registered undo action holds the run too and
    // still undoes it whole, while the next keystroke starts a new one.
    m_typing.reset();
}

void TextViewBase::beginUserEvent()
{
    if (m_undoManager)
        m_undoManager->closeEventGroup();
}

// Selection ---------------------------------------------------------------------------------

QVector<Range> TextViewBase::normalized(QVector<Range> ranges) const
{
    // Without a storage the length is 0, so every range collapses to {0, 0}. In a text of 10
    // characters {8, 5} becomes {8, 2}.
    const qsizetype length = textStorage() ? textStorage()->length() : 0;
    for (Range &range : ranges) {
        range.location = std::clamp<qsizetype>(range.location, 0, length);
        range.length = std::clamp<qsizetype>(range.length, 0, length - range.location);
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const Range &a, const Range &b) { return a.location < b.location; });
    QVector<Range> merged;
    // Overlapping ranges merge, and a caret merges into a range it touches: {0, 3} and {3, 0}
    // become {0, 3}. Two non-empty ranges that only touch, such as {0, 3} and {3, 2}, stay apart.
    // Equal carets collapse into one.
    for (const Range &range : ranges) {
        if (!merged.isEmpty() && range.location <= merged.last().end() &&
            (range.location < merged.last().end() || range.isEmpty() || merged.last().isEmpty()))
            merged.last() = merged.last().united(range);
        else
            merged.append(range);
    }
    // Callers read the first range without asking, so at least a caret at 0 is returned.
    if (merged.isEmpty())
        merged.append(Range{});
    return merged;
}

void TextViewBase::setSelectedRanges(const QVector<Range> &ranges, bool)
{
    const QVector<Range> selection = normalized(ranges);
    // A selection made outside a command, by a click for instance, means the caret has left the
    // run, so the next keystroke needs an undo step of its own. The editing code sets m_inCommand
    // around its own caret moves to keep the run open.
    if (!m_inCommand) {
        m_typing.reset();
        m_spellingHoldBack = NotFound;
    }
    m_goalX = m_inCommand ? m_goalX : -1;
    // A range keeps its anchor at its end when an old range was anchored there (at its start):
    // a set, so that thousands of ranges (a box paste) cost no more than a list.
    QSet<qsizetype> startAnchors;
    for (qsizetype i = 0; i < m_selection.size() && i < m_anchors.size(); ++i) {
        if (m_selection.at(i).end() != m_anchors.at(i))
            startAnchors.insert(m_anchors.at(i));
    }
    QVector<qsizetype> anchors;
    anchors.reserve(selection.size());
    for (const Range &range : selection)
        anchors.append(startAnchors.contains(range.end()) ? range.end() : range.location);
    // The comparison uses the normalized ranges, so a request that comes out the same sends no
    // signal. The caret blink restarts all the same.
    const bool changed = selection != m_selection;
    m_selection = selection;
    m_anchors = anchors;
    restartCaretBlink();
    noteCaretsForRepaint();
    // During a drag this would run for each mouse move; mouseReleaseEvent does it once at the end
    // instead.
    if (changed && !m_dragging)
        schedulePrimarySelectionUpdate();
    // The typing attributes are refreshed before the signal, so that whoever answers it reads
    // those of the new place.
    if (changed) {
        takeTypingAttributesFromText();
        emit selectionChanged();
    }
}

bool TextViewBase::isTypingAttribute(const QString &name)
{
    return name == FontAttributeName || name == ForegroundColorAttributeName ||
           name == BackgroundColorAttributeName || name == ParagraphStyleAttributeName ||
           name == UnderlineStyleAttributeName || name == StrikethroughStyleAttributeName ||
           name == SuperscriptAttributeName || name == BaselineOffsetAttributeName ||
           name == KernAttributeName;
}

void TextViewBase::setTypingAttributes(const Attributes &attributes)
{
    // The set is replaced, not merged, and attributes that isTypingAttribute does not name are
    // dropped without notice, so they do not spread into typed text.
    m_typingAttributes.clear();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (isTypingAttribute(it.key()))
            m_typingAttributes.insert(it.key(), it.value());
    }
}

void TextViewBase::takeTypingAttributesFromText()
{
    TextStorage *storage = textStorage();
    if (!storage || storage->length() == 0 || m_selection.isEmpty())
        return;
    // Typing continues the look of the character before the selection: with the caret at 5 it is
    // character 4, at 0 the first one. An empty text leaves the earlier attributes in place, so a
    // style chosen before typing lasts.
    const qsizetype location = m_selection.first().location;
    const qsizetype from = location > 0 ? location - 1 : 0;
    setTypingAttributes(
        storage->attributedString().attributesAt(std::min(from, storage->length() - 1)));
}

ParagraphStyle TextViewBase::defaultParagraphStyle() const
{
    return m_layoutManager ? m_layoutManager->defaultParagraphStyle() : ParagraphStyle();
}

void TextViewBase::setDefaultParagraphStyle(const ParagraphStyle &style)
{
    if (m_layoutManager)
        m_layoutManager->setDefaultParagraphStyle(style);
}

void TextViewBase::invalidateSelectionDisplay()
{
    viewport()->update();
}

void TextViewBase::textStorageDidProcessEditing(const TextEdit &edit)
{
    // Attribute changes leave every position valid and do not end the run. The view's own
    // keystrokes are excepted by m_ownEdit, as applyReplacements has already updated the run for
    // them.
    if (!m_ownEdit && (edit.mask & TextEditedCharacters))
        m_typing.reset(); // someone else edited: the run's span no longer holds
    followEditForSpelling(edit);
    if (edit.mask & TextEditedCharacters) {
        const Range old = edit.oldRange();
        // Maps an old position to the new text. If {10, 4} is replaced by six characters, 10
        // stays, 12 goes to the end of the new text at 16, 14 becomes 16 and 20 becomes 22. For a
        // pure insertion at 10 the first test applies, so a caret at 10 moves behind the inserted
        // text.
        auto follow = [&](qsizetype position) {
            if (position >= old.end())
                return position + edit.changeInLength;
            if (position > old.location)
                return edit.range.end();
            return position;
        };
        for (Range &range : m_selection) {
            const qsizetype start = follow(range.location);
            // Both ends are mapped on their own, and the length follows from them; it is held at 0
            // or more in case the end lands before the start.
            range = Range{start, std::max<qsizetype>(0, follow(range.end()) - start)};
        }
        for (qsizetype &anchor : m_anchors)
            anchor = follow(anchor);
        // A place inside replaced text is gone: the line at the top stays instead.
        if (m_shownPlace.index > old.location && m_shownPlace.index < old.end())
            keepTopLineShown();
        else if (m_shownPlace.index != NotFound)
            m_shownPlace.index = follow(m_shownPlace.index);
        // Inside setMarkedText the marked range is set by hand to the new composition, and moving
        // it here as well would shift it twice. Other edits, such as one made before the
        // composition, must carry it along.
        if (m_markedRange.location != NotFound && !m_inCommand) {
            const qsizetype start = follow(m_markedRange.location);
            m_markedRange = Range{start, follow(m_markedRange.end()) - start};
        }
        // Ranges that the edit has pushed together may merge. The anchors then no longer pair with
        // them by index, so each range starts over with its anchor at its start. No
        // selectionChanged is emitted for this.
        m_selection = normalized(m_selection);
        if (m_anchors.size() != m_selection.size()) {
            m_anchors.resize(m_selection.size());
            for (qsizetype i = 0; i < m_selection.size(); ++i)
                m_anchors[i] = m_selection[i].location;
        }
    }
    updateGeometryModel();
    noteEditForRepaint(edit);
}

// Editing -------------------------------------------------------------------------------------

bool TextViewBase::shouldChangeTextInRange(Range, const QString &)
{
    // The range and text are not looked at here: the answer is the same for any edit. Both
    // applyReplacements and replaceCharacters ask before they touch the storage.
    return m_editable && textStorage();
}

void TextViewBase::didChangeText()
{
    emit textChanged();
}

bool TextViewBase::insertText(const QString &text)
{
    if (!textStorage())
        return false;
    // Only what the user types is substituted, never what an input method commits.
    const bool typed = m_typingKey && !hasMarkedText() && m_selection.size() == 1;
    // The substituted text goes in first as an ordinary keystroke, and what it completes is looked
    // at only afterwards, when it stands in the storage. With several carets the plain path below
    // is taken.
    if (typed) {
        const QString substituted = typedWithSubstitutions(text);
        applyReplacements(m_selection, {substituted}, true);
        substituteAfterTyping(substituted);
        scrollRangeToVisible(selectedRange());
        return true;
    }
    // The committed text is to replace the composition, so the marked range becomes the selection.
    // The members are set directly, which avoids a selectionChanged for a state that lasts only
    // until the replacement.
    if (hasMarkedText()) {
        const Range marked = m_markedRange;
        m_markedRange = Range{NotFound, 0};
        m_selection = {marked};
        m_anchors = {marked.location};
    }
    // The same text goes to every range. The result is true even when applyReplacements refuses
    // the edit with a beep.
    applyReplacements(m_selection, QVector<QString>(m_selection.size(), text), true);
    scrollRangeToVisible(selectedRange());
    return true;
}

bool TextViewBase::replaceCharacters(Range range, const QString &text)
{
    if (!textStorage() || !shouldChangeTextInRange(range, text))
        return false;
    // An edit made through this call is an undo step of its own: typing neither leads into it nor
    // continues it, even when it is called inside a command. Without permission to undo, the null
    // manager means that nothing is registered.
    m_typing.reset();
    replaceUndoably(textStorage(), m_allowsUndo ? m_undoManager : nullptr, this, {range}, {text});
    m_typing.reset();
    return true;
}

void TextViewBase::applyReplacements(const QVector<Range> &ranges, const QVector<QString> &texts,
                                     bool typing)
{
    TextStorage *storage = textStorage();
    // All ranges are asked about before any is changed, so a refusal for one leaves the whole text
    // as it was. The two lists pair by index and must have the same length.
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        if (!shouldChangeTextInRange(ranges[i], texts[i])) {
            QApplication::beep();
            return;
        }
    }
    UndoManager *undo = m_allowsUndo ? m_undoManager : nullptr;
    // Only typing at a single place with undo available can build a run. The rest, including
    // typing at several carets, goes in as one batch with its own undo action.
    if (!typing || ranges.size() != 1 || !undo) {
        m_typing.reset();
        replaceUndoably(storage, undo, this, ranges, texts,
                        typing ? m_typingAttributes : Attributes());
        // replaceUndoably leaves the new texts selected; after an edit by the user a caret belongs
        // at the end of each instead.
        QVector<Range> carets;
        for (const Range &range : m_selection)
            carets.append(Range{range.end(), 0});
        m_inCommand = true;
        setSelectedRanges(carets);
        m_inCommand = false;
        return;
    }
    const Range range = ranges.first();
    const QString replaced = storage->mid(range.location, range.length);
    // An empty text means deletion. Typing over a selection counts as typing, and the text it
    // replaces is kept in the run.
    const bool deleting = texts.first().isEmpty();
    // The edit must touch or overlap the run's span. After typing that filled {5, 3}, a key at {8,
    // 0} extends the run, and a key at {9, 0} starts a new one.
    const bool extends = m_typing && m_typing->deleting == deleting &&
                         range.location <= m_typing->inserted.end() &&
                         range.end() >= m_typing->inserted.location;
    if (extends) {
        TypingRun &run = *m_typing;
        // Text the edit removes outside the span was there before the run, so it joins the
        // original on the side where it stood. It has to be read now, before the storage changes.
        // Text removed inside the span was typed by the run and needs no saving.
        const QString before = storage->mid(
            range.location, std::max<qsizetype>(0, run.inserted.location - range.location));
        const qsizetype afterStart = std::max(run.inserted.end(), range.location);
        const QString after =
            storage->mid(afterStart, std::max<qsizetype>(0, range.end() - afterStart));
        const Range united = run.inserted.united(range);
        run.original = before + run.original + after;
        // Typing "q" over {7, 3} after a run at {5, 3} saves characters 8 and 9 in the original.
        // The united span {5, 5} then shrinks to {5, 3}, as three characters go and one comes.
        run.inserted = Range{united.location, united.length + texts.first().size() - range.length};
    } else {
        // The run is shared between the view and the undo action registered below, and
        // registration happens just once per run. Later keystrokes only change the shared run.
        m_typing = std::make_shared<TypingRun>(
            TypingRun{Range{range.location, texts.first().size()}, replaced, deleting});
        QPointer<TextStorage> storagePointer = storage;
        QPointer<UndoManager> undoPointer = undo;
        QPointer<TextViewBase> self = this;
        // The run is read when undone, so every keystroke it grew by undoes with it.
        auto shared = m_typing;
        undo->registerUndo([=] {
            replaceUndoably(storagePointer, undoPointer, self, {shared->inserted},
                            {shared->original});
        });
    }
    // Keeps textStorageDidProcessEditing from taking this edit for a foreign one and dropping the
    // run that was just updated.
    m_ownEdit = true;
    storage->beginEditing();
    storage->replaceCharacters(range, texts.first());
    applyTypingAttributes(*storage, Range{range.location, texts.first().size()},
                          m_typingAttributes);
    storage->endEditing();
    m_ownEdit = false;
    // The caret move belongs to the keystroke; without the flag setSelectedRanges would end the
    // run after every character.
    m_inCommand = true;
    setSelectedRanges({Range{range.location + texts.first().size(), 0}});
    m_inCommand = false;
    // A line typed is a step of its own, as other editors undo typing line by line.
    if (!deleting && endsLine(texts.first()))
        m_typing.reset();
    didChangeText();
}

// Marked text (input method composition) ---------------------------------------------------------

void TextViewBase::setMarkedText(const QString &text, Range selectionInMarkedText)
{
    TextStorage *storage = textStorage();
    if (!storage || !m_editable)
        return;
    // Each update of a composition replaces the previous one as a whole; the first replaces the
    // selection.
    const Range target = hasMarkedText() ? m_markedRange : selectedRange();
    // Composition is not an edit of its own: only the committed text is recorded for undo.
    if (m_undoManager)
        m_undoManager->disableUndoRegistration();
    // With both flags set, neither the edit nor the caret move ends an open typing run, and the
    // storage callback leaves the marked range alone.
    m_inCommand = true;
    m_ownEdit = true;
    // Observers of the edit see the composition as marked text already.
    if (!text.isEmpty())
        m_markedRange = Range{target.location, text.size()};
    storage->replaceCharacters(target, text);
    m_ownEdit = false;
    // Clearing waits until the edit is done, so that with an empty text observers still see the
    // old marked range while the storage removes it.
    m_markedRange = text.isEmpty() ? Range{NotFound, 0} : Range{target.location, text.size()};
    // The selection given counts from the start of the marked text and is forced into it. With
    // four characters marked at 10, a location of 9 puts the caret at 14 and cuts the length to 0.
    const qsizetype caret =
        target.location + std::clamp<qsizetype>(selectionInMarkedText.location, 0, text.size());
    setSelectedRanges({Range{caret, std::clamp<qsizetype>(selectionInMarkedText.length, 0,
                                                          target.location + text.size() - caret)}});
    m_inCommand = false;
    // Must balance the disabling above on every path, so no early return may be put between the
    // two.
    if (m_undoManager)
        m_undoManager->enableUndoRegistration();
    scrollRangeToVisible(selectedRange());
}

void TextViewBase::unmarkText()
{
    if (!hasMarkedText())
        return;
    // Range and text are copied first, because setMarkedText clears the one and deletes the other.
    // Taking the composition out unrecorded and inserting it again as ordinary text is what makes
    // it undoable.
    const Range marked = m_markedRange;
    const QString text = textStorage()->mid(marked.location, marked.length);
    setMarkedText(QString(), Range{});
    m_selection = {Range{marked.location, 0}};
    m_anchors = {marked.location};
    insertText(text);
}

void TextViewBase::inputMethodEvent(QInputMethodEvent *event)
{
    if (!textStorage() || !m_editable) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    // The composition is removed before the commit goes in, so that undoing the commit does not
    // bring back half-composed text.
    if (hasMarkedText() && !commit.isEmpty()) {
        const Range marked = m_markedRange;
        setMarkedText(QString(), Range{});
        m_selection = {Range{marked.location, 0}};
        m_anchors = {marked.location};
    }
    if (!commit.isEmpty())
        insertText(commit);
    // Without a cursor attribute the caret goes to the end of the preedit text.
    Range caret{preedit.size(), 0};
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            caret = Range{attribute.start, 0};
    }
    // One event may commit text and start the next composition, so the preedit comes after the
    // commit. An empty preedit while text is still marked means the composition was cancelled, and
    // this call removes it.
    if (!preedit.isEmpty() || hasMarkedText())
        setMarkedText(preedit, caret);
    event->accept();
}

QVariant TextViewBase::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // While composing, the start of the marked text is reported as the position, so the input
    // method sees a place that does not move as the composition grows.
    const qsizetype caret = hasMarkedText() ? m_markedRange.location : selectedRange().location;
    switch (query) {
    case Qt::ImEnabled:
        return m_editable && textStorage();
    case Qt::ImCursorRectangle: {
        // The rectangle does follow the caret inside the composition, so that a candidate window
        // can stay beside it. The translation takes it from viewport to widget coordinates.
        const qsizetype at = hasMarkedText() ? selectedRange().location : caret;
        const QRectF rect = m_geometry.containerToViewport(insertionPointRect(at));
        return rect.translated(viewport()->pos()).toAlignedRect();
    }
    case Qt::ImFont:
        return m_layoutManager ? m_layoutManager->font() : font();
    case Qt::ImAbsolutePosition:
        return qlonglong(caret);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
        // Surrounding text is the paragraph alone, and cursor and anchor count from its start:
        // with a paragraph at 100 and the caret at 112 the answer is 12. An anchor outside the
        // paragraph is moved to its nearer end.
        const Range paragraph = paragraphRangeAt(caret, false);
        if (query == Qt::ImSurroundingText)
            return !textStorage() ? QString()
                                  : textStorage()->mid(paragraph.location,
                                                       std::min<qsizetype>(paragraph.length, 4096));
        const qsizetype anchor = m_anchors.isEmpty() ? caret : m_anchors.first();
        const qsizetype at = query == Qt::ImCursorPosition ? caret : anchor;
        return int(std::clamp<qsizetype>(at - paragraph.location, 0, paragraph.length));
    }
    case Qt::ImCurrentSelection:
        return !textStorage()
                   ? QString()
                   : textStorage()->mid(selectedRange().location, selectedRange().length);
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Geometry and scrolling ---------------------------------------------------------------------

void TextViewBase::updateGeometryModel()
{
    m_geometry.setViewportSize(viewport()->size());
    if (!m_layoutManager) {
        updateScrollBars();
        return;
    }
    TextContainer *container = textContainer();
    if (container && container->widthTracksTextView()) {
        // The tolerance of half a unit stops rounding differences from setting the width, and so
        // laying out the text, again and again. It also ends the re-entry, since the second pass
        // finds the width in place.
        const qreal width = m_geometry.trackingContainerWidth();
        if (std::abs(width - container->width()) > 0.5)
            container->setWidth(width); // re-enters through usedHeightChanged
    }
    if (const ContainerPlacement *placement = m_geometry.placement())
        m_geometry.setContentSize(placement->boundsSize());
    else {
        const QRectF used = m_layoutManager->usedRectForTextContainer();
        // A wrapping container counts with its full width even when its lines are short. Without
        // wrapping the content is as wide as the text that was laid out.
        const qreal width = container && container->wraps() ? container->width() : used.width();
        m_geometry.setContentSize(QSizeF(width, used.height()));
    }
    updateScrollBars();
}

void TextViewBase::setMarginForDocumentEnd(qreal fraction)
{
    m_geometry.setMarginForDocumentEnd(fraction);
    updateScrollBars();
}

void TextViewBase::updateScrollBars()
{
    const QRectF frame = m_geometry.frame();
    const QSizeF viewportSize = m_geometry.viewportSize();
    const QPointF offset = m_geometry.scrollOffset();
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    // The geometry leads here and the bars follow. With their signals on, setting range and value
    // would come back through scrollContentsBy and write a half-updated position into the
    // geometry.
    const QSignalBlocker blockVertical(vertical);
    const QSignalBlocker blockHorizontal(horizontal);
    // The range is the part of the frame that does not fit, so it is 0 when everything does.
    vertical->setRange(0, int(std::max<qreal>(0, frame.height() - viewportSize.height())));
    vertical->setPageStep(int(viewportSize.height()));
    // The scale is container units per pixel, so a line step is divided by it: 20 units at scale 2
    // are 10 pixels. Either way the step comes out at 1 or more.
    const qreal scale = m_geometry.scaleFactor();
    if (m_lineScrollStep > 0)
        vertical->setSingleStep(std::max(1, qRound(m_lineScrollStep / scale)));
    else
        vertical->setSingleStep(
            m_layoutManager ? int(m_layoutManager->defaultLineHeight() / scale) + 1 : 16);
    horizontal->setRange(0, int(std::max<qreal>(0, frame.width() - viewportSize.width())));
    horizontal->setPageStep(int(viewportSize.width()));
    horizontal->setSingleStep(vertical->singleStep()); // a column of vertical text
    vertical->setValue(int(offset.y()));
    horizontal->setValue(int(offset.x()));
}

void TextViewBase::scrollContentsBy(int, int)
{
    // In the other direction the bars lead. Their absolute values are read rather than the deltas,
    // so no error can add up.
    m_geometry.setScrollOffset(
        QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    keepTopLineShown();
    viewport()->update();
}

void TextViewBase::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Only a plain up or down turn over vertical text is redirected to the horizontal bar;
    // sideways turns and those with a modifier key keep their usual meaning.
    if (!m_geometry.isVertical() || delta.y() == 0 || delta.x() != 0 ||
        event->modifiers() != Qt::NoModifier) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Later columns lie to the left.
    QScrollBar *bar = horizontalScrollBar();
    // Qt reports 120 for one notch. With 3 lines and a step of 20, a notch of -120 moves by -60,
    // to the left. Multiplying before dividing keeps the small deltas of fine wheels, which would
    // otherwise be rounded to 0.
    bar->setValue(bar->value() +
                  delta.y() * QApplication::wheelScrollLines() * bar->singleStep() / 120);
    event->accept();
}

void TextViewBase::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometryModel();
}

void TextViewBase::scrollContainerRectToVisible(const QRectF &rect)
{
    // An edit or resize may have changed the content size, and the offset must be worked out
    // against the present one.
    updateGeometryModel();
    const QPointF offset = m_geometry.scrollOffsetToReveal(rect);
    if (offset == m_geometry.scrollOffset())
        return;
    m_geometry.setScrollOffset(offset);
    updateScrollBars();
    viewport()->update();
}

void TextViewBase::scrollToContainerPoint(QPointF point)
{
    moveContainerPointToViewportStart(point);
    keepTopLineShown();
}

void TextViewBase::scrollRangeToVisible(Range range)
{
    if (!m_layoutManager)
        return;
    // Both ends of the range are brought into sight when they fit. If together they are taller
    // than the visible part, the start wins.
    QRectF rect = insertionPointRect(range.location);
    if (!range.isEmpty())
        rect = rect.united(insertionPointRect(range.end()));
    if (rect.height() > m_geometry.visibleContainerRect().height())
        rect = insertionPointRect(range.location);
    scrollContainerRectToVisible(rect);
    keepPlaceShown(range.location);
}

QRectF TextViewBase::insertionPointRect(qsizetype index) const
{
    if (!m_layoutManager)
        return QRectF(0, 0, 1, 16);
    return m_layoutManager->insertionPointRectForCharacterIndex(index, m_geometry.scaleFactor());
}

qsizetype TextViewBase::characterIndexForViewportPoint(QPointF point) const
{
    if (!m_layoutManager)
        return 0;
    return m_layoutManager->characterIndexForPoint(m_geometry.viewportToContainer(point));
}

// Drawing ----------------------------------------------------------------------------------------

void TextViewBase::setInsertionPointColor(const QColor &color)
{
    m_caretColor = color;
    viewport()->update();
}

void TextViewBase::setSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    viewport()->update();
}

void TextViewBase::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    viewport()->update();
}

void TextViewBase::setContainerPlacement(const ContainerPlacement *placement)
{
    m_geometry.setPlacement(placement);
    // The place to hold is noted before the geometry is measured again.
    keepTopLineShown();
    updateGeometryModel();
    if (m_geometry.isVertical()) {
        m_geometry.setVertical(true); // the start of the text, now that the frame is known
        updateScrollBars();
    }
    viewport()->update();
}

void TextViewBase::setLineScrollStep(qreal step)
{
    // Zero stands for no step of its own, and updateScrollBars then goes by the line height.
    // Negative, infinite and NaN values are treated the same way.
    m_lineScrollStep = std::isfinite(step) && step > 0 ? step : 0;
    updateScrollBars();
}

void TextViewBase::paintPlacedSlices(QPainter *painter, const QRectF &boundsRect)
{
    // Called only with a placement set and with the painter already in bounds coordinates, as
    // paintEvent leaves it.
    const ContainerPlacement *placement = m_geometry.placement();
    placement->drawBehindText(painter, boundsRect);
    for (const PlacedSlice &slice : placement->slicesInBoundsRect(boundsRect)) {
        // The clip is given in bounds coordinates and so must be set before the slice's transform.
        // Saving and restoring keeps the clip and transform of one slice from reaching the next.
        painter->save();
        painter->setClipRect(slice.boundsClip, Qt::IntersectClip);
        painter->setTransform(slice.transform, true);
        drawText(painter, slice.containerRect);
        painter->restore();
    }
}

void TextViewBase::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_backgroundColor);
    if (!m_layoutManager || !textStorage())
        return;
    // This may still move the scroll position, so it has to come before the offset is read for the
    // painter.
    settleShownPlace();
    const qreal scale = m_geometry.scaleFactor();
    const QSizeF inset = m_geometry.textContainerInset();
    // The offset is in pixels, so it is applied before the scale. At scale 2 with an offset of 30,
    // a point at 100 is drawn at pixel 20.
    painter.translate(-m_geometry.scrollOffset());
    painter.scale(1 / scale, 1 / scale);
    if (m_geometry.placement()) {
        paintPlacedSlices(&painter,
                          QRectF(m_geometry.viewportToBounds(QPointF(event->rect().topLeft())),
                                 QSizeF(event->rect().size()) * scale));
        return;
    }
    // The turn comes before the inset, so the inset is measured along the turned text.
    if (m_geometry.isVertical())
        painter.setTransform(TextViewGeometry::verticalTurn(m_geometry.bounds().width()), true);
    painter.translate(inset.width(), inset.height());
    // Only the lines of the part repainted are drawn (a keystroke repaints its paragraph).
    const QRectF asked(
        m_geometry.viewportToContainer(QPointF(event->rect().topLeft())),
        m_geometry.viewportToContainer(QPointF(event->rect().bottomRight()) + QPointF(1, 1)));
    const QRectF visible = m_geometry.visibleContainerRect();
    drawText(&painter, event->rect() == viewport()->rect() ? visible : visible.intersected(asked));
}

void TextViewBase::drawText(QPainter *painter, const QRectF &rect)
{
    LayoutManager *layout = m_layoutManager;
    // Layout must be complete for this part before its glyph range is asked for.
    layout->ensureLayoutForBoundingRect(rect);
    const Range glyphs = layout->glyphRangeForBoundingRect(rect);
    for (const Range &selected : m_selection) {
        // Selection positions and glyph positions are compared directly: the view treats both as
        // one numbering.
        const Range visible = selected.intersection(glyphs);
        if (selected.isEmpty() || (visible.isEmpty() && !selected.contains(glyphs.location)))
            continue;
        // The selection is filled first, so the text, its marks and the caret are painted over it.
        for (const QRectF &box :
             layout->rectsForCharacterRange(visible.isEmpty() ? selected : visible))
            painter->fillRect(box, m_selectionColor);
    }
    layout->drawBackgroundForGlyphRange(painter, glyphs, QPointF());
    // Clipped to what is drawn: on a line far wider than the view the layout then colours only
    // the part in sight.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    layout->drawGlyphsForGlyphRange(painter, glyphs, QPointF());
    painter->restore();
    drawSpellingMarks(painter, glyphs);
    if (hasMarkedText()) {
        painter->save();
        // The painter is scaled by 1 / scale, so a pen this wide comes out one pixel thick.
        painter->setPen(QPen(layout->textColor(), m_geometry.scaleFactor()));
        // Under the text, or at the right of a vertical column (the top of its line).
        for (const QRectF &box : layout->rectsForCharacterRange(m_markedRange)) {
            const qreal y = m_geometry.isVertical() ? box.top() + 1 : box.bottom() - 1;
            painter->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        }
        painter->restore();
    }
    if (m_caretOn && hasFocus()) {
        for (const Range &selected : m_selection) {
            // The end of the drawn part is included, since a caret may stand behind the last
            // character.
            if (selected.isEmpty() && selected.location >= glyphs.location &&
                selected.location <= glyphs.end())
                drawInsertionPoint(painter, insertionPointRect(selected.location));
        }
    }
}

void TextViewBase::drawInsertionPoint(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, m_caretColor);
}

void TextViewBase::restartCaretBlink()
{
    // The caret shows at once and the timer starts over, so it stays solid while the user types or
    // moves it. A view that cannot be edited shows none.
    m_caretOn = m_editable && hasFocus();
    if (m_caretOn)
        m_caretTimer.start();
    else
        m_caretTimer.stop();
}

void TextViewBase::blinkCaret()
{
    m_caretOn = !m_caretOn;
    viewport()->update();
}

void TextViewBase::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
    viewport()->update();
}

void TextViewBase::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Typing after the focus returns is a new undo step.
    m_typing.reset();
    m_spellingHoldBack = NotFound;
    m_caretTimer.stop();
    m_caretOn = false;
    viewport()->update();
}

// Mouse ------------------------------------------------------------------------------------------

void TextViewBase::mousePressEvent(QMouseEvent *event)
{
    beginUserEvent();
    if (event->button() == Qt::MiddleButton && m_selectable) {
        setFocus(Qt::MouseFocusReason);
        pastePrimarySelectionAt(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton || !m_selectable) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const qsizetype index = characterIndexForViewportPoint(event->position());
    if (event->modifiers() & Qt::ShiftModifier) {
        // The far end stays at the anchor of the first range: with the anchor at 10, a click at 4
        // selects {4, 6}.
        const qsizetype anchor = m_anchors.isEmpty() ? 0 : m_anchors.first();
        m_dragAnchor = anchor;
        setSelectedRanges({Range{std::min(anchor, index), std::abs(index - anchor)}});
    } else if (event->modifiers() & Qt::ControlModifier) {
        m_dragAnchor = index;
        QVector<Range> ranges = m_selection;
        // Adds a caret to the selection; setSelectedRanges merges it away if it falls inside a
        // range that is already selected.
        ranges.append(Range{index, 0});
        setSelectedRanges(ranges);
    } else if (event->modifiers() & Qt::AltModifier && !isVerticalLayout()) {
        m_dragAnchor = index;
        // The corner is kept in container coordinates, so it stays on the same spot of the text
        // when the drag scrolls the view.
        m_blockCorner = m_geometry.viewportToContainer(event->position());
        setSelectedRanges({Range{index, 0}});
    } else {
        m_dragAnchor = index;
        setSelectedRanges({Range{index, 0}});
    }
    m_dragging = true;
}

void TextViewBase::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const qsizetype index = characterIndexForViewportPoint(event->position());
    if (m_blockCorner) {
        setSelectedRanges(
            rangesInBlock(*m_blockCorner, m_geometry.viewportToContainer(event->position())));
        scrollRangeToVisible(Range{index, 0});
        return;
    }
    const Range dragged{std::min(m_dragAnchor, index), std::abs(index - m_dragAnchor)};
    QVector<Range> ranges = m_selection;
    // The range that grows with this drag, at first the caret set by the press, is the one
    // touching the drag anchor. It is taken out and put back in its new size, while the other
    // ranges stay.
    if (event->modifiers() & Qt::ControlModifier && ranges.size() > 1) {
        ranges.removeIf([&](const Range &r) {
            return r.contains(m_dragAnchor) || r.location == m_dragAnchor ||
                   r.end() == m_dragAnchor;
        });
        ranges.append(dragged);
    } else {
        ranges = {dragged};
    }
    setSelectedRanges(ranges);
    scrollRangeToVisible(Range{index, 0});
}

void TextViewBase::mouseReleaseEvent(QMouseEvent *event)
{
    // Makes up for the updates that setSelectedRanges held back during the drag.
    if (m_dragging)
        schedulePrimarySelectionUpdate();
    m_dragging = false;
    m_blockCorner.reset();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

QVector<Range> TextViewBase::rangesInBlock(QPointF corner, QPointF oppositeCorner) const
{
    const QRectF block = QRectF(corner, oppositeCorner).normalized();
    const qsizetype length = textStorage() ? textStorage()->length() : 0;
    QVector<Range> ranges;
    // Starts at the line under the top of the block and goes down line by line, with one range for
    // each.
    qsizetype glyph = m_layoutManager->characterIndexForPoint(block.topLeft());
    while (true) {
        Range line;
        const QRectF lineRect = m_layoutManager->lineFragmentRectForGlyphAtIndex(glyph, &line);
        // The test for an empty list ensures at least one range, even when the first line lies
        // below the block.
        if (lineRect.top() > block.bottom() && !ranges.isEmpty())
            break;
        // Asking at the middle height of the line makes both hits fall on this line and not on a
        // neighbour. Where the line is too short to reach the block, both hits agree and leave a
        // caret.
        const qreal middle = lineRect.center().y();
        const qsizetype start = m_layoutManager->characterIndexForPoint({block.left(), middle});
        const qsizetype end = m_layoutManager->characterIndexForPoint({block.right(), middle});
        ranges.append(Range{start, std::max<qsizetype>(0, end - start)});
        // A line of no length would never move the loop forward, and the last line has no
        // successor, so both end it.
        if (line.length <= 0 || line.end() >= length)
            break;
        glyph = line.end();
    }
    return ranges;
}

void TextViewBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype index = characterIndexForViewportPoint(event->position());
    // The caret is placed first, as selectWord works from the current selection. No drag begins
    // here, so moving the mouse afterwards leaves the word selected.
    setSelectedRanges({Range{index, 0}});
    selectWord();
}

} // namespace platform
