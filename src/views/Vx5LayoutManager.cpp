/*
 * Paints text on screen and in print, then adds a line under the insertion point's row and marks
 * for invisible characters. drawGlyphsForGlyphRange() is the way in and runs the steps in order:
 * glyphs, rule, marks. The mask of enabled marks lives in the platform base class, and
 * marksCharacter() reads it for each character drawn. Glyph and character indexes are used
 * interchangeably, so a glyph range doubles as a character range and numberOfGlyphs() as the text
 * length. Insertion point, its color and vertical layout come from the document behind the text
 * storage, if there is one.
 */
#include "views/Vx5LayoutManager.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5InvisibleMark.h"
#include "views/Vx5TextStorageOwner.h"

#include <QPainter>

using platform::LineFragment;
using platform::Range;

// NUL counts, while U+007F and everything above it does not.
bool isControlChar(QChar character)
{
    const char16_t c = character.unicode();
    return c <= 0x1F && c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D;
}

// The defaults are kept by reference, so they must outlive this object; settings are read while
// drawing, not copied here.
Vx5LayoutManager::Vx5LayoutManager(const platform::UserDefaults &defaults, QObject *parent)
    : platform::LayoutManager(parent), m_defaults(defaults)
{
}

Vx5LayoutManager::Vx5LayoutManager(QObject *parent)
    : Vx5LayoutManager(platform::UserDefaults::standard(), parent)
{
}

void Vx5LayoutManager::setShowLf(bool lf, bool tab, bool singleSpace, bool kanjiSpace,
                                 bool nonbreakingSpace, bool lineBreak, bool pageBreak,
                                 bool verticalTab)
{
    // The order must match the bits of InvisibleBit, because the position in the array becomes the
    // shift: lf and singleSpace alone give 1 | 4 = 5.
    const bool flags[] = {lf,        tab,       singleSpace, kanjiSpace, nonbreakingSpace,
                          lineBreak, pageBreak, verticalTab};
    int mask = 0;
    for (int bit = 0; bit < 8; ++bit)
        mask |= flags[bit] ? 1 << bit : 0;
    setInvisiblesMask(mask);
}

bool Vx5LayoutManager::marksCharacter(QChar character) const
{
    // CR and U+2029 share the LF flag. A character outside this list gets no mark, whatever the
    // mask.
    switch (character.unicode()) {
    case 0x000A:
    case 0x2029:
    case 0x000D:
        return showLf();
    case 0x0009:
        return showTab();
    case 0x0020:
        return showSingleSpace();
    case 0x3000:
        return showKanjiSpace();
    case 0x00A0:
        return showNonbreakingSpace();
    case 0x2028:
        return showLineBreak();
    case 0x000C:
        return showPageBreak();
    case 0x000B:
        return showVerticalTab();
    default:
        return false;
    }
}

qsizetype Vx5LayoutManager::characterIndexForGlyphAtIndex(qsizetype glyphIndex) const
{
    if (glyphIndex == 0)
        return 0;
    const qsizetype length = numberOfGlyphs();
    // Negative and too large indexes both give the end position, one past the last character.
    if (glyphIndex < 0 || glyphIndex >= length)
        return length;
    const qsizetype answer = platform::LayoutManager::characterIndexForGlyphAtIndex(glyphIndex);
    // An answer equal to the length passes as the end position; a larger one is logged and cut
    // back to it.
    if (length > 0 && answer > length) {
        qWarning("[Vx5LayoutManager characterIndexForGlyphAtIndex:] error!! index %d exceeds "
                 "the text length %d !!",
                 int(answer), int(length));
        return length;
    }
    return answer;
}

Vx5TextStorageOwner *Vx5LayoutManager::owner() const
{
    // The cast gives null both for a missing storage and for one of another class, so callers must
    // expect to have no document.
    const auto *storage = dynamic_cast<const Vx5OwnedTextStorage *>(textStorage());
    return storage ? storage->document() : nullptr;
}

void Vx5LayoutManager::drawGlyphsForGlyphRange(QPainter *painter, Range glyphRange, QPointF origin)
{
    const bool screen = isDrawingToScreen(painter);
    const QColor savedColor = textColor();
    const QColor savedOverride = overrideTextColor();
    // Off screen the plain text color turns black in every print mode; mode 2 also sets the
    // override color.
    if (!screen) {
        setTextColor(Qt::black);
        if (m_defaults.integerForKey(settingskey::printColorMode) == 2)
            setOverrideTextColor(Qt::black);
    }
    platform::LayoutManager::drawGlyphsForGlyphRange(painter, glyphRange, origin);
    // Both colors go back before the marks are drawn, since marks fall back to textColor() when no
    // valid color is set for them.
    setTextColor(savedColor);
    setOverrideTextColor(savedOverride);
    if (screen)
        drawInsertionPointRule(painter, glyphRange, origin);
    if (screen || m_printInvisibles)
        drawInvisibleMarks(painter, glyphRange, origin);
}

// Caret shape 3: a line across the whole fragment under the insertion point -------------------

std::optional<QLineF> Vx5LayoutManager::insertionPointRule(Range glyphRange,
                                                           qsizetype insertionPoint)
{
    const qsizetype length = numberOfGlyphs();
    std::optional<LineFragment> holder;
    enumerateLineFragments(glyphRange, [&](const LineFragment &fragment) {
        const Range characters = fragment.characterRange;
        // A range leaves out its own end, so a point after the last character lies in no fragment;
        // the second test gives it to the fragment that ends the text.
        if (characters.contains(insertionPoint) ||
            (insertionPoint == characters.end() && insertionPoint == length)) {
            holder = fragment;
            return false;
        }
        return true;
    });
    if (!holder)
        return std::nullopt;
    const QRectF rect = holder->rect;
    const qreal descent = rect.height() - holder->baseline; // the baseline's offset from the bottom
    Vx5TextStorageOwner *document = owner();
    qreal y;
    // With top 100, height 20 and baseline 15 the descent is 5: the rule lies at 100 + 15 + 1.5 =
    // 116.5 in horizontal layout and at 100 + 5 + 1.5 = 106.5 in vertical layout. A vertical
    // fragment without descent gets it on its bottom edge, 120.
    if (document && document->verticalLayoutFlag())
        y = descent != 0 ? rect.top() + descent + 1.5 : rect.bottom();
    else
        y = rect.top() + (rect.height() - descent) + 1.5;
    // After a final line feed the point sits one line below the fragment found, so that fragment's
    // height is added: 116.5 becomes 136.5.
    if (insertionPoint == length && length > 0 &&
        textStorage()->characterAt(length - 1) == QLatin1Char('\n'))
        y += rect.height(); // the empty last line
    return QLineF(rect.left(), y, rect.right(), y);
}

void Vx5LayoutManager::drawInsertionPointRule(QPainter *painter, Range glyphRange, QPointF origin)
{
    Vx5TextStorageOwner *document = owner();
    if (!document || m_defaults.integerForKey(settingskey::cursorShape) != 3)
        return;
    // The rule marks an insertion point, so a selection of one or more characters gets none.
    const Range selected = document->selectedRange();
    if (!selected.isEmpty())
        return;
    const std::optional<QLineF> rule = insertionPointRule(glyphRange, selected.location);
    if (!rule)
        return;
    painter->save();
    const QColor color = document->insertPointColor();
    painter->setPen(color.isValid() ? color : textColor());
    painter->drawLine(rule->translated(origin));
    painter->restore();
}

// Invisible-character marks ---------------------------------------------------------------------

qreal Vx5LayoutManager::spaceWidth(qsizetype index, const LineFragment &fragment, qreal location)
{
    // The last character of a fragment has no next glyph on its line to measure against, so it
    // gets the room up to the used rectangle's right edge, less the padding: left 0, width 200,
    // padding 5 and location 180 give 15. The result is held at 0 or more.
    const bool last = index + 1 >= fragment.characterRange.end();
    const qreal padding = textContainer() ? textContainer()->lineFragmentPadding() : 0;
    const qreal rest = std::max<qreal>(0, fragment.usedRect.left() + fragment.usedRect.width() -
                                              location - padding);
    if (last)
        return rest;
    const qreal advance = locationForGlyphAtIndex(index + 1).x() - location;
    // An ideographic space whose next glyph is not to its right takes the rest of the line
    // instead.
    if (textStorage()->characterAt(index) == QChar(0x3000))
        return advance > 0 ? advance : rest;
    if (advance >= 0)
        return advance;
    // A negative advance means the next glyph stands to the left, so the width comes from the
    // character's own rectangle.
    const QVector<QRectF> rects = rectsForCharacterRange(Range{index, 1});
    return rects.isEmpty() ? 0 : rects.last().width();
}

void Vx5LayoutManager::drawInvisibleMarks(QPainter *painter, Range glyphRange, QPointF origin)
{
    // Leaving on an empty range also keeps the line lookup below from running without a glyph.
    if (invisiblesMask() == 0 || glyphRange.isEmpty())
        return;
    const platform::TextStorage &storage = *textStorage();
    Vx5TextStorageOwner *document = owner();
    const bool vertical = document && document->verticalLayoutFlag();
    // One direction serves the whole call. It is judged from the start of the first line drawn,
    // over as many characters as are drawn but at most 256.
    const int direction =
        storage.mid(lineFragmentForGlyphAtIndex(glyphRange.location).characterRange.location,
                    std::min<qsizetype>(256, glyphRange.length))
                .isRightToLeft()
            ? -1
            : 1;
    painter->save();
    const QColor color = invisiblesColor().isValid() ? invisiblesColor() : textColor();
    painter->setPen(QPen(color, 1.0));
    painter->setBrush(color);
    enumerateLineFragments(glyphRange, [&](const LineFragment &fragment) {
        // A fragment can reach beyond the range asked for; the intersection keeps marks off
        // characters outside it.
        const Range characters = fragment.characterRange.intersection(glyphRange);
        for (qsizetype i = characters.location; i < characters.end(); ++i) {
            const QChar c = storage.characterAt(i);
            if (!marksCharacter(c))
                continue;
            // This location is relative to the fragment, hence the fragment's corner and the
            // origin are added to reach view coordinates.
            const QPointF location = locationForGlyphAtIndex(i);
            Vx5MarkPlace place;
            place.character = c;
            place.base = origin + QPointF(fragment.rect.left() + location.x(),
                                          fragment.rect.top() + location.y());
            place.usedTop = origin.y() + fragment.usedRect.top();
            place.usedHeight = fragment.usedRect.height();
            place.fragmentHeight = fragment.rect.height();
            place.baselineAtUsedBottom = location.y() == fragment.usedRect.height();
            place.direction = direction;
            place.vertical = vertical;
            // Other characters keep width 0, which spares them the lookup of the next glyph.
            if (c == QChar(0x20) || c == QChar(0xA0) || c == QChar(0x3000))
                place.width = spaceWidth(i, fragment, location.x());
            const std::optional<Vx5InvisibleMark> mark = Vx5InvisibleMark::forPlace(place);
            if (!mark)
                continue;
            for (const Vx5InvisibleMark::Piece &piece : mark->pieces) {
                // A piece may ask for both; the fill goes first so that the outline stays on top.
                if (piece.fill)
                    painter->fillPath(piece.path, color);
                if (piece.stroke)
                    painter->strokePath(piece.path, painter->pen());
            }
        }
        return true;
    });
    painter->restore();
}
