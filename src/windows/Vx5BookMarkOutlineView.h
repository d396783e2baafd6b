// The bookmark outline of the document drawer and its commands: add, delete, indent, outdent,
// clear, expand and collapse all, rebuild from the text, and sort by name or location. A
// click on a row selects the bookmark's text; drags carry the bookmarks type.
#pragma once

#include <QSet>
#include <QTreeView>

class QMenu;
class Vx5BookMark;
class Vx5BookMarkDataSource;
class Vx5Document;

class Vx5BookMarkOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit Vx5BookMarkOutlineView(QWidget *parent = nullptr);

    // The outline with its command buttons below it.
    QWidget *makePage(QWidget *parent);

    Vx5Document *document() const;
    void setDocument(Vx5Document *document);
    Vx5BookMarkDataSource *dataSource() const { return m_dataSource; }

    void editBookMark(Vx5BookMark *node);
    Vx5BookMark *selectedBookMark() const;
    // Selected nodes from the top row down.
    QList<Vx5BookMark *> selectedNodesInRowOrder() const;
    void reloadKeepingExpansion();

    void addBookMarkClicked();
    void deleteBookMarkClicked();
    void bmShiftRight();
    void bmShiftLeft();
    void clearAll();
    void resetStructure();
    void sortByName();
    void sortByLocation();
    // The mark list's found places of the document become bookmarks.
    void importFromFindResults();
    void importFromSmartIndex();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent *event) override;

private:
    void endNameEditing();
    void deleteBooMark(Vx5BookMark *node);
    void selectRows(const QList<int> &rows);
    QList<int> selectedRows() const;
    QList<Vx5BookMark *> visibleNodes() const;
    QSet<const Vx5BookMark *> expandedNodes() const;
    void restoreExpansion(const QSet<const Vx5BookMark *> &expanded,
                          const QModelIndex &parent = {});
    void rowClicked(const QModelIndex &index);
    QMenu *makeActionMenu(QWidget *parent);

    Vx5BookMarkDataSource *m_dataSource = nullptr;
};
