// Draws the mark list's rows: one height for all (the display font's ascender minus descender,
// times 1.3) and, in a mark's excerpt, the marked characters in the selection colours.
#pragma once

#include <QStyledItemDelegate>

class MarkListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setRowHeight(int height) { m_rowHeight = height; }
    int rowHeight() const { return m_rowHeight; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    void paintHighlight(QPainter *painter, const QStyleOptionViewItem &option, QRect textRect,
                        QPoint highlight) const;

    int m_rowHeight = 16;
};
