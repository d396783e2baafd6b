// The layout manager of every editing text view. On top of the platform's glyph drawing it
// draws marks for invisible characters, the line of caret shape 3, and black glyphs when
// printing in black-only mode.
#pragma once

#include "platform/text/LayoutManager.h"

namespace platform {
class UserDefaults;
}
class Vx5TextStorageOwner;

// A character below U+0020 other than TAB, LF, FF and CR (so VT counts).
bool isControlChar(QChar character);

class Vx5LayoutManager : public platform::LayoutManager
{
    Q_OBJECT
public:
    // Mask bits, in order: LF/U+2029/CR, TAB, SPACE, U+3000, NO-BREAK SPACE, U+2028, FF, VT.
    enum InvisibleBit {
        ShowLf = 1 << 0,
        ShowTab = 1 << 1,
        ShowSingleSpace = 1 << 2,
        ShowKanjiSpace = 1 << 3,
        ShowNonbreakingSpace = 1 << 4,
        ShowLineBreak = 1 << 5,
        ShowPageBreak = 1 << 6,
        ShowVerticalTab = 1 << 7,
    };

    explicit Vx5LayoutManager(const platform::UserDefaults &defaults, QObject *parent = nullptr);
    explicit Vx5LayoutManager(QObject *parent = nullptr);

    void setInvisibles(int mask) { setInvisiblesMask(mask & 0xFF); }
    void setShowLf(bool lf, bool tab, bool singleSpace, bool kanjiSpace, bool nonbreakingSpace,
                   bool lineBreak, bool pageBreak, bool verticalTab);
    bool showLf() const { return invisiblesMask() & ShowLf; }
    bool showTab() const { return invisiblesMask() & ShowTab; }
    bool showSingleSpace() const { return invisiblesMask() & ShowSingleSpace; }
    bool showKanjiSpace() const { return invisiblesMask() & ShowKanjiSpace; }
    bool showNonbreakingSpace() const { return invisiblesMask() & ShowNonbreakingSpace; }
    bool showLineBreak() const { return invisiblesMask() & ShowLineBreak; }
    bool showPageBreak() const { return invisiblesMask() & ShowPageBreak; }
    bool showVerticalTab() const { return invisiblesMask() & ShowVerticalTab; }
    // Whether the current flags give c a mark.
    bool marksCharacter(QChar c) const;

    bool printInvisibles() const { return m_printInvisibles; }
    void setPrintInvisibles(bool on) { m_printInvisibles = on; }
    void setInvisibleColor(const QColor &color) { setInvisiblesColor(color); }
    // Kept for the line breaker; the text system does not hyphenate yet.
    float hyphenationFactor() const { return m_hyphenationFactor; }
    void setHyphenationFactor(float factor) { m_hyphenationFactor = factor; }

    qsizetype characterIndexForGlyphAtIndex(qsizetype glyphIndex) const override;
    void drawGlyphsForGlyphRange(QPainter *painter, platform::Range glyphRange,
                                 QPointF origin) override;

    // Where the rule of caret shape 3 goes for an insertion point (container coordinates),
    // if the drawn range shows it.
    std::optional<QLineF> insertionPointRule(platform::Range glyphRange, qsizetype insertionPoint);

private:
    Vx5TextStorageOwner *owner() const;
    void drawInsertionPointRule(QPainter *painter, platform::Range glyphRange, QPointF origin);
    void drawInvisibleMarks(QPainter *painter, platform::Range glyphRange, QPointF origin);
    qreal spaceWidth(qsizetype index, const platform::LineFragment &fragment, qreal location);

    const platform::UserDefaults &m_defaults;
    bool m_printInvisibles = false;
    float m_hyphenationFactor = 0;
};
