// The line tables of one editing text view, from which line and paragraph numbers are drawn and
// line queries answered. Contiguous layout keeps the visual-line table (one entry per line
// fragment); non-contiguous layout keeps the paragraph table (paragraph start offsets). Both
// are rebuilt lazily, from 256 characters before the first stale character. Needs no widget:
// the text view owns one and forwards its notices and idle ticks.
#pragma once

#include "platform/Range.h"
#include "views/Vx5LineInfo.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <vector>

#include "platform/text/TextStorage.h"

namespace platform {
class LayoutManager;
} // namespace platform

class Vx5LineTables
{
public:
    // What the tables ask of the view, its document and the other panes.
    struct Hooks
    {
        std::function<void(qsizetype)> setLineInfoInvalidLocationInAllPanes;
        std::function<void(bool)> setLayoutUpdating;
        std::function<bool()> lineNumberVisible;
        std::function<void()> updateAllNumberViews;
        std::function<bool()> numberViewRequestsFrame;
        std::function<void()> numberViewDidTextFrameChange;
    };

    static constexpr quint32 NoIndex = 0x7FFFFFFF;
    static constexpr quint32 InitialParagraphCapacity = 1000;

    explicit Vx5LineTables(platform::LayoutManager *layoutManager);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    bool contiguous() const;

    // Notices.
    void layoutManagerDidInvalidateLayout() { m_validLayout = false; }
    void layoutManagerDidCompleteLayout(bool atEnd);
    // The text storage's did-process-editing notice (the view forwards it).
    void didTextEdited(const platform::TextEdit &edit) { m_editedRange = edit.range; }
    void didWindowResized() { m_editedRange.location = 0; }
    void setInProcessEditing(bool editing);
    bool isInProcessEditing() const { return m_inProcessEditing; }

    // Maintenance.
    quint32 updateLineInfoArray(qsizetype from);
    qsizetype lineInfoInvalidLocation() const { return m_lineInfoInvalidLocation; }
    void setLineInfoInvalidLocation(qsizetype location) { m_lineInfoInvalidLocation = location; }
    void ensureLineInfoArray(qsizetype index);
    bool validLayout() const { return m_validLayout; }
    void setValidLayout(bool valid) { m_validLayout = valid; }
    int updateParaInfoTimerCounter() const { return m_updateParaInfoTimerCounter; }
    bool lineInfoArrayUpdateRequest() const { return m_lineInfoArrayUpdateRequest; }
    void setLineInfoArrayUpdateRequest(bool on) { m_lineInfoArrayUpdateRequest = on; }
    bool updateNumberView() const { return m_updateNumberView; }
    void setUpdateNumberView(bool on) { m_updateNumberView = on; }
    quint32 invalidCharacterIndex() const { return m_invalidCharacterIndex; }
    platform::Range editedRange() const { return m_editedRange; }

    // The idle tick's table steps, run only while layout is settled: the requested rebuild and
    // the paragraph countdown; then the check for a text now shorter than the table. Each
    // answers whether the number strips need redrawing.
    bool idleTickRebuild();
    bool idleTickCheckShrunkText();

    // Queries (container coordinates for points).
    quint32 lineIndexOfCharacter(qsizetype index);
    quint32 paraIndexOfCharacter(qsizetype index);
    void lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph, qsizetype index);
    platform::Range lineRangeAtLineIndex(quint32 line);
    platform::Range lineRangeAtCharIndex(qsizetype index);
    quint32 paraInfoArrayIndexOfCharacter(qsizetype index) const;
    quint32 lineIndexOfPoint(QPointF point);
    quint32 paragraphIndexOfPoint(QPointF point);
    QRectF lineFragmentRectOfPoint(QPointF point);

    quint32 linesTotal() const { return m_linesTotal; }
    quint32 parasTotal() const { return m_parasTotal; }
    const std::vector<Vx5LineInfo> &lineInfoArray() const { return m_lines; }
    const quint32 *paraInfoArray() const { return m_paragraphs.data(); }
    quint32 paraInfoArrayCount() const { return quint32(m_paragraphs.size()); }
    quint32 paraInfoArrayCapacity() const { return m_paragraphCapacity; }

private:
    void followEdit(const platform::TextEdit &edit);
    quint32 updateVisualLineTable(qsizetype from);
    quint32 updateParagraphTable(qsizetype from);
    void appendParagraphStart(quint32 start);
    qsizetype textLength() const;
    platform::TextStorage *storage() const;

    platform::LayoutManager *m_layoutManager;
    QObject m_connections; // ends the connection to the layout manager with this table
    Hooks m_hooks;
    std::vector<Vx5LineInfo> m_lines;
    std::vector<quint32> m_paragraphs;
    quint32 m_paragraphCapacity = InitialParagraphCapacity;
    qsizetype m_lineInfoInvalidLocation = -1;
    quint32 m_invalidCharacterIndex = NoIndex;
    // Edits since the last paragraph rebuild, so the rebuild can stop once it meets the old
    // table again: the change in length and the end of the touched span (today's text).
    qsizetype m_pendingDelta = 0;
    qsizetype m_pendingEnd = -1;
    platform::Range m_editedRange;
    quint32 m_linesTotal = 0;
    quint32 m_parasTotal = 0;
    int m_updateParaInfoTimerCounter = 0;
    bool m_validLayout = false;
    bool m_inProcessEditing = false;
    bool m_lineInfoArrayUpdateRequest = false;
    bool m_updateNumberView = true;
};
