// The menu outline of the Key Bindings pane. While it has focus in the active window it is
// the capture object: a Ctrl key typed on a selected item becomes that item's shortcut in the
// current user set, Backspace takes the shortcut away. Navigation keys move as usual.
#pragma once

#include "keybindings/Vx5KeyCapture.h"

#include <QTreeView>

class Vx5KeyBindPrefView;
class Vx5ShortcutKeyDataSource;

class Vx5KeyOutlineView : public QTreeView, public Vx5CmdKeyDelegate
{
    Q_OBJECT
public:
    Vx5KeyOutlineView(Vx5KeyBindPrefView *pane, Vx5ShortcutKeyDataSource *model);
    ~Vx5KeyOutlineView() override;

    bool delegate_handleMenuKey(QKeyEvent *event) override;
    // Selects the item with the tag, opening the menus above it; false when none has it.
    bool selectItemWithTag(int tag);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerWhenActive();
    void observeWindow();

    Vx5KeyBindPrefView *m_pane;
    Vx5ShortcutKeyDataSource *m_shortcutKeys;
    bool m_observingWindow = false;
};
