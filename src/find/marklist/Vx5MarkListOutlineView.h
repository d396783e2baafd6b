// The mark list's outline: a file row per node with its marks below, columns icon, paragraph
// number and contents. The delete key removes the selected rows, a double-click asks for a
// jump, selecting a file row selects its marks, and a selection dragged from a text view may
// be dropped on it.
#pragma once

#include <QFont>
#include <QTreeView>

#include <functional>
#include <vector>

class MarkListItemDelegate;
class Vx5MarkListModel;
class Vx5FileMark;

class Vx5MarkListOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit Vx5MarkListOutlineView(Vx5MarkListModel *model, QWidget *parent = nullptr);

    Vx5MarkListModel *markListModel() const { return m_model; }
    QFont displayFont() const { return m_font; }
    void setDisplayFont(const QFont &font);
    // Row height of a font: (ascender - descender) x 1.3, the descender being negative.
    static float rowHeightForFont(float ascender, float descender);
    int rowHeight() const;

    // Opens the nodes (gone ones are passed over), with the selection rule applied once.
    void expandFileNodes(const std::vector<const Vx5FileMark *> &nodes);
    void deleteSelectedItems();
    bool isItemSelected(const QModelIndex &index) const;
    // Drops with this type (a text view's selection) reach the handler.
    using DropHandler = std::function<void(const QByteArray &record)>;
    void setDropHandler(const QString &mimeType, DropHandler handler);

signals:
    void jumpRequested(const QModelIndex &index);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void keyPressEvent(QKeyEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applySelectionRule();
    void rememberExpandedNodes();
    void restoreExpandedNodes();

    Vx5MarkListModel *m_model;
    MarkListItemDelegate *m_delegate;
    QFont m_font;
    bool m_applyingSelectionRule = false;
    std::vector<const Vx5FileMark *> m_expanded;
    QString m_dropType;
    DropHandler m_dropHandler;
};
