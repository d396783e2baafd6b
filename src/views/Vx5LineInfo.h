// One visual line of a view's line table: its fragment, first character and glyph, line and
// paragraph numbers, and how many characters it holds.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

class Vx5LineInfo
{
public:
    void setFragmentRect(const QRectF &fragmentRect, quint32 charIndex, quint32 glyphIndex,
                         quint32 lineIndex, quint32 paraIndex, QPointF glyphLocation,
                         quint32 charLength)
    {
        m_fragmentRect = fragmentRect;
        m_charIndex = charIndex;
        m_glyphIndex = glyphIndex;
        m_lineIndex = lineIndex;
        m_paraIndex = paraIndex;
        m_glyphLocation = glyphLocation;
        m_charLength = charLength;
    }

    QRectF fragmentRect() const { return m_fragmentRect; }
    QPointF glyphLocation() const { return m_glyphLocation; }
    quint32 lineIndex() const { return m_lineIndex; }
    quint32 charIndex() const { return m_charIndex; }
    quint32 glyphIndex() const { return m_glyphIndex; }
    quint32 paraIndex() const { return m_paraIndex; }
    quint32 charLength() const { return m_charLength; }
    // The whole part of the fragment's height; 0 for a negative height.
    quint32 lineHeight() const
    {
        return m_fragmentRect.height() > 0 ? quint32(m_fragmentRect.height()) : 0;
    }
    // The following entry of the same table (not owned), or none for the last.
    const Vx5LineInfo *nextLineInfo() const { return m_next; }
    void setNextLineInfo(const Vx5LineInfo *next) { m_next = next; }

private:
    QRectF m_fragmentRect;
    QPointF m_glyphLocation;
    quint32 m_lineIndex = 0;
    quint32 m_charIndex = 0;
    quint32 m_glyphIndex = 0;
    quint32 m_paraIndex = 0;
    quint32 m_charLength = 0;
    const Vx5LineInfo *m_next = nullptr;
};
