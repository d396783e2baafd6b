/*
 * Runs a small text field that shares its text with other fields through notifications. An edit or
 * setString() ends in post(); a field observing that name takes the text through
 * setStringSilently(), which posts nothing, so the exchange stops there. keyPressEvent() sorts
 * keys into focus moves, the window's default button, the regular-expression toggle and typing.
 * Typing a letter or digit may start a timer that asks for completions when it fires.
 */
#include "find/Vx5FindTextView.h"

#include "fileio/TextSearch.h"
#include "find/Vx5FindNotifications.h"
#include "find/Vx5RegExpTint.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "tools/Vx5FindFieldCompletion.h"
#include "views/KeyBindingSource.h"
#include "views/Vx5LayoutManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>

using platform::defaults;
using platform::Range;

namespace {
// One toggle shared by all the fields, created on first use; it stays empty until
// setRegExpressionToggle() is called.
std::function<void()> &regExpressionToggle()
{
    static std::function<void()> toggle;
    return toggle;
}

// Takes the family from the user's plain font but the size from the system's general font, so a
// large document font does not enlarge the field.
QFont fieldFont()
{
    QFont font(defaults().stringForKey(settingskey::plainFontName));
    font.setPointSizeF(QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
    return font;
}

// Whether the key types a letter or digit (beyond ASCII too).
bool typesLetterOrDigit(const QKeyEvent *event)
{
    // Looks at the first character alone; keys without text, such as a bare Shift, give false.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isLetterOrNumber();
}
} // namespace

Vx5FindTextView::Vx5FindTextView(QWidget *parent)
    : platform::TextViewBase(parent), m_storage(new platform::TextStorage(this)),
      m_container(std::make_unique<platform::TextContainer>()),
      m_layout(new Vx5LayoutManager(this)), m_undo(new platform::UndoManager(this)),
      m_completionInsertionIndex(platform::NotFound)
{
    // Builds the chain from storage through layout manager to container before the view is given
    // the layout manager. The container belongs to the unique_ptr, while the storage, layout
    // manager and undo manager are created with this view as their parent.
    m_container->setWidthTracksTextView(true);
    m_layout->setTextContainer(m_container.get());
    m_layout->setInvisibles(0xFF);
    m_layout->setInvisibleColor(Qt::gray);
    m_layout->setFont(fieldFont());
    m_storage->addLayoutManager(m_layout);
    setLayoutManager(m_layout);
    setUndoManager(m_undo);
    // Read once, like the font, so a later change of the setting does not reach an existing field
    // from here.
    setAllowsUndo(defaults().boolForKey(settingskey::undoEnabled));
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRegExpressionBackground(false);
    m_completionTimer.setSingleShot(true);
    connect(&m_completionTimer, &QTimer::timeout, this, &Vx5FindTextView::doCompletion);
    // Registered under `this`, so the single removeObserver() call in the destructor ends this
    // observation and the one from setObserverFor().
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5FindNotifications::regExpressionDidChange, this,
        [this](const platform::Notification &notification) {
            setRegExpressionBackground(Vx5FindNotifications::value(notification).toBool());
        });
}

Vx5FindTextView::~Vx5FindTextView()
{
    stopCompletionTimer();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Detaches the view while the layout manager and the container still exist; the container goes
    // with the members, before the base class is torn down.
    setLayoutManager(nullptr);
}

void Vx5FindTextView::setRegExpressionToggle(std::function<void()> toggle)
{
    regExpressionToggle() = std::move(toggle);
}

void Vx5FindTextView::setObserverFor(const QString &name)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // The old name is dropped first, so a field follows one name at a time and setting the same
    // name twice does not deliver its posts twice. An empty name just ends the observation.
    if (!m_observedName.isEmpty())
        center.removeObserver(this, m_observedName);
    m_observedName = name;
    if (!name.isEmpty()) {
        center.addObserver(name, this, [this](const platform::Notification &notification) {
            toolbarStringDidChanged(notification);
        });
    }
}

void Vx5FindTextView::setString(const QString &text)
{
    setStringSilently(text);
    post();
}

void Vx5FindTextView::setStringSilently(const QString &text)
{
    // An unfinished input-method composition is ended before the text under it is replaced.
    if (hasMarkedText())
        unmarkText();
    m_storage->setString(text);
    // The old selection may lie beyond the new text, so the caret goes to its end.
    setSelectedRange(Range{text.size(), 0});
    breakUndoCoalescing();
}

void Vx5FindTextView::didChangeText()
{
    // The base class finishes its own handling first; the post then carries the edited text to the
    // other fields.
    platform::TextViewBase::didChangeText();
    post();
}

void Vx5FindTextView::post()
{
    if (!m_notificationString.isEmpty())
        Vx5FindNotifications::post(m_notificationString, string(), this);
}

void Vx5FindTextView::toolbarStringDidChanged(const platform::Notification &notification)
{
    // A field must skip its own post: taking it would reset the text while typing and move the
    // caret to the end. With "abc" and the caret after "a", it would jump from 1 to 3.
    if (Vx5FindNotifications::isFrom(notification, this))
        return;
    setStringSilently(Vx5FindNotifications::value(notification).toString());
}

void Vx5FindTextView::setRegExpressionBackground(bool on)
{
    setBackgroundColor(Vx5RegExpTint::backgroundColor(on));
}

// Focus
// --------------------------------------------------------------------------------------------

void Vx5FindTextView::focusInEvent(QFocusEvent *event)
{
    platform::TextViewBase::focusInEvent(event);
    // Moving into the field selects all its text, so typing replaces it. Coming back from another
    // window or a popup keeps the selection the user had, which focusOutEvent() spares for the
    // same two reasons.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setSelectedRange(Range{0, m_storage->length()});
}

void Vx5FindTextView::focusOutEvent(QFocusEvent *event)
{
    platform::TextViewBase::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setSelectedRange(Range{0, 0});
}

// Keys
// ---------------------------------------------------------------------------------------------

bool Vx5FindTextView::isBoundToToggleRegExpression(const QKeyEvent *event) const
{
    const views::KeyStroke stroke =
        views::KeyStroke::fromKeyEvent(event->key(), event->modifiers(), event->text());
    // A key without a character has no binding to look up.
    if (stroke.character == 0)
        return false;
    return views::KeyBindingSource::current().value(stroke.keyset()) ==
           QLatin1String("toggleRegExpression:");
}

void Vx5FindTextView::keyPressEvent(QKeyEvent *event)
{
    // Tab and Backtab are excepted because they are handled below even when they carry no text.
    const bool noCharacters = event->text().isEmpty() &&
                              views::functionKeyCharacter(event->key()) == 0 &&
                              event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
    // During a composition the input method needs Tab and Return as well, so the base class gets
    // the key before any special handling.
    if (hasMarkedText() || noCharacters) {
        platform::TextViewBase::keyPressEvent(event);
        return;
    }
    const bool altOrCtrl = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    const int key = event->key();
    const bool tab = key == Qt::Key_Tab;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The Alt and Ctrl cases must be tested before the plain ones, or this key would move the
    // focus and Return would go to the window.
    if (tab && altOrCtrl) {
        doCommandBySelector(QStringLiteral("insertTab")); // how a tab gets into a find string
    } else if (enter && altOrCtrl) {
        platform::TextViewBase::keyPressEvent(event);
    } else if (tab || key == Qt::Key_Backtab) {
        // Tab and Backtab both go to the one linked field and differ just in the focus reason.
        // Without a linked field the key does nothing.
        if (m_nextFindTextView)
            m_nextFindTextView->setFocus(tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    } else if (enter) {
        event->ignore(); // the window's default button takes it
    } else if (isBoundToToggleRegExpression(event)) {
        // The key is used up even when no toggle is set, so its character does not end up in the
        // text.
        if (regExpressionToggle())
            regExpressionToggle()();
    } else {
        // The character goes in first, so the completion step measures the word and the caret with
        // it included.
        platform::TextViewBase::keyPressEvent(event);
        runCompletionStep(event);
    }
}

// Completion --------------------------------------------------------------------------------------

bool Vx5FindTextView::isAutoCompletion() const
{
    return defaults().boolForKey(settingskey::autoCompletion);
}

void Vx5FindTextView::runCompletionStep(const QKeyEvent *event)
{
    if (!typesLetterOrDigit(event) || !isAutoCompletion() || hasMarkedText())
        return;
    const qint64 startLength = defaults().integerForKey(settingskey::completionStartLen);
    // With a start length of 3, "fi" stops the timer and clears the index, while "fin" starts it
    // and remembers the caret. A length of 0 lets the first letter start it.
    if (rangeForUserCompletion().length >= startLength) {
        startCompletionTimer();
        m_completionInsertionIndex = selectedRange().location;
    } else {
        stopCompletionTimer();
        m_completionInsertionIndex = platform::NotFound;
    }
}

void Vx5FindTextView::startCompletionTimer()
{
    stopCompletionTimer();
    const double seconds = defaults().doubleForKey(settingskey::completionDelay);
    // The setting is in seconds: 0.25 becomes 250 ms, and a negative value counts as 0. As each
    // further letter restarts the timer, completion waits for a pause in typing.
    m_completionTimer.start(int(std::max(0.0, seconds) * 1000));
}

void Vx5FindTextView::stopCompletionTimer()
{
    m_completionTimer.stop();
}

void Vx5FindTextView::doCompletion()
{
    // Matters when this is called directly with the timer still pending; otherwise completion
    // would run a second time.
    stopCompletionTimer();
    complete();
}

QStringList Vx5FindTextView::completionsForPartialWordRange(Range range, int *indexOfSelectedItem)
{
    // The first proposal is preselected; callers may pass null if they do not want the index.
    if (indexOfSelectedItem)
        *indexOfSelectedItem = 0;
    return Vx5FindFieldCompletion::completions(string(), range, proposedCompletions(range),
                                               Vx5FindFieldCompletion::frontDocumentWords(),
                                               defaults());
}

Range Vx5FindTextView::widenedForCompletion(Range range) const
{
    if (!defaults().boolForKey(settingskey::completionByWord))
        return range;
    const Range word = wordRangeForCompletion(string(), range);
    // Never shorter than the given range. A range of 3 characters in a word of 7 becomes 7, and a
    // shorter word leaves the length at 3.
    return Range{word.location, std::max(range.length, word.length)};
}

void Vx5FindTextView::insertCompletion(const QString &word, Range range,
                                       CompletionMovement movement, bool isFinal)
{
    const bool inlineCompletion = defaults().boolForKey(settingskey::inlineCompletion);
    if (isFinal) {
        const bool byKey =
            movement == CompletionMovement::Tab || movement == CompletionMovement::Return ||
            movement == CompletionMovement::Left || movement == CompletionMovement::Right;
        // A final choice made in some other way, with inline completion off, leaves the text as it
        // is.
        if (byKey || inlineCompletion)
            platform::TextViewBase::insertCompletion(word, range, movement, true);
        return;
    }
    // The rest of the word after the caret joins the selection, so the completion replaces it;
    // what an earlier proposal put in is selected already.
    const Range widened = widenedForCompletion(range);
    // Applies when the caret sits right behind the typed part. In "printer" with the caret after
    // "pri", the range is 0 to 3 and the widened one 0 to 7, so the selection becomes 4 characters
    // from 3. A selection already reaching that far is left alone.
    const Range selected = selectedRange();
    if (widened.length > range.length && selected.location == range.end() &&
        widened.end() > selected.end())
        setSelectedRange(Range{selected.location, widened.end() - selected.location});
    if (inlineCompletion)
        platform::TextViewBase::insertCompletion(word, range, movement, false);
}

QSize Vx5FindTextView::sizeHint() const
{
    // Room for three lines; minimumSizeHint() allows one. At a line height of 16 and a frame of 1
    // that makes 54 and 22 pixels.
    return QSize(320, fontMetrics().height() * 3 + 2 * frameWidth() + 4);
}

QSize Vx5FindTextView::minimumSizeHint() const
{
    return QSize(80, fontMetrics().height() + 2 * frameWidth() + 4);
}
