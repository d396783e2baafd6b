// The pages of one layout manager's text, as a run of equal text containers: lines flow from
// one page into the next, each page holding the lines that fit its text height. A line taller
// than a whole page takes a page of its own (clipped when drawn), so pagination always ends.
#pragma once

#include "platform/Range.h"

#include <QObject>
#include <QVector>

namespace platform {

class LayoutManager;

class PageFlow : public QObject
{
    Q_OBJECT
public:
    struct Page
    {
        qreal top = 0;    // container y of the page's first line
        qreal bottom = 0; // where the next page's lines begin (top + text height on the last)
        Range glyphRange; // the characters of its lines
        qsizetype firstLine = 0; // index of its first line among all lines
        qsizetype lineCount = 0;
    };

    PageFlow(LayoutManager *layoutManager, qreal pageTextHeight, QObject *parent = nullptr);

    qreal pageTextHeight() const { return m_pageTextHeight; }
    void setPageTextHeight(qreal height);

    // At least one page, an empty text included. Lays out the whole text when asked after a
    // change.
    int pageCount() const;
    Page page(int index) const;
    // The page whose lines reach down to a container y (the first for y above the text, the
    // last below it).
    int pageForContainerY(qreal y) const;
    // The page holding a character (the text length: the last page).
    int pageForCharacterIndex(qsizetype index) const;

signals:
    // The pages were counted again and their number changed.
    void pageCountChanged(int count);

private:
    void invalidate();
    void rebuild() const;

    LayoutManager *m_layoutManager;
    qreal m_pageTextHeight;
    mutable QVector<Page> m_pages;
    mutable bool m_dirty = true;
    mutable int m_announcedCount = 0;
};

} // namespace platform
