// Shortcuts of the menu bar that the shortcut map does not take: a key whose item is disabled
// (the map skips disabled items) or whose window is not the active one, and a key that a panel
// (or another window without menus) in front leaves unused, which goes to the main document
// window's menus. Before such a key runs
// its item is validated again; a still disabled item swallows the key and does nothing. Keys
// the focused text view claims for itself (typing, its own bindings) stay the view's.
#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

class Vx5MenuKeyEquivalents : public QObject
{
    Q_OBJECT
public:
    // Installs the one filter on the application; later calls do nothing.
    static void install();
    // The item of the window's menu bar whose shortcut is the key, or nullptr.
    static QAction *itemForKey(QWidget *window, const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *receiver, QKeyEvent *key);
    bool m_busy = false;
};
