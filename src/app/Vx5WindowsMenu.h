// The window items of the Window menu, shared by every window's menu bar: one item per shown
// document window, in the order they came, titled like the window. With
// Vx5_UseShortcutForWindowMenus on, each window gets the first free Ctrl+digit (1 to 9) when it
// is listed: a digit another item of the menus already has with Ctrl is skipped, and the
// window keeps its digit while it is open, whatever its title becomes.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class Vx6TabbedWindow;

class Vx5WindowsMenu : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QPointer<Vx6TabbedWindow> window;
        int digit = 0; // 0: no shortcut
    };

    static Vx5WindowsMenu *shared();

    // Follows the window: listed while it is shown, retitled with it, gone with it.
    void watchWindow(Vx6TabbedWindow *window);
    const QList<Entry> &entries() const { return m_entries; }
    int shortcutDigitOf(const Vx6TabbedWindow *window) const;
    static QString itemTitle(const Vx6TabbedWindow *window);

    // Ctrl with the digit, the shortcut of a window item.
    static QKeySequence shortcutForDigit(int digit);
    // The first digit 1 to 9 not in used, or 0 when all nine are.
    static int nextShortcutNumber(const QSet<int> &used);
    // Whether an item of the list (not a submenu) has the shortcut.
    static bool isDuplicateShortcut(const QKeySequence &key, const QList<QAction *> &items);
    // Marks an item as a window item, which the search for used digits leaves out.
    static void setWindowItem(QAction *item, Vx6TabbedWindow *window);
    static bool isWindowItem(const QAction *item);
    static Vx6TabbedWindow *windowOfItem(const QAction *item);

signals:
    // The list or a title changed: the menus rebuild their window items.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addWindowsItem(Vx6TabbedWindow *window);
    void removeWindowsItem(Vx6TabbedWindow *window);
    void changeWindowsItem(Vx6TabbedWindow *window);
    int takeDigit() const;
    QList<QAction *> otherMenuItems() const;

    QList<Entry> m_entries;
};
