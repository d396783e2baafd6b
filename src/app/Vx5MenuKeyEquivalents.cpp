#include "app/Vx5MenuKeyEquivalents.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenu.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace {
// The document window whose menu bar serves a key: the receiver's own; for a key that a panel
// or another window without menus left unused (it has come up to the window itself), the main
// document window's, as with one menu bar for the whole application.
Vx6TabbedWindow *menuWindowFor(QWidget *receiver)
{
    QWidget *window = receiver->window();
    if (auto *tabbed = qobject_cast<Vx6TabbedWindow *>(window))
        return tabbed;
    const Qt::WindowType type = window->windowType();
    const bool hasNoMenus = type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
    if (receiver != window || !hasNoMenus || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return nullptr;
    return Vx6TabbedWindow::mainWindow();
}
} // namespace

void Vx5MenuKeyEquivalents::install()
{
    static Vx5MenuKeyEquivalents *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Vx5MenuKeyEquivalents;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

QAction *Vx5MenuKeyEquivalents::itemForKey(QWidget *window, const QKeyEvent *key)
{
    auto *tabbed = qobject_cast<Vx6TabbedWindow *>(window);
    if (!tabbed || key->key() == 0 || key->key() == Qt::Key_unknown)
        return nullptr;
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : Vx5MainMenu::allItems(tabbed->menuBar())) {
        if (!action->menu() && action->shortcuts().contains(pressed))
            return action;
    }
    return nullptr;
}

bool Vx5MenuKeyEquivalents::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_busy || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    return handleKey(receiver, static_cast<QKeyEvent *>(event));
}

bool Vx5MenuKeyEquivalents::handleKey(QWidget *receiver, QKeyEvent *key)
{
    Vx6TabbedWindow *window = menuWindowFor(receiver);
    const bool commandKey = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    if (!window || (!commandKey && !functionKey))
        return false;
    QAction *item = itemForKey(window, key);
    if (!item)
        return false;
    // The focused view may claim the key, as it does when the shortcut map asks it.
    QKeyEvent claim(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text(),
                    key->isAutoRepeat(), ushort(key->count()));
    claim.ignore();
    m_busy = true;
    QCoreApplication::sendEvent(receiver, &claim);
    m_busy = false;
    if (claim.isAccepted())
        return false;
    m_busy = true;
    if (Vx5CommandForwarding::selectorOf(item).isEmpty())
        item->trigger(); // an item that runs its command itself (the Find menu's)
    else
        Vx5MainMenu::performItem(item, window->windowController());
    m_busy = false;
    return true;
}
