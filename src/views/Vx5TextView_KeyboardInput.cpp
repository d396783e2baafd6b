// Keyboard input of the editing text view: key bindings (one or two strokes), literal next
// key, automatic indentation, tabs as spaces, the page break and the completion trigger.
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/TickClock.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/AutoIndent.h"
#include "views/EditingViewDocument.h"
#include "views/KeyBindingSource.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>

using platform::Range;
using views::KeyStroke;
using views::KeyStrokeInterpreter;

namespace {
const QString atokUndoFixing = QStringLiteral("ATOKUndoFixing:");
const QString newlineIgnoringFieldEditor = QStringLiteral("insertNewlineIgnoringFieldEditor:");
constexpr int htmlSourceDocumentType = -4;

// Removes one trailing colon, so "insertTab:" is looked up as "insertTab".
QString selectorName(const QString &command)
{
    return command.endsWith(QLatin1Char(':')) ? command.chopped(1) : command;
}
} // namespace

void Vx5TextView::keyPressEvent(QKeyEvent *event)
{
    EditingViewDocument *doc = document();
    if (doc)
        doc->postponeLazyUpdate();
    // One tick value serves both the key-in note and the stroke lookup, so the two agree about
    // when this key arrived.
    const quint64 now = platform::TickClock::ticks();
    m_keys.noteKeyin(now);
    KeyStroke stroke = KeyStroke::fromKeyEvent(event->key(), event->modifiers(), event->text());
    // An input method composing, or a bare modifier key: no binding is looked up.
    if (hasMarkedText() || stroke.character == 0 || m_atokUndoFixing) {
        // Once the input method has marked text, the ATOK state has served its purpose. Until then
        // the flag sends each key straight to the base class.
        if (hasMarkedText())
            m_atokUndoFixing = false;
        platform::TextViewBase::keyPressEvent(event);
        return;
    }
    // The key after insertControlCode is inserted literally. The flag is cleared even if the key
    // has no text, and any half-entered binding is forgotten, so the next stroke starts afresh.
    if (m_inputControlKey) {
        m_inputControlKey = false;
        m_keys.reset();
        m_eventSuspended.reset();
        if (!event->text().isEmpty())
            insertText(event->text());
        return;
    }
    // Must match the same step in takesKeyBeforeShortcuts; otherwise an Alt stroke could be
    // claimed there and then find no binding here.
    if (doc && doc->verticalLayoutFlag())
        stroke.character = views::rotatedForVerticalLayout(stroke.character);
    const auto decision = m_keys.strokeArrived(stroke, views::KeyBindingSource::current(), now);
    switch (decision.kind) {
    case KeyStrokeInterpreter::Decision::PerformCommand:
        m_eventSuspended.reset();
        performBoundCommand(decision.command, event);
        break;
    case KeyStrokeInterpreter::Decision::HoldStroke:
        // Qt's event does not outlive this handler, so a copy is kept until the second stroke
        // decides what becomes of it.
        m_eventSuspended.reset(event->clone());
        break;
    case KeyStrokeInterpreter::Decision::ReplayHeldAndCurrent: {
        // Moved out of the member before it is handed on, so no held stroke remains while the base
        // class works. The held key goes first to keep the typing order.
        const std::unique_ptr<QKeyEvent> held = std::move(m_eventSuspended);
        if (held)
            handToPlatform(held.get());
        handToPlatform(event);
        break;
    }
    case KeyStrokeInterpreter::Decision::HandToPlatform:
        // The base class inserts the character first, because the trigger measures the word before
        // the caret as it stands afterwards.
        handToPlatform(event);
        runCompletionTrigger(stroke.character);
        break;
    }
}

bool Vx5TextView::takesKeyBeforeShortcuts(const QKeyEvent *key) const
{
    if (platform::TextViewBase::takesKeyBeforeShortcuts(key) || m_inputControlKey)
        return true;
    // An Alt stroke that a key binding takes is the view's; any other reaches the menu bar.
    if (!(key->modifiers() & Qt::AltModifier) || hasMarkedText() || m_atokUndoFixing)
        return false;
    KeyStroke stroke = KeyStroke::fromKeyEvent(key->key(), key->modifiers(), key->text());
    if (stroke.character == 0)
        return false;
    if (EditingViewDocument *doc = document(); doc && doc->verticalLayoutFlag())
        stroke.character = views::rotatedForVerticalLayout(stroke.character);
    // Asks without taking the stroke; the actual lookup happens when keyPressEvent receives the
    // key.
    return m_keys.takesStroke(stroke, views::KeyBindingSource::current());
}

void Vx5TextView::performBoundCommand(const QString &command, QKeyEvent *event)
{
    // Goes to the base class directly, since calling this view's own handler would look up the
    // same binding again. The flag is set afterwards, for the keys that follow.
    if (command == atokUndoFixing) {
        platform::TextViewBase::keyPressEvent(event);
        m_atokUndoFixing = true;
        return;
    }
    // Kept for the length of the command so that insertNewline can see Shift from the event
    // itself.
    m_currentKeyModifiers = event->modifiers();
    if (command == newlineIgnoringFieldEditor) {
        insertNewlineIgnoringFieldEditor();
    } else if (!doCommandBySelector(selectorName(command))) {
        EditingViewDocument *doc = document();
        if (!doc || !doc->performTextCommand(command))
            platform::Alert::beep();
    }
    m_currentKeyModifiers = Qt::NoModifier;
}

void Vx5TextView::handToPlatform(QKeyEvent *event)
{
    m_currentKeyModifiers = event->modifiers();
    platform::TextViewBase::keyPressEvent(event);
    m_currentKeyModifiers = Qt::NoModifier;
}

void Vx5TextView::releaseHeldStroke()
{
    // The stroke is taken out and the interpreter reset before it is played, so it acts as an
    // ordinary key and no longer as the start of a binding.
    const std::unique_ptr<QKeyEvent> held = std::move(m_eventSuspended);
    m_keys.reset();
    if (held)
        handToPlatform(held.get());
}

qsizetype Vx5TextView::completionPartialWordLength() const
{
    const platform::TextStorage *text = textStorage();
    const qsizetype end =
        std::clamp<qsizetype>(selectedRange().location, 0, text ? text->length() : 0);
    // Counts back from the caret over letters, digits and underscores: "x.ab" with the caret at
    // its end gives 2, since the dot stops the count.
    qsizetype start = end;
    while (start > 0 && (text->characterAt(start - 1).isLetterOrNumber() ||
                         text->characterAt(start - 1) == u'_'))
        --start;
    return end - start;
}

void Vx5TextView::runCompletionTrigger(char16_t character)
{
    EditingViewDocument *doc = document();
    // Other characters return here without touching a running timer. An underscore counts towards
    // the word length but does not trigger by itself.
    if (!doc || !QChar(character).isLetterOrNumber() || !doc->isAutoCompletion() || hasMarkedText())
        return;
    const QVariant startLength =
        platform::UserDefaults::standard().object(settingskey::completionStartLen);
    // Without a stored setting, three characters are needed: the second letter of a word stops the
    // timer and the third starts it.
    const qsizetype minimum = startLength.isValid() ? startLength.toLongLong() : 3;
    if (completionPartialWordLength() >= minimum) {
        doc->startCompletionTimer();
        doc->setCompletionInsertionIndex(selectedRange().location);
    } else {
        doc->stopCompletionTimer();
        doc->setCompletionInsertionIndex(platform::NotFound);
    }
}

// ---- commands --------------------------------------------------------------------------------

void Vx5TextView::insertNewline()
{
    EditingViewDocument *doc = document();
    // The stored modifiers matter for a replayed stroke, whose Shift key may be up again by now;
    // the live state covers calls that do not come from a key event.
    const bool shifted = (m_currentKeyModifiers & Qt::ShiftModifier) ||
                         (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (doc && shifted && doc->revertDocumentType() == htmlSourceDocumentType) {
        insertText(doc->isXHTML() ? QStringLiteral("<br />") : QStringLiteral("<br>"));
        return;
    }
    QString indentation;
    const platform::TextStorage *storage = textStorage();
    if (doc && doc->autoIndent() && storage && storage->length() > 0) {
        // Only the caret's line is read: a keystroke never needs the whole text.
        const qsizetype caret =
            std::clamp<qsizetype>(selectedRange().location, 0, storage->length());
        qsizetype start = caret;
        while (start > 0 && storage->characterAt(start - 1) != u'\n')
            --start;
        // Worked out before the newline goes in, while the caret is still on the line whose
        // indentation is copied.
        indentation =
            views::AutoIndent::indentationAt(storage->mid(start, caret - start), caret - start);
    }
    platform::TextViewBase::insertNewline();
    if (!indentation.isEmpty())
        insertText(indentation);
}

void Vx5TextView::insertTab()
{
    // Remembered before the tab replaces the selection, because the tab then stands at exactly
    // this location with length 1.
    const qsizetype location = selectedRange().location;
    platform::TextViewBase::insertTab();
    EditingViewDocument *doc = document();
    if (!doc || !doc->spacesForTab())
        return;
    doc->doTabToSpaceForRange(Range{location, 1});
    // The conversion can leave the new spaces selected, as convertTabsToSpaces does. Collapsing to
    // the end lets typing continue behind them.
    const Range converted = selectedRange();
    setSelectedRange(Range{converted.end(), 0});
}

void Vx5TextView::insertPageBreak()
{
    // On pages the form feed stands alone; the window view ends its line too.
    insertText(containerPlacement() ? QStringLiteral("\f") : QStringLiteral("\f\n"));
}

void Vx5TextView::insertControlCode()
{
    m_inputControlKey = true;
}

void Vx5TextView::insertNewlineIgnoringFieldEditor()
{
    // Stepping back leaves the caret in front of the new line break.
    platform::TextViewBase::insertNewline();
    moveBackward();
}

void Vx5TextView::cancelOperation()
{
    if (window() && window()->isFullScreen())
        window()->showNormal();
}

void Vx5TextView::convertTabsToSpaces(Range range)
{
    if (!layoutManager() || range.length <= 0)
        return;
    range = clampedRanges({range}).first();
    const qreal spaceWidth = QFontMetricsF(layoutManager()->font()).horizontalAdvance(u' ');
    const QString original = textStorage()->mid(range.location, range.length);
    QString converted;
    // The result is built apart from the storage, so each tab is measured in the unchanged layout
    // and its offset stays valid.
    for (qsizetype offset = 0; offset < original.size(); ++offset) {
        if (original.at(offset) != u'\t') {
            converted += original.at(offset);
            continue;
        }
        const QVector<QRectF> rects =
            layoutManager()->rectsForCharacterRange(Range{range.location + offset, 1});
        // The laid-out width of the tab decides how many spaces replace it. If the layout gives no
        // rectangle, the tab counts as one space wide.
        const qreal extent = rects.isEmpty() ? spaceWidth : rects.first().width();
        converted += QString(views::AutoIndent::spacesForTab(extent, spaceWidth), u' ');
    }
    // A range without tabs causes no edit and keeps the selection.
    if (converted == original)
        return;
    // The selection moves to the converted text only if the replacement was accepted.
    if (replaceCharacters(range, converted))
        setSelectedRange(Range{range.location, converted.size()});
}
