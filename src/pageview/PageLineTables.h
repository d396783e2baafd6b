// The visual lines of each page in page view: for every line its rectangle on the page, first
// character, line and paragraph number over the whole text and length, and the counters with
// which the next page goes on. The line and page questions of the page view are answered from
// these tables. Edits only mark pages stale; the tables are rebuilt when a question is asked,
// after an undo or redo, and — while numbers are shown — once layout has settled.
#pragma once

#include "platform/Range.h"
#include "views/Vx5LineInfo.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace platform {
class LayoutManager;
class PageFlow;
struct TextEdit;
} // namespace platform

namespace pageview {

class PageLineTables : public QObject
{
    Q_OBJECT
public:
    struct PageTable
    {
        std::vector<Vx5LineInfo> lineInfoArray; // rectangles relative to the page's text area
        quint32 nextPageLineIndex = 0;
        quint32 nextPageParaIndex = 0;
        quint32 nextPageCharIndex = 0;
        bool invalidLineInfo = true;
    };

    // How long after the last change the settled rebuild waits.
    static constexpr int SettleMilliseconds = 200;

    PageLineTables(platform::LayoutManager *layoutManager, platform::PageFlow *flow,
                   QObject *parent = nullptr);

    // Whether the tables are rebuilt once layout settles (numbers shown); otherwise only when
    // a question needs them.
    void setRebuildsWhenSettled(std::function<bool()> wanted);

    // The table of a page, rebuilt first when stale.
    const PageTable &tableOfPage(int page);
    int numberOfPages();
    // Seconds since 1970 at which a page was last marked stale; 0 while every table is current.
    double lastInvalidLineInfo() const { return m_lastInvalidLineInfo; }
    bool isUpdatingAllLineInfo() const { return m_updatingAllLineInfo; }
    // 0 after layout ended without a rebuild, -1 after a rebuild.
    qsizetype lineInfoInvalidLocation() const { return m_lineInfoInvalidLocation; }
    void setLineInfoInvalidLocation(qsizetype location) { m_lineInfoInvalidLocation = location; }

    // Rebuilds every stale page; answers whether a page's last line or paragraph index changed.
    bool updateAllLineInfo();
    void validateLineInfoArray();
    void didUndoRedoChanged();
    // New paper or margins: every page is stale.
    void invalidateAll();

    // Queries over the whole text.
    void lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph, qsizetype index);
    quint32 lineIndexOfCharacter(qsizetype index);
    quint32 paraIndexOfCharacter(qsizetype index);
    platform::Range lineRangeAtLineIndex(quint32 line);
    platform::Range lineRangeAtCharIndex(qsizetype index);
    platform::Range pageRangeAtPageIndex(qsizetype page);
    int pageIndexOfCharacter(qsizetype index);
    // The entry of a page's table at a point of the page (its own coordinates): the last line
    // whose top is at or above the point; the first for a point above them all.
    size_t lineInfoIndexAtPoint(int page, QPointF point);

signals:
    // A rebuild changed where a page's lines or paragraphs end: the numbers need redrawing.
    void tablesChanged();

private:
    void textEdited(const platform::TextEdit &edit);
    void markStaleFrom(qsizetype location);
    void layoutCompleted(qsizetype upTo, bool atEnd);
    void settled();
    void validateIfStale();
    bool updateLineInfoArray(int page);
    qsizetype textLength() const;
    // Where the lines after a page begin: the next page's first line, or the text length.
    qsizetype followingStart(int page) const;
    // The last page that has lines, or -1.
    int lastPageWithLines() const;
    const Vx5LineInfo *lastLine() const;

    platform::LayoutManager *m_layoutManager;
    platform::PageFlow *m_flow;
    std::vector<PageTable> m_tables;
    std::function<bool()> m_rebuildsWhenSettled;
    QTimer m_settleTimer;
    qsizetype m_staleFrom = 0;
    double m_lastInvalidLineInfo = 0;
    qsizetype m_lineInfoInvalidLocation = -1;
    bool m_updatingAllLineInfo = false;
};

} // namespace pageview
