// The pointer in the editing text view: Ctrl+click on saved find results, web and mail
// addresses; Ctrl+Alt+drag that moves the text like a sheet of paper; a double click on a
// bracket; clicks on links; the pointer shapes and the context menu.
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "platform/text/ContainerPlacement.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/LinkDescription.h"
#include "views/TextClickTarget.h"
#include "views/VelloxCursor.h"
#include "views/Vx5ContextMenuScripts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

using platform::Range;

namespace {
// Presses are masked with these two keys before comparing, so Shift held as well does not prevent
// a paper drag.
constexpr Qt::KeyboardModifiers paperDragKeys = Qt::ControlModifier | Qt::AltModifier;
} // namespace

// Turns a point into a caret position from 0 to the text length, not into the character under it.
// The right half of a character gives the position after it: glyph 4 with fraction 0.7 gives 5.
// Without text or layout the answer is 0.
qsizetype Vx5TextView::characterIndexOfPoint(QPointF viewportPoint)
{
    platform::LayoutManager *layout = layoutManager();
    platform::TextStorage *storage = textStorage();
    if (!layout || !storage || storage->length() == 0)
        return 0;
    const QPointF point = geometry().viewportToContainer(viewportPoint);
    qreal fraction = 0;
    qsizetype glyph = layout->glyphIndexForPoint(point, &fraction);
    const qsizetype length = storage->length();
    if (glyph >= length)
        return length;
    // A hit on a line feed stays before it, since the position after it is already on the next
    // line. Only the last line feed of the text, with the point below its line, gives the end of
    // the text.
    if (storage->characterAt(glyph) == u'\n') {
        const qreal bottom = layout->lineFragmentRectForGlyphAtIndex(glyph).bottom();
        if (glyph == length - 1 && point.y() > bottom)
            ++glyph;
    } else if (fraction > 0.5) {
        ++glyph;
    }
    return std::min(glyph, length);
}

// Callers pass glyph indexes straight from the layout, so an index outside the text is answered
// with an invalid variant instead of being looked up.
QVariant Vx5TextView::linkAt(qsizetype index) const
{
    platform::TextStorage *storage = textStorage();
    if (!storage || index < 0 || index >= storage->length())
        return {};
    return storage->attributesAt(index).value(views::LinkAttributeName);
}

// ---- presses ---------------------------------------------------------------------------------

void Vx5TextView::mousePressEvent(QMouseEvent *event)
{
    // Each press forgets the link of the one before; only a plain left press on a link sets it
    // again, for the release to follow.
    m_linkPressIndex = -1;
    // Where the page placement says so, a single click only gives the view focus and leaves the
    // caret where it is. Double-click events are not stopped here.
    if (const platform::ContainerPlacement *placement = containerPlacement();
        placement && event->button() == Qt::LeftButton &&
        event->type() == QEvent::MouseButtonPress &&
        placement->keepsCaretOnClickAt(geometry().viewportToBounds(event->position()))) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event->button() == Qt::LeftButton && textStorage()) {
        const Qt::KeyboardModifiers keys = event->modifiers() & paperDragKeys;
        // The base class never sees this press, so no selection starts; moves and the release look
        // at m_paperDragging first.
        if (keys == paperDragKeys) {
            beginUserEvent();
            m_paperDragging = true;
            m_paperLastGlobal = event->globalPosition();
            viewport()->setCursor(Qt::ClosedHandCursor);
            return;
        }
        // With Alt masked in as well, this means Ctrl without Alt. A click that is not taken goes
        // on as an ordinary press.
        if (keys == Qt::ControlModifier && commandClick(event))
            return;
        if (event->modifiers() == Qt::NoModifier && event->type() == QEvent::MouseButtonPress) {
            const qsizetype glyph = layoutManager()->glyphIndexForPoint(
                geometry().viewportToContainer(event->position()));
            // Only remembered here: whether the press was a click or the start of a selection is
            // known at the release.
            if (linkAt(glyph).isValid())
                m_linkPressIndex = glyph;
            // A press inside the selection may begin dragging it.
            const qsizetype at = characterIndexOfPoint(event->position());
            for (const Range &range : selectedRanges()) {
                // Strictly inside: for a selection from 5 to 9, positions 6 to 8 count, while 5
                // and 9 are ordinary presses. The base class is not called, so the selection stays
                // until a move starts the drag or the release turns it into a caret.
                if (!range.isEmpty() && at > range.location && at < range.end()) {
                    beginUserEvent();
                    setFocus(Qt::MouseFocusReason);
                    m_selectionPressPoint = event->position().toPoint();
                    return;
                }
            }
        }
    }
    platform::TextViewBase::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !textStorage())
        return;
    // A click below a final line feed belongs to the empty line after it.
    const qsizetype index = characterIndexOfPoint(event->position());
    // Runs after the base class has placed its caret and corrects it. In "ab" plus a line feed, a
    // click below the line gives index 3, and the caret goes there if it is not there yet. Shift
    // and Ctrl clicks and multiple selections are left as the base class made them.
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
        index == textStorage()->length() && selectedRanges().size() == 1 &&
        selectedRange().isEmpty() && selectedRange().location != index)
        setSelectedRange(Range{index, 0});
    if (selectedRanges().size() == 1 && selectedRange().isEmpty())
        scrollRangeToVisible(selectedRange());
}

// Ctrl+click: answers whether the click was taken (nothing else then happens).
bool Vx5TextView::commandClick(QMouseEvent *event)
{
    platform::TextStorage *storage = textStorage();
    const qsizetype index = characterIndexOfPoint(event->position());
    // Past the last character there is nothing to look up, and the press carries on as usual. The
    // caller has already checked that there is a text storage.
    if (index >= storage->length())
        return false;
    const Range line = paragraphRangeAt(index);
    EditingViewDocument *doc = document();
    // Plugins are asked before the text is searched for addresses, so they can claim a click on
    // any character.
    if (doc && doc->pluginTookClickAtIndex(index))
        return true;
    // The search is given one paragraph and its location in the text, because the selection it
    // returns is used as a range of the whole document.
    const TextClickTarget target =
        TextClickTarget::find(storage->view(line), line.location, index, doc && doc->isCSS());
    using Kind = TextClickTarget::Kind;
    switch (target.kind) {
    case Kind::None:
        return false;
    // Unlike None, this takes the click although nothing opens, so the caret does not move either.
    case Kind::NothingHere:
        return true;
    case Kind::SavedResultPath:
    case Kind::SavedResultUrl:
        setSelectedRange(target.selection);
        if (doc)
            doc->openSavedResult(target.target, target.found);
        return true;
    case Kind::Address:
        setSelectedRange(target.selection);
        openClickedAddress(target.target);
        return true;
    case Kind::CssUrl:
        setSelectedRange(target.selection);
        // Without a document the address still goes to openCssUrl, which then has no folder to
        // start from and does nothing.
        if (!doc || !doc->pluginTookStyleSheetAddress(target.target))
            openCssUrl(target.target);
        return true;
    }
    return false;
}

void Vx5TextView::openClickedAddress(const QString &address)
{
    // The address is escaped first because fromEncoded expects text that is already
    // percent-encoded.
    const QUrl url =
        QUrl::fromEncoded(TextClickTarget::escapedAddress(address).toUtf8(), QUrl::TolerantMode);
    platform::SafeOpener::openUrl(url, window());
}

// A style sheet's relative address is taken from the sheet's own folder.
void Vx5TextView::openCssUrl(const QString &url)
{
    EditingViewDocument *doc = document();
    const QString path = doc ? doc->documentFilePath() : QString();
    // A document without a file has no folder to resolve against, and an address with a scheme is
    // not relative; both are left unopened.
    if (path.isEmpty() || QUrl(url).isRelative() == false)
        return;
    // Fragment and query are cut before decoding, so an encoded # or ? stays part of the file
    // name: "a%20b.png?v=2#x" becomes "a b.png".
    const QString target = QFileInfo(path).dir().absoluteFilePath(
        QUrl::fromPercentEncoding(url.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8()));
    // Joining can leave ".." in the path; cleanPath folds it, so "/site/css/../img/x.png" becomes
    // "/site/img/x.png".
    platform::SafeOpener::openFile(QDir::cleanPath(target), window());
}

// ---- drags and releases ----------------------------------------------------------------------

void Vx5TextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_paperDragging) {
        const QPointF now = event->globalPosition();
        // Last minus current, so the text follows the hand: a pointer moved 10 to the left raises
        // the horizontal value by 10. The last point is renewed at each move, so each one adds
        // only its own distance.
        const QPointF moved = m_paperLastGlobal - now;
        m_paperLastGlobal = now;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(moved.x()));
        verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(moved.y()));
        // Paints at once instead of waiting for the event loop, which keeps the sheet under the
        // pointer.
        viewport()->repaint();
        return;
    }
    // A point of (-1, -1) means that no press in the selection is waiting. Until the pointer has
    // gone the platform's drag distance, moves are swallowed, so the base class cannot start a new
    // selection.
    if (m_selectionPressPoint.x() >= 0) {
        if ((event->position().toPoint() - m_selectionPressPoint).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before the drag begins, so that later moves do not start another and a later
            // release does not collapse the selection.
            m_selectionPressPoint = QPoint(-1, -1);
            dragSelection();
        }
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        updatePointer(event->position());
        return;
    }
    platform::TextViewBase::mouseMoveEvent(event);
    // Selecting several ranges, or with Alt, shows the crosshair.
    const bool crosshair = selectedRanges().size() > 1 || event->modifiers() & Qt::AltModifier;
    setPointerShape(crosshair ? Qt::CrossCursor : Qt::IBeamCursor);
}

// Sets the cursor only when it changes. The view's own I-beam is recognised by the shape
// BitmapCursor, so any other bitmap cursor put on the viewport would be taken for it and kept.
void Vx5TextView::setPointerShape(Qt::CursorShape shape)
{
    const Qt::CursorShape now = viewport()->cursor().shape();
    if (shape == Qt::IBeamCursor) {
        if (now != Qt::BitmapCursor)
            viewport()->setCursor(views::velloxIBeamCursor());
    } else if (now != shape) {
        viewport()->setCursor(shape);
    }
}

void Vx5TextView::mouseReleaseEvent(QMouseEvent *event)
{
    // The press was kept from the base class, so its release is too. updatePointer replaces the
    // closed hand with the shape that fits the spot.
    if (m_paperDragging) {
        m_paperDragging = false;
        updatePointer(event->position());
        viewport()->update();
        return;
    }
    if (m_selectionPressPoint.x() >= 0) {
        // Pressed in the selection and released without dragging: an ordinary click.
        m_selectionPressPoint = QPoint(-1, -1);
        setSelectedRange(Range{characterIndexOfPoint(event->position()), 0});
    }
    platform::TextViewBase::mouseReleaseEvent(event);
    // Read after the base class has finished the selection, and reset in the same step so that one
    // press is followed at most once. A selection that is not empty means the user dragged over
    // the link, which does not open it.
    const qsizetype pressed = std::exchange(m_linkPressIndex, -1);
    if (pressed < 0 || event->button() != Qt::LeftButton || !selectedRange().isEmpty())
        return;
    const QVariant link = linkAt(pressed);
    EditingViewDocument *doc = document();
    // The document gets the link first. What it does not follow is opened only when the value is a
    // QUrl; a link held as another type does nothing here.
    if (!link.isValid() || (doc && doc->followClickedLink(link, pressed)))
        return;
    if (link.metaType() == QMetaType::fromType<QUrl>())
        platform::SafeOpener::openUrl(link.toUrl(), window());
}

void Vx5TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Outside a page's text area a double click is the page's, not the text's.
    if (const platform::ContainerPlacement *placement = containerPlacement();
        placement && event->button() == Qt::LeftButton &&
        placement->takesDoubleClickAt(geometry().viewportToBounds(event->position())))
        return;
    platform::TextViewBase::mouseDoubleClickEvent(event);
    platform::LayoutManager *layout = layoutManager();
    EditingViewDocument *doc = document();
    if (event->button() != Qt::LeftButton || !layout || !doc || !textStorage() ||
        textStorage()->length() == 0)
        return;
    // Brackets are matched on the character under the pointer, so the plain glyph index is used,
    // not characterIndexOfPoint, which may give the next position.
    const qsizetype glyph =
        layout->glyphIndexForPoint(geometry().viewportToContainer(event->position()));
    // When a bracket was handled, a link waiting for the release is dropped, so the same double
    // click does not open it too.
    if (glyph < textStorage()->length() && doc->balanceBracketAt(glyph))
        m_linkPressIndex = -1;
}

// ---- pointer shapes --------------------------------------------------------------------------

void Vx5TextView::updatePointer(QPointF viewportPoint)
{
    Qt::CursorShape shape = Qt::IBeamCursor;
    // Alt wins over links. The keyboard is asked directly because this method is handed only a
    // position.
    if (QApplication::queryKeyboardModifiers() & Qt::AltModifier)
        shape = Qt::CrossCursor;
    else if (layoutManager() && textStorage() && textStorage()->length() > 0) {
        const QPointF point = geometry().viewportToContainer(viewportPoint);
        const qsizetype glyph = layoutManager()->glyphIndexForPoint(point);
        // The layout can name a glyph for a point that lies outside it, such as in a margin, so
        // the rectangle is checked before showing the hand.
        const bool onGlyph =
            layoutManager()->boundingRectForGlyphRange(Range{glyph, 1}).contains(point);
        if (onGlyph && linkAt(glyph).isValid())
            shape = Qt::PointingHandCursor;
    }
    setPointerShape(shape);
}

// ---- context menu ----------------------------------------------------------------------------

QMenu *Vx5TextView::defaultMenu()
{
    // The menu is a child of the view, but the caller is expected to dispose of it earlier. With
    // the setting off it holds only the user's scripts and may be empty.
    auto *menu = new QMenu(this);
    if (!platform::UserDefaults::standard().boolForKey(settingskey::showDefaultContextMenu)) {
        Vx5ContextMenuScripts::addTo(menu);
        return menu;
    }
    // One row per command: needsSelection and edits say what must hold for the item to be enabled.
    struct Item
    {
        const char *title;
        void (Vx5TextView::*command)();
        bool needsSelection;
        bool edits;
    };
    const Item items[] = {
        {"Cut", &Vx5TextView::cutSelection, true, true},
        {"Copy", &Vx5TextView::copySelection, true, false},
        {"Paste", &Vx5TextView::pasteFromClipboard, false, true},
    };
    const bool selected = !selectedText().isEmpty();
    for (const Item &item : items) {
        QAction *action = menu->addAction(platform::localized(item.title));
        // So Copy works in a read-only view, Cut needs both a selection and an editable view, and
        // Paste needs only the latter; the clipboard is not looked at.
        action->setEnabled((!item.needsSelection || selected) && (!item.edits || isEditable()));
        connect(action, &QAction::triggered, this, item.command);
    }
    menu->addSeparator();
    QAction *all = menu->addAction(platform::localized("Select All"));
    connect(all, &QAction::triggered, this, &platform::TextViewBase::selectAll);
    Vx5ContextMenuScripts::addTo(menu); // the user's scripts follow the view's own items
    return menu;
}

void Vx5TextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = defaultMenu();
    // popup() returns at once, so the menu has to delete itself on closing; otherwise one more
    // child would stay with the view after each right click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An empty menu is never shown and so never closes, which is why it is deleted by hand.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

// ---- tool tips -------------------------------------------------------------------------------

QString Vx5TextView::toolTipAtPoint(QPointF viewportPoint)
{
    platform::LayoutManager *layout = layoutManager();
    if (!layout || !textStorage() || textStorage()->length() == 0)
        return {};
    const QPointF point = geometry().viewportToContainer(viewportPoint);
    const qsizetype glyph = layout->glyphIndexForPoint(point);
    // The index is checked before its rectangle is asked for, and a point beside the text gets no
    // tip.
    if (glyph >= textStorage()->length() ||
        !layout->boundingRectForGlyphRange(Range{glyph, 1}).contains(point))
        return {};
    if (const QVariant link = linkAt(glyph); link.isValid()) {
        EditingViewDocument *doc = document();
        return doc ? doc->describeLink(link) : views::linkDescription(link);
    }
    // A link's description comes before a code tip. The span holds NotFound as its location when
    // there is none, and that is tested before contains().
    if (m_codeToolTipSpan.location != platform::NotFound && m_codeToolTipSpan.contains(glyph))
        return codeToolTipForCharacterAt(glyph);
    return {};
}

// Tool tip events are answered here whether or not there is a text. With none, a tip left from
// another spot is hidden and the event ignored.
bool Vx5TextView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAtPoint(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        return true;
    }
    return platform::TextViewBase::viewportEvent(event);
}
