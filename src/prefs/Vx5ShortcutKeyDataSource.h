// The menu outline of the Key Bindings pane: the menus of a menu bar, each with its shortcut
// items (tagged items outside the script and browser menus), and each item's shortcut.
#pragma once

#include <QAbstractItemModel>
#include <QPointer>

class QAction;
class QMenuBar;

class Vx5ShortcutKeyDataSource : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { MenuItemTitle = 0, ShortCutKeys = 1 };

    explicit Vx5ShortcutKeyDataSource(QMenuBar *menuBar, QObject *parent = nullptr);

    static bool isShortcutItem(const QAction *item);
    static bool isListed(const QAction *item);
    QAction *itemAt(const QModelIndex &index) const;
    QModelIndex indexOfItem(QAction *item) const;
    // Shows the items' shortcuts again after a set changed them.
    void shortcutsChanged();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<QAction *> childrenOf(const QAction *item) const;
    QAction *parentOf(const QAction *item) const;

    QPointer<QMenuBar> m_menuBar;
};
