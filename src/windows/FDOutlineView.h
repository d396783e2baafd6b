// The file drawer's outline: double-click and the context menu go to the drawer view, and it
// takes one dropped file or folder on the whole outline (never on an item).
#pragma once

#include <QTreeView>

class Vx6FileDrawerView;

class FDOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit FDOutlineView(Vx6FileDrawerView *drawerView);

    Vx6FileDrawerView *drawerView() const { return m_drawerView; }
    // The local files a drag carries, in order.
    static QStringList draggedFiles(const QMimeData *data);
    // The context menu as the user gets it on a point of the viewport (selecting its row).
    QMenu *menuForEvent(QPoint viewportPoint);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool answerDrag(QDropEvent *event);

    Vx6FileDrawerView *m_drawerView = nullptr;
    QMenu *m_menu = nullptr;
};
