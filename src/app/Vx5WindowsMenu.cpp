/*
 * Keeps the list of shown document windows from which the menus build their window items. A window
 * enters through watchWindow; from then on its show, hide, title and destroy notifications update
 * the entries and emit changed. Digits are handed out when an entry is added, by looking at the
 * other entries and at the remaining items of all menu bars. The items themselves are marked with
 * a property, which keeps them out of that search and leads back from an item to its window.
 */
#include "app/Vx5WindowsMenu.h"

#include "app/Vx5MainMenu.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>

namespace {
const char *const kWindowItemProperty = "vxWindowItem";

bool shortcutsAreOn()
{
    return platform::UserDefaults::standard().boolForKey(settingskey::useShortcutsForWindowMenus);
}
} // namespace

Vx5WindowsMenu *Vx5WindowsMenu::shared()
{
    static Vx5WindowsMenu *menu = new Vx5WindowsMenu;
    return menu;
}

void Vx5WindowsMenu::watchWindow(Vx6TabbedWindow *window)
{
    window->installEventFilter(this);
    connect(window, &QWidget::windowTitleChanged, this,
            [this, window] { changeWindowsItem(window); });
    connect(window, &QObject::destroyed, this, [this] {
        // The pointer has gone null already: drop every entry whose window went.
        m_entries.removeIf([](const Entry &entry) { return entry.window.isNull(); });
        emit changed();
    });
    // A window already on screen has had its show event before the filter was installed, so it is
    // listed here.
    if (window->isVisible())
        addWindowsItem(window);
}

bool Vx5WindowsMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The cast relies on watchWindow being the only place that installs this filter. Returning
    // false lets the window handle the event as usual.
    auto *window = static_cast<Vx6TabbedWindow *>(watched);
    if (event->type() == QEvent::Show)
        addWindowsItem(window);
    else if (event->type() == QEvent::Hide)
        removeWindowsItem(window);
    return false;
}

// Returns 0 both for a window without a digit and for one that is not listed.
int Vx5WindowsMenu::shortcutDigitOf(const Vx6TabbedWindow *window) const
{
    for (const Entry &entry : m_entries) {
        if (entry.window == window)
            return entry.digit;
    }
    return 0;
}

QString Vx5WindowsMenu::itemTitle(const Vx6TabbedWindow *window)
{
    // Qt uses "[*]" in a title as the place of the modified mark; "notes.txt[*]" is listed as
    // "notes.txt".
    return window->windowTitle().remove(QStringLiteral("[*]"));
}

void Vx5WindowsMenu::addWindowsItem(Vx6TabbedWindow *window)
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.window == window)
            return;
    }
    // The setting is read only at this moment, so switching it leaves listed windows as they are.
    // Hiding a window drops its entry and frees its digit; shown again, it goes to the end and may
    // get another.
    m_entries.append({window, shortcutsAreOn() ? takeDigit() : 0});
    emit changed();
}

void Vx5WindowsMenu::removeWindowsItem(Vx6TabbedWindow *window)
{
    if (m_entries.removeIf([window](const Entry &entry) { return entry.window == window; }))
        emit changed();
}

// The digit belongs to the window, not to its title: a rename keeps it.
void Vx5WindowsMenu::changeWindowsItem(Vx6TabbedWindow *window)
{
    // A listed window may have digit 0, so visibility is asked as well.
    if (shortcutDigitOf(window) != 0 || window->isVisible())
        emit changed();
}

int Vx5WindowsMenu::takeDigit() const
{
    // Entries without a shortcut add 0, which the search from 1 to 9 never meets. With 1 and 2
    // held by windows and Ctrl+3 by another menu item, the result is 4.
    QSet<int> used;
    for (const Entry &entry : m_entries)
        used.insert(entry.digit);
    const QList<QAction *> items = otherMenuItems();
    for (int digit = 1; digit <= 9; ++digit) {
        if (isDuplicateShortcut(shortcutForDigit(digit), items))
            used.insert(digit);
    }
    return nextShortcutNumber(used);
}

// The items of every window's menus but the window items.
QList<QAction *> Vx5WindowsMenu::otherMenuItems() const
{
    QList<QAction *> items;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows()) {
        for (QAction *item : Vx5MainMenu::allItems(window->menuBar())) {
            if (!isWindowItem(item))
                items.append(item);
        }
    }
    return items;
}

QKeySequence Vx5WindowsMenu::shortcutForDigit(int digit)
{
    return QKeySequence(Qt::ControlModifier | Qt::Key(Qt::Key_0 + digit));
}

int Vx5WindowsMenu::nextShortcutNumber(const QSet<int> &used)
{
    for (int digit = 1; digit <= 9; ++digit) {
        if (!used.contains(digit))
            return digit;
    }
    return 0;
}

bool Vx5WindowsMenu::isDuplicateShortcut(const QKeySequence &key, const QList<QAction *> &items)
{
    for (const QAction *item : items) {
        if (!item->menu() && item->shortcuts().contains(key))
            return true;
    }
    return false;
}

void Vx5WindowsMenu::setWindowItem(QAction *item, Vx6TabbedWindow *window)
{
    item->setProperty(kWindowItemProperty, QVariant::fromValue(QPointer<Vx6TabbedWindow>(window)));
}

bool Vx5WindowsMenu::isWindowItem(const QAction *item)
{
    // Stays true after the window is destroyed, because the property still holds a pointer, though
    // a null one; windowOfItem then returns null, as it does for an unmarked item.
    return item->property(kWindowItemProperty).isValid();
}

Vx6TabbedWindow *Vx5WindowsMenu::windowOfItem(const QAction *item)
{
    return item->property(kWindowItemProperty).value<QPointer<Vx6TabbedWindow>>();
}
