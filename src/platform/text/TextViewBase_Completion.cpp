// Word completion of the text view base: the partial word before the caret, the words offered
// for it and the list that shows them.
#include "platform/text/CompletionPopup.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace platform {

namespace {
// Completes the word before the caret from words already in the text. complete() finds the partial
// word, gathers the longer words that start with it and opens a popup list. The popup puts its
// current word into the view through insertCompletion() when it opens and when the row moves, then
// once more, as final, when a key, a click or hiding ends it. Both sides rely on the partial range
// staying fixed while the rest of the proposed word is selected right behind it, so that each
// proposal replaces the one before.
bool isCompletionCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

TextViewBase::CompletionMovement movementForKey(int key)
{
    using Movement = TextViewBase::CompletionMovement;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Movement::Return;
    case Qt::Key_Tab:
        return Movement::Tab;
    case Qt::Key_Left:
        return Movement::Left;
    case Qt::Key_Right:
        return Movement::Right;
    case Qt::Key_Escape:
        return Movement::Cancel;
    default:
        return Movement::Other;
    }
}
} // namespace

// The popup ------------------------------------------------------------------------------------

CompletionPopup::CompletionPopup(TextViewBase *view, Range partialRange, const QStringList &words,
                                 int selectedIndex)
    : QListWidget(view), m_view(view), m_partialRange(partialRange),
      m_original(view->textStorage()->mid(partialRange.location, partialRange.length))
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    addItems(words);
    // The list must not be empty, since std::clamp needs an upper bound no lower than its lower
    // one; complete() returns earlier when there are no words.
    setCurrentRow(std::clamp(selectedIndex, 0, int(words.size()) - 1));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        finish(item->text(), TextViewBase::CompletionMovement::Other);
    });
}

void CompletionPopup::popUpBelow(const QRect &globalCaretRect)
{
    // At most ten rows show and the rest scroll: 25 words in rows 18 high give 180, plus the frame
    // at top and bottom.
    const int rows = std::min(count(), 10);
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height());
    const int width = std::max(sizeHintForColumn(0) + verticalScrollBar()->sizeHint().width(), 80);
    resize(width + 2 * frameWidth(), rows * rowHeight + 2 * frameWidth());
    QPoint at = globalCaretRect.bottomLeft();
    if (const QScreen *screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // A list that would run past the bottom of the screen goes above the caret's line instead.
        if (at.y() + height() > area.bottom())
            at.setY(globalCaretRect.top() - height());
        at.setX(std::min(at.x(), area.right() - width));
    }
    move(at);
    show();
    // The preselected word goes into the text as soon as the list shows, before any key is
    // pressed.
    propose(currentRow(), TextViewBase::CompletionMovement::Other);
}

QString CompletionPopup::currentWord() const
{
    return currentItem() ? currentItem()->text() : m_original;
}

void CompletionPopup::propose(int row, TextViewBase::CompletionMovement movement)
{
    if (row < 0 || row >= count() || !m_view)
        return;
    setCurrentRow(row);
    m_view->insertCompletion(item(row)->text(), m_partialRange, movement, false);
}

void CompletionPopup::finish(const QString &word, TextViewBase::CompletionMovement movement)
{
    if (m_finished)
        return;
    // Set before close(), which hides the list: hideEvent() would otherwise finish a second time.
    m_finished = true;
    const QPointer<TextViewBase> view = m_view;
    // Cancelling puts back the letters as they were typed. A proposal may have changed their case,
    // "hel" standing as "Hel" by now.
    const QString chosen = movement == TextViewBase::CompletionMovement::Cancel ? m_original : word;
    close();
    if (view)
        view->insertCompletion(chosen, m_partialRange, movement, true);
}

void CompletionPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // At either end of the list the same row is proposed again; the keys do not wrap round.
        propose(std::max(currentRow() - 1, 0), TextViewBase::CompletionMovement::Up);
        return;
    case Qt::Key_Down:
        propose(std::min(currentRow() + 1, count() - 1), TextViewBase::CompletionMovement::Down);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
        finish(currentWord(), movementForKey(event->key()));
        return;
    default:
        break;
    }
    // Any other key accepts the word and, if it carries text, is sent on to the view, so a typed
    // full stop lands after the completed word.
    const QPointer<TextViewBase> view = m_view;
    finish(currentWord(), TextViewBase::CompletionMovement::Other);
    if (view && !event->text().isEmpty()) {
        QKeyEvent again(event->type(), event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(view, &again);
    }
}

void CompletionPopup::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    // Closed from outside, by a click elsewhere.
    if (!m_finished)
        finish(currentWord(), TextViewBase::CompletionMovement::Other);
}

// The view's side --------------------------------------------------------------------------------

Range TextViewBase::rangeForUserCompletion() const
{
    const TextStorage *text = textStorage();
    if (!text)
        return Range{NotFound, 0};
    // A selection counts by its start. In "foo ba" with the caret at 6 the walk back stops at the
    // space and gives {4, 2}; right after a space the range is empty and no words are offered.
    const qsizetype end = std::clamp<qsizetype>(selectedRange().location, 0, text->length());
    qsizetype start = end;
    while (start > 0 && isCompletionCharacter(text->characterAt(start - 1)))
        --start;
    return Range{start, end - start};
}

QStringList TextViewBase::proposedCompletions(Range range) const
{
    const TextStorage *storage = textStorage();
    if (!storage || range.location == NotFound || range.length <= 0)
        return {};
    const QString &text = storage->string();
    const QString prefix = text.mid(range.location, range.length);
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isCompletionCharacter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isCompletionCharacter(text.at(end)))
            ++end;
        const QString word = text.mid(i, end - i);
        // Only longer words qualify, so the partial word is not offered for itself. Matching
        // ignores case but the test for duplicates does not: for "to", the text "total Total tone
        // to" gives total, Total and tone.
        if (word.size() > prefix.size() && word.startsWith(prefix, Qt::CaseInsensitive) &&
            !words.contains(word))
            words.append(word);
        i = end;
    }
    return words;
}

QStringList TextViewBase::completionsForPartialWordRange(Range range, int *indexOfSelectedItem)
{
    if (indexOfSelectedItem)
        *indexOfSelectedItem = 0;
    return proposedCompletions(range);
}

void TextViewBase::insertCompletion(const QString &word, Range range, CompletionMovement movement,
                                    bool isFinal)
{
    Q_UNUSED(movement);
    const TextStorage *text = textStorage();
    if (!text || range.location == NotFound || range.location > text->length())
        return;
    // What a proposal put in earlier is selected right after the partial word: replace it too.
    Range target = range;
    // With "to" at {10, 2}, proposing "total" leaves {12, 3} selected. Proposing "tone" next finds
    // the selection starting at 12, the end of the partial range, and so replaces {10, 5} and
    // selects {12, 2}. A final "tone" leaves the caret at 14.
    const Range selected = selectedRange();
    if (selected.location == range.end())
        target.length += selected.length;
    target.length = std::min(target.length, text->length() - target.location);
    if (!replaceCharacters(target, word))
        return;
    if (isFinal)
        setSelectedRange(Range{range.location + word.size(), 0});
    else
        setSelectedRange(Range{range.end(), std::max<qsizetype>(word.size() - range.length, 0)});
}

QWidget *TextViewBase::completionPopup() const
{
    return m_completionPopup && m_completionPopup->isVisible() ? m_completionPopup : nullptr;
}

void TextViewBase::complete()
{
    if (completionPopup())
        return;
    const Range range = rangeForUserCompletion();
    int selected = 0;
    const QStringList words = range.location == NotFound
                                  ? QStringList()
                                  : completionsForPartialWordRange(range, &selected);
    if (words.isEmpty()) {
        QApplication::beep();
        return;
    }
    auto *popup = new CompletionPopup(this, range, words, selected);
    m_completionPopup = popup;
    // The list hangs from the start of the partial word, not from the caret, so it lines up with
    // the letters it completes.
    const QRect caret =
        m_geometry.containerToViewport(insertionPointRect(range.location)).toAlignedRect();
    popup->popUpBelow(QRect(viewport()->mapToGlobal(caret.topLeft()), caret.size()));
}

} // namespace platform
