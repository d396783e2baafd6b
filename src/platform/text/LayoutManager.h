// Lays out one view's share of a text storage: one layout manager per view (pane or page), all
// over the same storage. Text is laid out paragraph by paragraph with QTextLayout, while the
// storage's line-breaking rules choose every break. Layout is lazy: what a view asks for is laid
// out at once, the rest in short slices on the event loop, with completion notices.
//
// A "glyph index" here is a character index: glyph queries map one to one onto characters.
// Coordinates are those of the text container: x from its left edge, y from the top of the
// first line.
#pragma once

#include "platform/text/AttributeRuns.h"
#include "platform/text/LineBreakRules.h"
#include "platform/text/ParagraphIndex.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "platform/text/VerticalGlyphs.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QTextLayout>
#include <QTimer>
#include <QVector>

class QTextBoundaryFinder;

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

class TextContainer;

// One line of laid-out text, in container coordinates.
struct LineFragment
{
    Range characterRange; // the line's characters, its paragraph separator included
    QRectF rect;          // the whole width of the container
    QRectF usedRect;      // the part the text uses, line fragment padding included
    qreal baseline = 0;   // distance from rect.top() to the baseline
    qsizetype paragraph = 0;
    int lineInParagraph = 0;
};

// Names of the attributes the layout manager reads from the storage and from its temporary
// attributes. Values: QFont, QColor, QColor.
inline const QString FontAttributeName = QStringLiteral("font");
inline const QString ForegroundColorAttributeName = QStringLiteral("foregroundColor");
inline const QString BackgroundColorAttributeName = QStringLiteral("backgroundColor");

class LayoutManager : public QObject
{
    Q_OBJECT
public:
    explicit LayoutManager(QObject *parent = nullptr);
    ~LayoutManager() override;

    // Attaching: storage->addLayoutManager(this) sets the storage here.
    TextStorage *textStorage() const { return m_storage; }
    // The container is not owned; one container per layout manager.
    TextContainer *textContainer() const { return m_container; }
    void setTextContainer(TextContainer *container);

    // Look of text without a font or colour attribute.
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    // While valid, every glyph is drawn in this colour, whatever its attributes say.
    QColor overrideTextColor() const { return m_overrideTextColor; }
    void setOverrideTextColor(const QColor &color) { m_overrideTextColor = color; }
    qreal tabStopDistance() const { return m_tabStopDistance; }
    void setTabStopDistance(qreal distance);
    qreal extraLineSpacing() const { return m_extraLineSpacing; }
    void setExtraLineSpacing(qreal spacing);
    // The height of an empty line in the default font.
    qreal defaultLineHeight() const;
    // The style of paragraphs whose first character carries none.
    const ParagraphStyle &defaultParagraphStyle() const { return m_defaultParagraphStyle; }
    void setDefaultParagraphStyle(const ParagraphStyle &style);
    // The style the paragraph holding the character is laid out with.
    ParagraphStyle paragraphStyleAt(qsizetype index) const;

    // Contiguous layout lays everything out up to any position asked about; non-contiguous
    // layout lays out only the paragraphs asked about and estimates the rest.
    bool allowsNonContiguousLayout() const { return m_nonContiguous; }
    void setAllowsNonContiguousLayout(bool on) { m_nonContiguous = on; }
    bool backgroundLayoutEnabled() const { return m_backgroundEnabled; }
    void setBackgroundLayoutEnabled(bool on);
    // Whether background layout will run again on the event loop.
    bool isBackgroundLayoutPending() const { return m_backgroundTimer.isActive(); }

    // Vertical layout: lines are laid out as here and the view turns them a quarter clockwise;
    // the characters vertical text keeps upright are drawn upright in their cells, in the
    // font's vertical forms.
    bool isVerticalLayout() const { return m_vertical; }
    void setVerticalLayout(bool vertical);

    // Control characters (below U+0020 except TAB, LF, FF, CR) shown as visible pictures.
    bool showsControlCharacters() const { return m_showsControlCharacters; }
    void setShowsControlCharacters(bool on);
    // Which invisible characters get marks (bit meanings belong to the subclass that draws
    // them) and their colour (invalid: the text colour).
    int invisiblesMask() const { return m_invisiblesMask; }
    virtual void setInvisiblesMask(int mask) { m_invisiblesMask = mask; }
    QColor invisiblesColor() const { return m_invisiblesColor; }
    void setInvisiblesColor(const QColor &color) { m_invisiblesColor = color; }

    // Temporary attributes: colouring for this view only, not part of the text, not undoable;
    // they move with edits. Colour attributes draw without re-laying out.
    const AttributeRuns &temporaryAttributes() const { return m_temporary; }
    Attributes temporaryAttributesAt(qsizetype index, Range *effectiveRange = nullptr) const;
    void setTemporaryAttributes(Range range, const Attributes &attributes);
    // The range's temporary attributes become the given runs (starting at range.location).
    void setTemporaryAttributeRuns(Range range, const AttributeRuns &runs);
    void addTemporaryAttribute(const QString &name, const QVariant &value, Range range);
    void removeTemporaryAttribute(const QString &name, Range range);

    // Glyphs are characters.
    qsizetype numberOfGlyphs() const;
    virtual qsizetype characterIndexForGlyphAtIndex(qsizetype glyphIndex) const;
    qsizetype glyphIndexForCharacterAtIndex(qsizetype characterIndex) const;

    // Layout state.
    qsizetype firstUnlaidCharacterIndex() const;
    qsizetype firstUnlaidGlyphIndex() const { return firstUnlaidCharacterIndex(); }
    bool isLayoutComplete() const;
    qsizetype numberOfLaidLines() const { return m_index.laidLineCount(); }
    qsizetype paragraphCount() const { return m_index.paragraphCount(); }
    const ParagraphIndex &paragraphIndex() const { return m_index; }
    void ensureLayoutForCharacterRange(Range range);
    void ensureLayoutUpToCharacterIndex(qsizetype index);
    void ensureLayoutForBoundingRect(const QRectF &rect);
    void invalidateLayoutForCharacterRange(Range range);
    void invalidateAllLayout();

    // Queries; each lays out what it needs (all before it in contiguous layout).
    LineFragment lineFragmentForGlyphAtIndex(qsizetype glyphIndex);
    QRectF lineFragmentRectForGlyphAtIndex(qsizetype glyphIndex,
                                           Range *effectiveGlyphRange = nullptr);
    QRectF lineFragmentUsedRectForGlyphAtIndex(qsizetype glyphIndex,
                                               Range *effectiveGlyphRange = nullptr);
    // The glyph's position inside its line fragment; y is the baseline.
    QPointF locationForGlyphAtIndex(qsizetype glyphIndex);
    // The caret's rectangle before a character (the text length gives the end).
    QRectF insertionPointRectForCharacterIndex(qsizetype index, qreal width = 1.0);
    Range glyphRangeForBoundingRect(const QRectF &rect);
    // The glyph under a point (the nearest one on the nearest line); fraction is how far
    // across the glyph the point lies.
    qsizetype glyphIndexForPoint(QPointF point, qreal *fraction = nullptr);
    // The insertion point nearest a point.
    qsizetype characterIndexForPoint(QPointF point);
    // Selection rectangles of a range, one per line touched; a range running on past a line
    // end reaches to the right edge of the fragment.
    QVector<QRectF> rectsForCharacterRange(Range range);
    QRectF boundingRectForGlyphRange(Range glyphRange);
    // The font's number of the first glyph shaped for the character (-1 when none).
    int fontGlyphIdForCharacterAtIndex(qsizetype index);
    // The characters of the cluster holding the character (a surrogate pair, a base with marks).
    Range clusterRangeForCharacterAtIndex(qsizetype index);
    // The line after a final paragraph separator (or of an empty text), else an empty rect.
    QRectF extraLineFragmentRect();
    // Visits the laid-out line fragments that hold characters of range, in order; stop by
    // returning false. Lays out what it visits.
    void enumerateLineFragments(Range glyphRange,
                                const std::function<bool(const LineFragment &)> &visit);
    // Height and width of all text (estimated for what is not laid out yet).
    QRectF usedRectForTextContainer() const;

    // Drawing, origin being where the container's (0, 0) goes.
    virtual void drawBackgroundForGlyphRange(QPainter *painter, Range glyphRange, QPointF origin);
    virtual void drawGlyphsForGlyphRange(QPainter *painter, Range glyphRange, QPointF origin);
    // A wavy underline under each range (a misspelled word), below the baseline of its lines.
    void drawSpellingUnderlines(QPainter *painter, const QVector<Range> &ranges, QPointF origin,
                                const QColor &color);
    // Whether the painter draws to the screen (not to a printer or PDF).
    static bool isDrawingToScreen(const QPainter *painter);

signals:
    // The storage processed an edit batch and this layout manager has followed it.
    void textEdited(const platform::TextEdit &edit);
    void layoutInvalidated();
    // Layout has reached upToCharacterIndex (the text length when atEnd).
    void layoutCompleted(qsizetype upToCharacterIndex, bool atEnd);
    // The height of all text changed (laid out or estimated).
    void usedHeightChanged(qreal height);

protected:
    friend class TextStorage;
    friend class TextContainer;
    virtual void textStorageEdited(const TextEdit &edit);
    virtual void textStorageLineBreakingChanged();
    void textStorageWillBeDestroyed();
    void textContainerChanged();
    void setTextStorage(TextStorage *storage);

    using Position = ParagraphIndex::Position;
    // A laid-out line of a paragraph as Qt holds it: the QTextLayout of the line's piece (all
    // of a paragraph but a long one), which holds the paragraph's text from `offset`, and the
    // line in it, positioned in paragraph coordinates. Layouts are kept in a small cache and
    // rebuilt (deterministically) when evicted. Valid until the next call; no layout when the
    // paragraph can't be laid out now.
    struct PieceLine
    {
        QTextLayout *layout = nullptr;
        QTextLine line;
        qsizetype offset = 0;
    };
    PieceLine pieceLineFor(const Position &paragraph, int line);
    // The paragraph and line holding a character (a wrap boundary belongs to the later line).
    struct LineHit
    {
        Position paragraph;
        int line = 0;
    };
    LineHit lineHitForCharacter(qsizetype index);
    LineFragment fragmentFor(const Position &paragraph, int line) const;
    // The text of a paragraph as laid out (without its separator).
    qsizetype paragraphTextLength(const Position &paragraph) const;
    qreal containerWidth() const;
    qreal lineFragmentPadding() const;

private:
    void layParagraph(const Position &paragraph);
    // Drops every kept layout (and what was worked out of them).
    void forgetLaidPieces();
    // Lays out the paragraph's characters [from, to) as one layout whose lines follow `lines`
    // (appended, from y on; the cut-off last line dropped when `to` is not the text's end).
    std::unique_ptr<QTextLayout> buildLayout(const Position &paragraph, qsizetype from,
                                             qsizetype to, std::vector<LineRecord> *lines,
                                             qreal *y);
    void breakLines(QTextLayout &layout, const QString &text, const ParagraphStyle &style,
                    qsizetype offset, bool cut, std::vector<LineRecord> *lines, qreal *y);
    ParagraphStyle styleOfParagraph(const Position &paragraph) const;
    // Long paragraphs (wrapped) are laid out piece by piece, as far as they are asked about.
    bool isPieced(const Position &paragraph) const;
    void layPieces(const Position &paragraph, qsizetype toCharacter, qreal toY);
    // Lays out the paragraph at least through the local character and height; false while
    // the storage is mid-batch.
    bool ensureLaidTo(const Position &paragraph, qsizetype toCharacter, qreal toY = -1);
    // The end of a laid line in its paragraph (the separator's end for the last line).
    qsizetype lineEnd(const ParagraphRecord &record, size_t line) const;
    // An edit inside a long paragraph keeps the pieces laid out before it.
    struct KeptPieces
    {
        qsizetype paragraphStart = -1;
        std::vector<LineRecord> lines;
        std::vector<std::pair<int, QTextLayout *>> layouts;
    };
    KeptPieces piecesBeforeEdit(const TextEdit &edit);
    void restorePieces(KeptPieces &kept);
    static quint64 layoutKey(quint32 id, int firstLine)
    {
        return quint64(id) << 32 | quint32(firstLine);
    }
    void applyParagraphStyle(QTextOption &option, const ParagraphStyle &style) const;
    // Re-lays a line that the Japanese line-breaking rules end elsewhere.
    void applyRules(QTextLayout &layout, QTextLine &line, const QString &text,
                    QTextBoundaryFinder &finder, qreal width) const;
    QList<QTextLayout::FormatRange> storageFormats(qsizetype start, qsizetype length) const;
    // Vertical layout draws a piece's lines turned, but its upright characters upright in
    // their cells. The piece's text starts at the storage index layoutStart; what each line
    // stands upright is worked out once and kept with the piece (pieceKey, as m_layouts).
    struct UprightGlyph
    {
        qsizetype character = 0; // in the piece's text
        QRectF cell;             // in the piece's layout coordinates
        qreal columnCentre = 0;  // across the line, in the same coordinates
        QRawFont font;
        VerticalCluster cluster;
    };
    struct UprightLine
    {
        std::vector<UprightGlyph> glyphs;
        bool turned = false; // something of the line is drawn turned with it
    };
    struct UprightPiece
    {
        const QTextLayout *layout = nullptr; // the lines below are that layout's
        std::vector<std::optional<UprightLine>> lines;
    };
    void drawVerticalPiece(QPainter *painter, quint64 pieceKey, const QTextLayout &layout,
                           qsizetype layoutStart, Range glyphRange, QPointF at,
                           const QVector<QTextLayout::FormatRange> &overlays, const QRectF &clip);
    const UprightLine &uprightLine(UprightPiece &piece, const QTextLayout &layout,
                                   int lineNumber) const;
    void drawTurnedLines(QPainter *painter, const QTextLayout &layout,
                         const std::vector<std::pair<int, const UprightLine *>> &lines, QPointF at,
                         const QVector<QTextLayout::FormatRange> &overlays, const QRectF &clip);
    void drawUprightGlyphs(QPainter *painter,
                           const std::vector<std::pair<int, const UprightLine *>> &lines,
                           qsizetype layoutStart, QPointF at) const;
    QColor foregroundColorAt(qsizetype index) const;
    // The second line of thick and double underlines in a paragraph's text.
    void drawDecorationLines(QPainter *painter, Range paragraphText, QPointF origin);
    QList<QTextLayout::FormatRange> temporaryFormats(qsizetype start, qsizetype length) const;
    static Range shownPartOfPiece(const QTextLayout &layout, Range text, const QPainter *painter,
                                  QPointF at);
    // Attachments (U+FFFC with a TextAttachment) take the room of their picture, or of a file
    // icon and name: their characters get that advance, their lines that height.
    QSizeF attachmentSizeAt(qsizetype index) const;
    void addAttachmentFormats(qsizetype start, QTextLayout &layout,
                              QList<QTextLayout::FormatRange> &formats);
    qreal attachmentLift(qsizetype start, qsizetype length, qreal ascent) const;
    void drawAttachments(QPainter *painter, Range pieceText, QTextLayout &layout, QPointF at,
                         Range glyphRange);
    // Lays out the paragraph if needed; false while the storage is mid-batch.
    bool ensureLaid(const Position &paragraph);
    void ensureLaidThrough(qsizetype paragraph);
    void prepareForCharacter(qsizetype index);
    Position laidParagraphAtY(qreal y);
    void updateEstimate();
    void refineEstimate();
    void layoutInBackground();
    void noteShown(qsizetype characterIndex);
    Range backgroundRange() const;
    void scheduleBackgroundLayout();
    void scheduleCompletionNotice();
    void emitCompletionNotice();
    void emitUsedHeightIfChanged();
    bool canLayOut() const;

    TextStorage *m_storage = nullptr;
    TextContainer *m_container = nullptr;
    ParagraphIndex m_index;
    AttributeRuns m_temporary;
    QCache<quint64, QTextLayout> m_layouts;
    QCache<quint64, UprightPiece> m_uprights; // keyed as m_layouts, emptied with it
    QFont m_font;
    ParagraphStyle m_defaultParagraphStyle;
    QColor m_textColor = Qt::black;
    QColor m_invisiblesColor;
    QColor m_overrideTextColor;
    qreal m_tabStopDistance = 0;
    qreal m_extraLineSpacing = 0;
    qreal m_lastUsedHeight = -1;
    qreal m_widestLine = 0;
    qsizetype m_shownLocation = 0; // where a view last asked for a screenful
    LineBreakRules m_rules;
    // The attachments of the paragraph being laid out: offset in it and height.
    std::vector<std::pair<qsizetype, qreal>> m_layingAttachments;
    int m_invisiblesMask = 0;
    bool m_nonContiguous = true;
    bool m_backgroundEnabled = true;
    bool m_showsControlCharacters = false;
    bool m_completionNoticePending = false;
    bool m_estimateRefined = false;
    bool m_vertical = false;
    QTimer m_backgroundTimer;
};

} // namespace platform
