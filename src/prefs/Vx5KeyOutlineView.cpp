/*
 * Turns key presses on the selected menu item into shortcut changes. Focus, a new current row or
 * window activation registers the view as capture object; delegate_handleMenuKey then sorts each
 * key, lets navigation through and hands the rest to Vx5MenuKeyCapture with the pane's sets and
 * menu bar. The result decides between refreshing the model, an alert and a beep. A returned false
 * lets the key go on its normal way.
 */
#include "prefs/Vx5KeyOutlineView.h"

#include "keybindings/Vx5MenuKeyCapture.h"
#include "platform/Alert.h"
#include "platform/MenuItems.h"
#include "prefs/Vx5KeyBindPrefView.h"
#include "prefs/Vx5ShortcutKeyDataSource.h"
#include "views/KeyStroke.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace {
// Keys that move through the outline rather than naming a shortcut.
bool isNavigationKey(const QKeyEvent *event)
{
    // Shift and the keypad flag still count as navigation, but Ctrl, Alt or Meta does not:
    // Shift+Down moves, while Ctrl+Down goes on to the capture.
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool isModifierAlone(const QKeyEvent *event)
{
    // The test relies on KeyStroke giving character 0 for a key that makes no stroke, as the cell
    // editor does too.
    return views::KeyStroke::fromKeyEvent(event->key(), event->modifiers(), event->text())
               .character == 0;
}
} // namespace

Vx5KeyOutlineView::Vx5KeyOutlineView(Vx5KeyBindPrefView *pane, Vx5ShortcutKeyDataSource *model)
    : QTreeView(pane), m_pane(pane), m_shortcutKeys(model)
{
    setObjectName(QStringLiteral("MenuKeyOulineView"));
    setModel(model);
    // Keys typed on a row are captured, so none may open Qt's own text editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    setColumnWidth(1, 120);
    expandAll(); // the shortcuts in view at once
}

Vx5KeyOutlineView::~Vx5KeyOutlineView()
{
    // Leaves no pointer to a destroyed view in the capture.
    Vx5KeyCapture::resignCmdKeyDelegate(this);
}

// Takes the first match in menu order. Submenu titles are skipped, and since toInt gives 0 for an
// item without data, a search for tag 0 can match an untagged item that passes isShortcutItem.
bool Vx5KeyOutlineView::selectItemWithTag(int tag)
{
    QAction *found = nullptr;
    for (QAction *item : platform::menuitems::allItems(m_pane->menuBar())) {
        if (!item->menu() && item->data().toInt() == tag &&
            Vx5ShortcutKeyDataSource::isShortcutItem(item)) {
            found = item;
            break;
        }
    }
    const QModelIndex index = m_shortcutKeys->indexOfItem(found);
    if (!index.isValid())
        return false;
    // Opens each ancestor up to the root, so the row is visible before scrollTo.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        expand(above);
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

// The window is observed even when inactive, so that its later activation can do the registration
// left out here.
void Vx5KeyOutlineView::registerWhenActive()
{
    observeWindow();
    if (isActiveWindow())
        Vx5KeyCapture::setCmdKeyDelegate(this);
}

// Not done in the constructor, because the pane may not be in its final window then and window()
// would name the wrong widget. The flag keeps it to one installation.
void Vx5KeyOutlineView::observeWindow()
{
    if (m_observingWindow)
        return;
    window()->installEventFilter(this);
    m_observingWindow = true;
}

void Vx5KeyOutlineView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    registerWhenActive();
}

// Registers without asking for focus, so a row selected from code also gets here;
// delegate_handleMenuKey checks the focus and resigns if it is missing.
void Vx5KeyOutlineView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    registerWhenActive();
}

bool Vx5KeyOutlineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate && hasFocus())
        Vx5KeyCapture::setCmdKeyDelegate(this);
    return QTreeView::eventFilter(watched, event);
}

bool Vx5KeyOutlineView::delegate_handleMenuKey(QKeyEvent *event)
{
    // Focus may have moved without any notice to the capture, so a stale registration is given up
    // on the next key, which is then passed on.
    if (!hasFocus() || !isActiveWindow()) {
        Vx5KeyCapture::resignCmdKeyDelegate(this);
        return false;
    }
    observeWindow();
    if (isModifierAlone(event) || isNavigationKey(event))
        return false;
    // An empty name is System Defaults. This is tested after the navigation keys, so moving
    // through the outline raises no alert.
    if (m_pane->sets().currentName().isEmpty()) {
        m_pane->showOwnedBySystemAlert();
        return true;
    }
    const QModelIndexList selected = selectionModel()->selectedRows();
    // With no selection a null item goes to capture, which decides the outcome.
    QAction *item = selected.isEmpty() ? nullptr : m_shortcutKeys->itemAt(selected.first());
    const Vx5MenuKeyCapture::Result result = Vx5MenuKeyCapture::capture(
        item, m_pane->menuBar(), m_pane->sets(), event->key(), event->modifiers());
    switch (result.outcome) {
    case Vx5MenuKeyCapture::Outcome::Bound:
    case Vx5MenuKeyCapture::Outcome::Removed:
        m_shortcutKeys->shortcutsChanged();
        return true;
    case Vx5MenuKeyCapture::Outcome::Duplicate:
        m_pane->showBoundElsewhereAlert(result.alertTitle);
        // Leaves the switch rather than returning, so a duplicate gets the beep below as well as
        // its alert, and the key counts as handled.
        break;
    case Vx5MenuKeyCapture::Outcome::PassOn:
        // The one outcome that both beeps and lets the key travel on.
        platform::Alert::beep();
        return false;
    case Vx5MenuKeyCapture::Outcome::SetIsBuiltIn:
        m_pane->showOwnedBySystemAlert();
        return true;
    case Vx5MenuKeyCapture::Outcome::Refused:
        break;
    }
    platform::Alert::beep();
    return true;
}
