/*
 * Paints rows of the mark list at a fixed height and picks out the marked characters of an
 * excerpt. Rows for which the model gives no highlight are left to the base class. For the others
 * the style draws the item without its text, and the text is then painted over it in two passes:
 * the whole line, then the marked part on its own background. The height set by the owner reaches
 * the view through the size hint, whose width stays that of the base class.
 */
#include "find/marklist/MarkListItemDelegate.h"

#include "find/marklist/Vx5MarkListModel.h"

#include <QApplication>
#include <QPainter>

QSize MarkListItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_rowHeight);
    return size;
}

void MarkListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QVariant highlight = index.data(Vx5MarkListModel::HighlightRole);
    if (!highlight.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A copy, because option is const and initStyleOption fills in the fields from the index.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The excerpt itself: the display text would turn its line feed into a line separator.
    const QString text = index.data(Qt::DisplayRole).toString();
    // With the text empty the style draws the rest of the item but no text, which would otherwise
    // show beneath the text painted later.
    item.text.clear();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget)
                               .adjusted(2, 0, -2, 0);
    item.text = text;
    paintHighlight(painter, item, textRect, highlight.toPoint());
}

// The highlight packs a range into a point: x is the first marked character, y the number of
// characters.
void MarkListItemDelegate::paintHighlight(QPainter *painter, const QStyleOptionViewItem &option,
                                          QRect textRect, QPoint highlight) const
{
    // The line's terminator is part of the excerpt but no part of a one-line row.
    QString text = option.text;
    while (!text.isEmpty() &&
           (text.back() == u'\n' || text.back() == u'\r' || text.back() == QChar::LineSeparator ||
            text.back() == QChar::ParagraphSeparator))
        text.chop(1);
    const QFontMetrics metrics(option.font);
    // Both ends are clamped to the shortened text. For "foo" and a line feed with highlight (1,
    // 3), the text is cut to 3 characters, so start is 1 and end is 3 instead of 4.
    const int start = std::clamp(highlight.x(), 0, int(text.size()));
    const int end = std::clamp(highlight.x() + highlight.y(), start, int(text.size()));
    const int left = textRect.left() + metrics.horizontalAdvance(text.left(start));
    const int width = metrics.horizontalAdvance(text.mid(start, end - start));
    painter->save();
    painter->setFont(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(textRect, flags, text);
    if (end > start) {
        // The marked characters in the colours of selected text, as the editor shows them.
        const QRect marked(left, textRect.top(), width, textRect.height());
        // A selected row already has the Highlight colour behind it, so there the mark takes Base
        // and Text instead, to stay visible.
        painter->fillRect(marked, palette.color(selected ? QPalette::Base : QPalette::Highlight));
        painter->setPen(palette.color(selected ? QPalette::Text : QPalette::HighlightedText));
        painter->drawText(marked.adjusted(0, 0, 1, 0), flags, text.mid(start, end - start));
    }
    painter->restore();
}
