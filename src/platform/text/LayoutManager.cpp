/*
 * Breaks a storage's text into lines paragraph by paragraph, as far as queries ask, while a timer
 * fills in the text around what was last shown. Results live at two levels: the paragraph index
 * keeps line records and heights, and a bounded cache keeps the QTextLayout objects, which
 * pieceLineFor rebuilds from the records once they are evicted. Paragraphs not yet laid out count
 * with estimated heights, so positions shift as real ones replace them. Changes of font, container
 * or style drop all layout at once. Edits arrive in textStorageEdited after the storage has
 * changed, and canLayOut holds layout back until the index matches the text again.
 */
#include "platform/text/LayoutManager.h"

#include "platform/text/ParagraphSeparators.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {
// Counts layouts, not paragraphs: each piece of a long paragraph takes an entry of its own, keyed
// by the number of its first line.
constexpr int LayoutCacheSize = 256;
// 8 ms. The clock is read between paragraphs, not inside one, so a slice always gets through at
// least one paragraph and can run over by the time the last one takes.
constexpr qint64 BackgroundSliceNanoseconds = 8'000'000;
// Background layout covers this many characters before and after what was last shown; beyond
// them heights stay estimated until a view shows that part.
constexpr qsizetype BackgroundMarginCharacters = 256 * 1024;
// Laid-out characters enough to estimate the height of the rest from.
constexpr qsizetype EstimateSampleCharacters = 64 * 1024;
// Wrapped paragraphs longer than this are laid out in pieces of about PieceCharacters, as far
// as a view asks: a line of megabytes shows, and takes a keystroke, at the cost of its pieces
// in sight (a keystroke lays out again the piece it types in).
constexpr qsizetype PieceCharacters = 1024;
// 4096 characters, separator included: a paragraph of exactly 4096 is still laid out whole, one of
// 4097 in pieces.
constexpr qsizetype PiecedParagraphCharacters = 4 * PieceCharacters;

// Codes below 0x20 only, which is what lets buildLayout reach the matching control picture by
// adding 0x2400: 0x07 becomes 0x2407. Tab, line feed, form feed and carriage return stay as they
// are in the text given to the layout.
bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 && u != u'\t' && u != u'\n' && u != 0x0C && u != u'\r';
}
} // namespace

LayoutManager::LayoutManager(QObject *parent)
    : QObject(parent), m_layouts(LayoutCacheSize), m_uprights(LayoutCacheSize)
{
    m_backgroundTimer.setSingleShot(true);
    // A zero interval fires when the event loop has dealt with what is waiting, so input and
    // painting get their turn between two slices.
    m_backgroundTimer.setInterval(0);
    connect(&m_backgroundTimer, &QTimer::timeout, this, &LayoutManager::layoutInBackground);
    updateEstimate();
}

// Both neighbours point back here. The container's pointer is cleared only while it still names
// this manager, since setTextContainer may have handed the container to another one.
LayoutManager::~LayoutManager()
{
    if (m_storage)
        m_storage->removeLayoutManager(this);
    if (m_container && m_container->m_layoutManager == this)
        m_container->m_layoutManager = nullptr;
}

// Rebuilds everything derived from the text: break rules, paragraph index, temporary attributes,
// cached layouts. Null is accepted and leaves an empty index. The manager does not enter itself in
// the storage's list here, though its destructor does ask the storage to remove it.
void LayoutManager::setTextStorage(TextStorage *storage)
{
    m_storage = storage;
    m_rules = storage ? storage->lineBreakRules() : LineBreakRules{};
    m_index.reset(storage ? QStringView(storage->string()) : QStringView());
    m_temporary.reset(storage ? storage->length() : 0);
    forgetLaidPieces();
    m_widestLine = 0;
    emit layoutInvalidated();
    scheduleBackgroundLayout();
    emitUsedHeightIfChanged();
}

// Drops the text without calling back into the storage and, unlike setTextStorage with null,
// without emitting a signal or scheduling layout. The index is reset because it was built over the
// string that is about to go.
void LayoutManager::textStorageWillBeDestroyed()
{
    m_storage = nullptr;
    m_index.reset(QStringView());
    m_temporary.reset(0);
    forgetLaidPieces();
}

// Keeps the link between manager and container one to one in both directions: the old container is
// released first, then the new one is taken from whichever manager had it.
void LayoutManager::setTextContainer(TextContainer *container)
{
    if (m_container == container)
        return;
    if (m_container && m_container->m_layoutManager == this)
        m_container->m_layoutManager = nullptr;
    m_container = container;
    if (container) {
        // The other manager clears container->m_layoutManager while letting go, so this has to run
        // before the pointer is set to this manager, or it would be wiped again.
        if (container->m_layoutManager && container->m_layoutManager != this)
            container->m_layoutManager->setTextContainer(nullptr);
        container->m_layoutManager = this;
    }
    textContainerChanged();
}

void LayoutManager::textContainerChanged()
{
    invalidateAllLayout();
}

void LayoutManager::setFont(const QFont &font)
{
    m_font = font;
    invalidateAllLayout();
}

void LayoutManager::setTabStopDistance(qreal distance)
{
    // Zero, also the result for negative distances, means no distance of our own: buildLayout then
    // leaves QTextOption's default in place.
    m_tabStopDistance = std::max<qreal>(distance, 0);
    invalidateAllLayout();
}

void LayoutManager::setDefaultParagraphStyle(const ParagraphStyle &style)
{
    if (style == m_defaultParagraphStyle)
        return;
    m_defaultParagraphStyle = style;
    invalidateAllLayout();
}

// A paragraph has one style, read at its first character whatever index inside it is asked about.
// The start can equal the text length when the text ends in a separator: in "ab\n" index 3 lies in
// the empty last paragraph, and the style is read at 2, from the separator. Empty text, or a value
// of another type, gives the default style.
ParagraphStyle LayoutManager::paragraphStyleAt(qsizetype index) const
{
    if (m_storage && m_storage->length() > 0) {
        const qsizetype start =
            m_index.paragraphContaining(std::clamp<qsizetype>(index, 0, m_storage->length())).start;
        const QVariant value = m_storage->attributedString().attributeAt(
            ParagraphStyleAttributeName, std::min(start, m_storage->length() - 1));
        if (value.canConvert<ParagraphStyle>())
            return value.value<ParagraphStyle>();
    }
    return m_defaultParagraphStyle;
}

void LayoutManager::setExtraLineSpacing(qreal spacing)
{
    m_extraLineSpacing = std::max<qreal>(spacing, 0);
    invalidateAllLayout();
}

void LayoutManager::setShowsControlCharacters(bool on)
{
    if (on == m_showsControlCharacters)
        return;
    m_showsControlCharacters = on;
    invalidateAllLayout();
}

void LayoutManager::setBackgroundLayoutEnabled(bool on)
{
    m_backgroundEnabled = on;
    if (on)
        scheduleBackgroundLayout();
    else
        m_backgroundTimer.stop();
}

// The extra spacing is added after rounding up: 11.2 + 3.1 gives 15, and with a spacing of 2 the
// result is 17. breakLines relies on this when it subtracts the spacing to get the bare minimum
// height.
qreal LayoutManager::defaultLineHeight() const
{
    const QFontMetricsF metrics(m_font);
    return std::ceil(metrics.ascent() + metrics.descent()) + m_extraLineSpacing;
}

qreal LayoutManager::containerWidth() const
{
    return m_container ? m_container->width() : TextContainer::NoWrapWidth;
}

qreal LayoutManager::lineFragmentPadding() const
{
    return m_container ? m_container->lineFragmentPadding() : 0;
}

void LayoutManager::updateEstimate()
{
    const qreal lineHeight = defaultLineHeight();
    qreal perCharacter = 0;
    if (m_container && m_container->wraps())
        perCharacter =
            lineHeight * QFontMetricsF(m_font).averageCharWidth() / m_container->wrapWidth();
    m_index.setEstimate(lineHeight, perCharacter);
    m_estimateRefined = false;
}

// Once enough text is laid out, unlaid paragraphs are estimated from what it took (wide
// characters, real line heights) instead of the font's average advance.
void LayoutManager::refineEstimate()
{
    // Runs once per updateEstimate; without wrapping there is nothing to measure.
    if (m_estimateRefined || !m_container || !m_container->wraps())
        return;
    const ParagraphIndex::LaidTotals laid = m_index.laidTotals();
    if (laid.characters < EstimateSampleCharacters)
        return;
    const qreal lineHeight = defaultLineHeight();
    // Takes away the one line every paragraph has anyway and leaves what wrapping added. With 100
    // paragraphs, 70000 characters, a total height of 30000 and lines of 20, that is 28000, or 0.4
    // a character. Paragraphs set in a smaller font can push the difference below zero, hence the
    // clamp in the next line.
    const qreal wrapped = laid.height - lineHeight * qreal(laid.paragraphs);
    m_index.setEstimate(lineHeight, std::max<qreal>(0, wrapped / qreal(laid.characters)));
    m_estimateRefined = true;
    emitUsedHeightIfChanged();
}

// The common path for whatever changes the geometry of all lines. Every height becomes an estimate
// again, so the estimate is renewed first and the total height is compared last. Temporary
// attributes stay, as they belong to the text and not to its lines.
void LayoutManager::invalidateAllLayout()
{
    updateEstimate();
    m_index.setAllUnlaid();
    forgetLaidPieces();
    m_widestLine = 0;
    emit layoutInvalidated();
    scheduleBackgroundLayout();
    emitUsedHeightIfChanged();
}

// Drops at least one paragraph, even for an empty range. A paragraph that starts exactly at the
// range's end goes too: with paragraphs of 10 characters, a range ending at 10 drops the first and
// the second.
void LayoutManager::invalidateLayoutForCharacterRange(Range range)
{
    if (!m_storage)
        return;
    Position position = m_index.paragraphContaining(range.location);
    do {
        m_index.setUnlaid(position);
    } while (position.start + m_index.record(position).length <= range.end() &&
             m_index.advance(position));
    emit layoutInvalidated();
    scheduleBackgroundLayout();
    emitUsedHeightIfChanged();
}

void LayoutManager::textStorageLineBreakingChanged()
{
    m_rules = m_storage ? m_storage->lineBreakRules() : LineBreakRules{};
    invalidateAllLayout();
}

// The storage already holds the new text while the index still describes the old one, so the index
// is told the old range and fetches new text through the callback. Character changes take the
// first branch even when attributes changed as well, since replacing the text covers both.
void LayoutManager::textStorageEdited(const TextEdit &edit)
{
    if (edit.mask & TextEditedCharacters) {
        const Range old = edit.oldRange();
        const TextStorage *storage = m_storage;
        // Must come before m_index.replace, because it reads the old record and its id;
        // restorePieces must come after it, because it needs the new record.
        KeptPieces kept = piecesBeforeEdit(edit);
        m_index.replace(
            [storage](qsizetype from, qsizetype to) {
                return storage->view(Range{from, to - from});
            },
            m_storage->length(), old.location, old.length);
        m_temporary.replace(old, edit.range.length);
        restorePieces(kept);
    } else if (edit.mask & TextEditedAttributes) {
        // Lengths are unchanged, so the index only has to forget these paragraphs. The call emits
        // layoutInvalidated, schedules layout and reports the height itself, hence the early
        // return.
        invalidateLayoutForCharacterRange(edit.range);
        emit textEdited(edit);
        return;
    }
    emit textEdited(edit);
    emit layoutInvalidated();
    scheduleBackgroundLayout();
    emitUsedHeightIfChanged();
}

// An edit inside one long laid-out paragraph, adding no paragraph separator: the pieces whose
// text ends before the edit keep their lines and layouts, so typing in a line of megabytes
// lays out again only the piece it types in.
LayoutManager::KeptPieces LayoutManager::piecesBeforeEdit(const TextEdit &edit)
{
    KeptPieces kept;
    const Range old = edit.oldRange();
    // Checks that the index is exactly one edit behind: an old length of 1000 fits a new length of
    // 1003 with a change of 3. Otherwise its positions cannot be trusted and nothing is kept.
    if (!m_storage || m_index.textLength() != m_storage->length() - edit.changeInLength)
        return kept;
    const Position paragraph = m_index.paragraphContaining(old.location);
    const ParagraphRecord &record = m_index.record(paragraph);
    // The index is still the old text's, the storage already the new one: every paragraph but
    // the last ends in its separator, which the edit must leave alone.
    const bool last = paragraph.paragraph == m_index.paragraphCount() - 1;
    const qsizetype oldTextEnd = paragraph.start + record.length - (last ? 0 : 1);
    if (!record.isLaid() || !isPieced(paragraph) || old.end() > oldTextEnd)
        return kept;
    const QStringView inserted = m_storage->view(edit.range);
    const char16_t *units = reinterpret_cast<const char16_t *>(inserted.utf16());
    bool separator = false;
    forEachParagraphSeparator(units, inserted.size(), 0, [&](qsizetype) { separator = true; });
    if (separator)
        return kept;
    const std::vector<LineRecord> &lines = record.lines();
    const qsizetype local = old.location - paragraph.start;
    size_t keep = 0; // lines before the first piece that reaches the edit
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!(lines[i].flags & LineRecord::PieceStart))
            continue;
        // A piece was broken with PieceCharacters of text in view, a little more than its lines
        // hold, so all of that text has to lie before the edit. With pieces starting at 0, 1000
        // and 1990 and an edit at 2500, the first two reach 1024 and 2024 and are kept; the third
        // would reach 3014 and is laid out again.
        if (lines[i].start + PieceCharacters > local)
            break;
        // Moves on to the first line of the next piece, so keep always falls on a piece boundary
        // and no piece is kept in part.
        size_t next = i + 1;
        while (next < lines.size() && !(lines[next].flags & LineRecord::PieceStart))
            ++next;
        if (next == lines.size() && (lines.back().flags & LineRecord::Unfinished) == 0)
            break; // the last piece holds the paragraph's end: its lines follow the edit
        keep = next;
    }
    if (keep == 0)
        return kept;
    kept.paragraphStart = paragraph.start;
    // The layouts leave the cache first: their keys need the old record's id, and this loop reads
    // the lines that are taken away below. take() hands over ownership, so restorePieces has to
    // either put each layout back or delete it. One already evicted is simply skipped, and
    // pieceLineFor builds it again when asked.
    for (size_t i = 0; i < keep; ++i) {
        if (lines[i].flags & LineRecord::PieceStart) {
            if (QTextLayout *layout = m_layouts.take(layoutKey(record.id, int(i))))
                kept.layouts.emplace_back(int(i), layout);
        }
    }
    // The edit gives the paragraph a new record: the kept lines move over to it.
    kept.lines = m_index.takeLines(paragraph);
    kept.lines.resize(keep);
    return kept;
}

void LayoutManager::restorePieces(KeptPieces &kept)
{
    // A negative start marks that piecesBeforeEdit kept nothing.
    if (kept.paragraphStart < 0)
        return;
    const Position paragraph = m_index.paragraphContaining(kept.paragraphStart);
    const quint32 id = m_index.record(paragraph).id;
    // The edit may have shortened the paragraph below the length for pieces, say from 5000 to 4000
    // characters. The kept lines are then of no use, and the layouts, which no cache owns now, are
    // deleted here.
    if (paragraph.start != kept.paragraphStart || m_index.record(paragraph).isLaid() ||
        !isPieced(paragraph)) {
        for (auto &entry : kept.layouts)
            delete entry.second;
        return;
    }
    for (auto &entry : kept.layouts)
        m_layouts.insert(layoutKey(id, entry.first), entry.second);
    // Tells ensureLaidTo and layPieces that the paragraph goes on after this line, so they
    // continue from there.
    kept.lines.back().flags |= LineRecord::Unfinished;
    const LineRecord &last = kept.lines.back();
    const qsizetype laidEnd = last.start + last.length;
    const qreal y = last.y + last.height;
    // The rest is estimated from the kept part: 3000 characters in a height of 600 make 0.2 each,
    // so 2000 more add 400 and the paragraph counts as 1000 high.
    const qsizetype rest = std::max<qsizetype>(paragraphTextLength(paragraph) - laidEnd, 0);
    m_index.setLaid(paragraph, std::move(kept.lines),
                    y + y / qreal(std::max<qsizetype>(laidEnd, 1)) * qreal(rest));
}

// Temporary attributes ------------------------------------------------------------------------

Attributes LayoutManager::temporaryAttributesAt(qsizetype index, Range *effectiveRange) const
{
    return m_temporary.attributesAt(index, effectiveRange);
}

// Temporary attributes live beside the storage and touch no layout: these setters invalidate
// nothing and emit nothing, so a caller that wants the change on screen has to ask for the repaint
// itself.
void LayoutManager::setTemporaryAttributes(Range range, const Attributes &attributes)
{
    m_temporary.setAttributes(range, attributes);
}

void LayoutManager::setTemporaryAttributeRuns(Range range, const AttributeRuns &runs)
{
    m_temporary.setRuns(range, runs);
}

void LayoutManager::addTemporaryAttribute(const QString &name, const QVariant &value, Range range)
{
    m_temporary.addAttribute(range, name, value);
}

void LayoutManager::removeTemporaryAttribute(const QString &name, Range range)
{
    m_temporary.removeAttribute(range, name);
}

// Glyphs and layout state ---------------------------------------------------------------------

qsizetype LayoutManager::numberOfGlyphs() const
{
    // One glyph stands for one UTF-16 unit here, so glyph and character indexes are the same
    // numbers. The conversions below only clamp, and the length itself stays valid as the place
    // after the last character.
    return m_storage ? m_storage->length() : 0;
}

qsizetype LayoutManager::characterIndexForGlyphAtIndex(qsizetype glyphIndex) const
{
    return std::clamp<qsizetype>(glyphIndex, 0, numberOfGlyphs());
}

qsizetype LayoutManager::glyphIndexForCharacterAtIndex(qsizetype characterIndex) const
{
    return std::clamp<qsizetype>(characterIndex, 0, numberOfGlyphs());
}

qsizetype LayoutManager::firstUnlaidCharacterIndex() const
{
    const qsizetype paragraph = m_index.firstUnlaidParagraph();
    if (paragraph >= m_index.paragraphCount())
        return numberOfGlyphs();
    return m_index.paragraphAt(paragraph).start;
}

// A long paragraph counts as laid from its first piece on, so this can hold while the last line of
// such a paragraph is still marked Unfinished.
bool LayoutManager::isLayoutComplete() const
{
    return m_index.laidParagraphCount() == m_index.paragraphCount();
}

// Guards the building of layouts, which reads the storage at positions taken from the index. An
// open batch with no pending change does not stand in the way.
bool LayoutManager::canLayOut() const
{
    // Mid-batch the paragraph index does not match the text yet.
    return m_storage && !(m_storage->isEditing() && m_storage->pendingEdit().mask != 0) &&
           m_index.textLength() == m_storage->length();
}

// Length without the closing separator, if there is one: "ab\n" gives 2, and so does a last
// paragraph "ab". The test for zero keeps characterAt away from an empty paragraph.
qsizetype LayoutManager::paragraphTextLength(const Position &paragraph) const
{
    const qsizetype length = m_index.record(paragraph).length;
    if (length > 0 &&
        isParagraphSeparator(m_storage->characterAt(paragraph.start + length - 1).unicode()))
        return length - 1;
    return length;
}

// False means that layout is impossible just now, and the record then has no lines to read. True
// promises only the first piece of a long paragraph; ensureLaidTo goes further.
bool LayoutManager::ensureLaid(const Position &paragraph)
{
    if (m_index.record(paragraph).isLaid())
        return true;
    if (!canLayOut())
        return false;
    layParagraph(paragraph);
    scheduleCompletionNotice();
    return true;
}

void LayoutManager::ensureLaidThrough(qsizetype last)
{
    const qsizetype first = m_index.firstUnlaidParagraph();
    if (first > last || !canLayOut())
        return;
    Position position = m_index.paragraphAt(first);
    do {
        // Passing the whole record length drives a paragraph in pieces to its end, because no laid
        // end can go past it.
        ensureLaidTo(position, m_index.record(position).length);
    } while (position.paragraph < last && m_index.advance(position));
}

// Contiguous layout needs everything above a place laid out before that place can be asked about.
// Otherwise the estimated heights above it serve, and the query lays out just its own paragraph.
void LayoutManager::prepareForCharacter(qsizetype index)
{
    if (!m_nonContiguous)
        ensureLaidThrough(m_index.paragraphContaining(index).paragraph);
}

void LayoutManager::ensureLayoutForCharacterRange(Range range)
{
    if (!m_storage)
        return;
    if (!m_nonContiguous) {
        ensureLaidThrough(m_index.paragraphContaining(range.end()).paragraph);
        return;
    }
    Position position = m_index.paragraphContaining(range.location);
    do {
        // The target is local to the paragraph. For paragraphs that end inside the range it lies
        // at or past their end, so they are finished; the last one is laid only as far as the
        // range reaches.
        ensureLaidTo(position, range.end() - position.start);
    } while (position.start + m_index.record(position).length <= range.end() &&
             m_index.advance(position));
}

void LayoutManager::ensureLayoutUpToCharacterIndex(qsizetype index)
{
    if (m_storage)
        ensureLaidThrough(m_index.paragraphContaining(index).paragraph);
}

void LayoutManager::ensureLayoutForBoundingRect(const QRectF &rect)
{
    if (!m_storage)
        return;
    Position position = m_nonContiguous ? laidParagraphAtY(rect.top()) : m_index.paragraphAt(0);
    // Moves the centre of background layout to the place now in view.
    noteShown(position.start);
    do {
        // The bottom edge is made local as well: a rectangle ending at 900 over a paragraph at 700
        // asks for 200 of its height. The loop then reads the height again, so that an estimate
        // that proved too tall does not end it early.
        if (!ensureLaidTo(position, 0, rect.bottom() - position.y))
            return;
    } while (position.y + m_index.heightOf(m_index.record(position)) < rect.bottom() &&
             m_index.advance(position));
}

// The paragraph at y once laid out: laying it out may change its height, so look again.
ParagraphIndex::Position LayoutManager::laidParagraphAtY(qreal y)
{
    // This does not recurse: ensureLayoutForBoundingRect comes back to this method only in
    // non-contiguous layout.
    if (!m_nonContiguous)
        ensureLayoutForBoundingRect(QRectF(0, 0, 1, std::max<qreal>(y, 0) + 1));
    Position position = m_index.paragraphAtY(y);
    // Each round can shift the paragraphs so that another unlaid one lands at y; the limit keeps
    // this from going on for long.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const ParagraphRecord &record = m_index.record(position);
        const bool unfinished =
            record.isLaid() && (record.lines().back().flags & LineRecord::Unfinished);
        if (record.isLaid() && !unfinished)
            break;
        if (!ensureLaidTo(position, 0, y - position.y))
            break;
        const Position again = m_index.paragraphAtY(y);
        // Its pieces have just been laid as far as y, and y still falls into it: there is nothing
        // more to settle, although the paragraph may stay unfinished.
        if (unfinished && again.paragraph == position.paragraph)
            break;
        position = again;
    }
    return position;
}

// Laying out one paragraph ----------------------------------------------------------------------

void LayoutManager::forgetLaidPieces()
{
    // Drops the layout objects, of whole paragraphs as well as of pieces, but not the line
    // records. A caller that changes what the lines look like must also reset the index, as
    // invalidateAllLayout does.
    m_layouts.clear();
    m_uprights.clear();
}

void LayoutManager::layParagraph(const Position &paragraph)
{
    if (isPieced(paragraph)) {
        // Zero targets stop after the first piece. The rest waits until ensureLaidTo is asked for
        // it.
        layPieces(paragraph, 0, 0);
        return;
    }
    std::vector<LineRecord> lines;
    const ParagraphStyle style = styleOfParagraph(paragraph);
    // The space before the paragraph goes into the first line's y, and the space after it into the
    // height alone, so line records count from the paragraph's own top.
    qreal y = std::max<qreal>(style.paragraphSpacingBefore, 0);
    std::unique_ptr<QTextLayout> layout =
        buildLayout(paragraph, 0, paragraphTextLength(paragraph), &lines, &y);
    for (const LineRecord &line : lines)
        m_widestLine = std::max<qreal>(m_widestLine, line.width);
    const quint32 id = m_index.record(paragraph).id;
    m_index.setLaid(paragraph, std::move(lines), y + std::max<qreal>(style.paragraphSpacing, 0));
    // The cache owns the layout from here on and may evict it at a later insertion; the line
    // records in the index remain.
    m_layouts.insert(layoutKey(id, 0), layout.release());
}

// Pieces begin where a line begins, so only wrapped text can be cut this way: without wrapping, a
// long paragraph may be one single line.
bool LayoutManager::isPieced(const Position &paragraph) const
{
    return m_container && m_container->wraps() &&
           m_index.record(paragraph).length > PiecedParagraphCharacters;
}

// Adds pieces after the laid ones until the lines reach past the local character and height
// (or the paragraph's end). A piece is laid over PieceCharacters of text from the start of a
// line; its last line, which that cut may have shortened, is laid again as the next piece's
// first. So a piece's lines depend only on its own characters.
void LayoutManager::layPieces(const Position &paragraph, qsizetype toCharacter, qreal toY)
{
    const ParagraphRecord &record = m_index.record(paragraph);
    const quint32 id = record.id;
    const qsizetype textLength = paragraphTextLength(paragraph);
    const ParagraphStyle style = styleOfParagraph(paragraph);
    // Takes the lines out of the record, to go on after those already there; setLaid at the end
    // has to put them back, whatever happened in between.
    std::vector<LineRecord> lines = m_index.takeLines(paragraph);
    qsizetype laidEnd = 0;
    qreal y = std::max<qreal>(style.paragraphSpacingBefore, 0);
    if (!lines.empty()) {
        lines.back().flags &= ~LineRecord::Unfinished;
        laidEnd = lines.back().start + lines.back().length;
        y = lines.back().y + lines.back().height;
    }
    // Goes on until both targets are passed. For character 1500, the first piece covers 0 to 1024
    // and, its last line given up, ends at 980; the second covers 980 to 2004 and ends at 1960,
    // which is enough unless toY lies lower.
    while (laidEnd < textLength && (lines.empty() || laidEnd <= toCharacter || y <= toY)) {
        const int first = int(lines.size());
        const qsizetype to = std::min(textLength, laidEnd + PieceCharacters);
        std::unique_ptr<QTextLayout> layout = buildLayout(paragraph, laidEnd, to, &lines, &y);
        // The line exists, because breakLines leaves every piece at least one. The flag and the
        // cache key carry the same line number, and pieceLineFor finds the layout again through
        // both. Pieces are only added at the end, so these numbers hold.
        lines[size_t(first)].flags |= LineRecord::PieceStart;
        m_layouts.insert(layoutKey(id, first), layout.release());
        const qsizetype reached = lines.back().start + lines.back().length;
        // A piece that gained no characters would repeat for ever.
        if (reached <= laidEnd)
            break;
        laidEnd = reached;
    }
    for (const LineRecord &line : lines)
        m_widestLine = std::max<qreal>(m_widestLine, line.width);
    qreal height = y;
    if (laidEnd < textLength) {
        lines.back().flags |= LineRecord::Unfinished;
        // The same scaling as in restorePieces stands in for the text still to come. The space
        // after the paragraph is added only once its real end is reached.
        height += y / qreal(std::max<qsizetype>(laidEnd, 1)) * qreal(textLength - laidEnd);
    } else {
        height += std::max<qreal>(style.paragraphSpacing, 0);
    }
    m_index.setLaid(paragraph, std::move(lines), height);
}

// Lays out the paragraph and, if it is in pieces, goes on until both local targets are passed.
// More pieces mean a new set of lines in the record, so a caller has to fetch references to them
// again afterwards.
bool LayoutManager::ensureLaidTo(const Position &paragraph, qsizetype toCharacter, qreal toY)
{
    if (!ensureLaid(paragraph))
        return false;
    const std::vector<LineRecord> &lines = m_index.record(paragraph).lines();
    if (lines.empty() || !(lines.back().flags & LineRecord::Unfinished))
        return true;
    const LineRecord &last = lines.back();
    if (last.start + last.length > toCharacter && last.y + last.height > toY)
        return true;
    layPieces(paragraph, toCharacter, toY);
    scheduleCompletionNotice();
    return true;
}

// The local index where a line's characters end, counting those the layout does not hold: the only
// line of "abc\n" has a length of 3 but ends at 4, with the separator. An unfinished last line
// ends with its own text, as more lines will follow.
qsizetype LayoutManager::lineEnd(const ParagraphRecord &record, size_t line) const
{
    const std::vector<LineRecord> &lines = record.lines();
    if (line + 1 < lines.size())
        return lines[line + 1].start;
    if (lines[line].flags & LineRecord::Unfinished)
        return lines[line].start + lines[line].length;
    return record.length;
}

LayoutManager::PieceLine LayoutManager::pieceLineFor(const Position &paragraph, int line)
{
    PieceLine result;
    if (!ensureLaid(paragraph))
        return result;
    const ParagraphRecord &record = m_index.record(paragraph);
    const std::vector<LineRecord> &lines = record.lines();
    if (line < 0 || size_t(line) >= lines.size())
        return result;
    int first = line;
    while (first > 0 && !(lines[size_t(first)].flags & LineRecord::PieceStart))
        --first;
    const bool pieced = lines[size_t(first)].flags & LineRecord::PieceStart;
    result.offset = pieced ? lines[size_t(first)].start : 0;
    const quint64 key = layoutKey(record.id, first);
    result.layout = m_layouts.object(key);
    if (!result.layout) {
        const qsizetype textLength = paragraphTextLength(paragraph);
        std::vector<LineRecord> relaid;
        // A layout that was evicted is built again from the same start, over the same stretch of
        // text and at the recorded height, so its lines fall where the records say. The records
        // made along the way are thrown away; those in the index stay valid.
        qreal y = first > 0
                      ? qreal(lines[size_t(first)].y)
                      : std::max<qreal>(styleOfParagraph(paragraph).paragraphSpacingBefore, 0);
        const qsizetype to =
            pieced ? std::min(textLength, result.offset + PieceCharacters) : textLength;
        std::unique_ptr<QTextLayout> layout =
            buildLayout(paragraph, result.offset, to, &relaid, &y);
        // The pointer still belongs to the cache, and a later insertion may evict it, so callers
        // should use the result at once and not keep it.
        result.layout = layout.get();
        m_layouts.insert(key, layout.release());
    }
    // The layout of a cut piece has one line more than its records. That shortened line is never
    // picked here, since its number belongs to the next piece's first line.
    if (line - first < result.layout->lineCount())
        result.line = result.layout->lineAt(line - first);
    return result;
}

ParagraphStyle LayoutManager::styleOfParagraph(const Position &paragraph) const
{
    // An empty last paragraph takes the style of the separator before it.
    const qsizetype textLength = m_storage->length();
    const QVariant styleValue =
        textLength > 0 ? m_storage->attributedString().attributeAt(
                             ParagraphStyleAttributeName, std::min(paragraph.start, textLength - 1))
                       : QVariant();
    return styleValue.canConvert<ParagraphStyle>() ? styleValue.value<ParagraphStyle>()
                                                   : m_defaultParagraphStyle;
}

// Builds the layout for the characters from up to to, both local to the paragraph, appends their
// records to lines and moves y below them. Options and formats are set before breakLines, because
// the lines are measured with them.
std::unique_ptr<QTextLayout> LayoutManager::buildLayout(const Position &paragraph, qsizetype from,
                                                        qsizetype to,
                                                        std::vector<LineRecord> *lines, qreal *y)
{
    const qsizetype length = to - from;
    QString text = m_storage->mid(paragraph.start + from, length);
    // Control characters show as their pictures, or take no room at all (a word joiner: no
    // width and no break opportunity). Either way one character stays one character.
    for (QChar &c : text) {
        if (isControlCharacter(c))
            c = m_showsControlCharacters ? QChar(0x2400 + c.unicode()) : QChar(0x2060);
    }
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option;
    // Every wrapping mode except WordWrap may break anywhere. For JapaneseRules that first break
    // only shows how many characters fit; applyRules then moves it.
    const bool wraps = m_container && m_container->wraps();
    if (!wraps)
        option.setWrapMode(QTextOption::NoWrap);
    else if (m_rules.mode == LineBreakMode::WordWrap)
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    else
        option.setWrapMode(QTextOption::WrapAnywhere);
    if (m_tabStopDistance > 0)
        option.setTabStopDistance(m_tabStopDistance);
    const ParagraphStyle style = styleOfParagraph(paragraph);
    // Comes after the manager's own tab distance, so that a usable interval in the style takes its
    // place.
    applyParagraphStyle(option, style);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats = storageFormats(paragraph.start + from, length);
    addAttachmentFormats(paragraph.start + from, *layout, formats);
    if (!formats.isEmpty())
        layout->setFormats(formats);
    breakLines(*layout, text, style, from, to < paragraphTextLength(paragraph), lines, y);
    return layout;
}

void LayoutManager::applyParagraphStyle(QTextOption &option, const ParagraphStyle &style) const
{
    if (const std::optional<double> interval = style.usableTabInterval())
        option.setTabStopDistance(*interval);
    QList<QTextOption::Tab> tabs;
    for (const TabStop &stop : style.tabStops) {
        const QTextOption::TabType type =
            stop.alignment == TextAlignment::Right    ? QTextOption::RightTab
            : stop.alignment == TextAlignment::Center ? QTextOption::CenterTab
                                                      : QTextOption::LeftTab;
        // Like the interval, stops count from where the line starts.
        tabs.append(QTextOption::Tab(stop.location, type));
    }
    option.setTabs(tabs);
    if (style.baseWritingDirection == WritingDirection::RightToLeft)
        option.setTextDirection(Qt::RightToLeft);
    else if (style.baseWritingDirection == WritingDirection::LeftToRight)
        option.setTextDirection(Qt::LeftToRight);
}

namespace {

// The last line-break opportunity at or before `natural` and after the line start, or -1.
qsizetype opportunityBefore(QTextBoundaryFinder &finder, qsizetype natural, qsizetype lineStart)
{
    // With boundaries at 0, 4 and 8, a natural break at 6 gives 4 for a line that starts at 0. For
    // one that starts at 4 it gives -1, since breaking there would leave the line empty.
    finder.setPosition(natural);
    if (finder.isAtBoundary())
        return natural;
    const qsizetype previous = finder.toPreviousBoundary();
    return previous > lineStart ? previous : -1;
}

// The font a character of the layout is drawn in.
QFont fontInLayoutAt(const QTextLayout &layout, qsizetype index)
{
    // A resolve mask of zero means that the format says nothing about the font. A format that sets
    // only some properties is completed from the layout's font.
    for (const QTextLayout::FormatRange &range : layout.formats()) {
        if (index >= range.start && index < range.start + range.length &&
            range.format.font().resolveMask() != 0)
            return range.format.font().resolve(layout.font());
    }
    return layout.font();
}

// QTextLayout keeps trailing spaces on a line even past the width, and counts none of them in
// its text width. The rules need the first character that does not fit, so that a space they
// keep at the line end stays inside it: walk the trailing spaces with their advances.
qsizetype firstCharacterPastWidth(const QTextLayout &layout, const QTextLine &line,
                                  const QString &text, qsizetype laid, qreal width)
{
    qsizetype first = laid;
    while (first > line.textStart() && text[first - 1].isSpace())
        --first;
    const qreal distance = layout.textOption().tabStopDistance();
    const qreal tabStop = distance > 0 ? distance : 80; // QTextLayout's own default
    // For a width of 100, text measuring 95 and two trailing spaces of 4, the sums are 99 and 103,
    // so the second space is the first that does not fit. A tab jumps to the next stop: from 85,
    // with stops every 80, to 160. The answer is at least one past the line start, so a line never
    // comes out empty.
    qreal x = line.naturalTextWidth();
    for (qsizetype i = first; i < laid; ++i) {
        if (text[i] == QLatin1Char('\t'))
            x = (std::floor(x / tabStop) + 1) * tabStop;
        else
            x += QFontMetricsF(fontInLayoutAt(layout, i)).horizontalAdvance(text[i]);
        if (x > width)
            return std::max<qsizetype>(i, line.textStart() + 1);
    }
    return laid;
}

// Re-lays a line so that it holds the characters [start, end). setNumColumns counts glyph
// clusters, not UTF-16 units, so correct until the count matches; spaces it adds at the end
// hang on the line, as they would anyway.
void fitLine(QTextLine &line, const QString &text, qsizetype start, qsizetype end)
{
    const qsizetype wanted = end - start;
    // Starts from one column per unit and corrects by the difference: if 10 are wanted and a
    // surrogate pair makes 10 columns hold 11 units, the next try uses 9. After eight tries, or
    // below one column, the line stays as last laid.
    int columns = int(wanted);
    for (int attempt = 0; attempt < 8; ++attempt) {
        line.setNumColumns(std::max(columns, 1));
        const qsizetype got = line.textLength();
        if (got == wanted)
            return;
        if (got > wanted) {
            bool onlySpaces = true;
            for (qsizetype i = start + wanted; i < start + got && onlySpaces; ++i)
                onlySpaces = text[i].isSpace();
            if (onlySpaces)
                return;
        }
        columns += int(wanted - got);
        if (columns < 1)
            return;
    }
}

// The rest of the paragraph fits, but the cell the rules keep free may hold its end: the line
// is taken as full after the first character that reaches into that cell, and the rules decide
// whether that character stays. Length when nothing reaches into it.
qsizetype characterInLastCell(const QTextLayout &layout, const QTextLine &line, qsizetype laid,
                              qreal width)
{
    // A full-width kana gives the size of the cell. With a width of 200 and a cell of 16 the limit
    // is 184.5, and the first character whose far edge passes it is returned.
    const qreal cell = QFontMetricsF(layout.font()).horizontalAdvance(QChar(0x3042));
    const qreal lastCellStart = width - cell + 0.5; // half a pixel for rounding
    for (qsizetype i = line.textStart(); i < laid; ++i) {
        if (line.cursorToX(int(i + 1)) > lastCellStart)
            return i;
    }
    return laid;
}

} // namespace

// Moves the break that QTextLayout chose to where the rules want it. If text remains after the
// line, the first character that does not fit is the natural break; if the rest fits, only a
// character reaching into the last cell matters.
void LayoutManager::applyRules(QTextLayout &layout, QTextLine &line, const QString &text,
                               QTextBoundaryFinder &finder, qreal width) const
{
    const qsizetype start = line.textStart();
    const qsizetype laid = start + line.textLength();
    if (laid < text.size()) {
        const qsizetype natural = firstCharacterPastWidth(layout, line, text, laid, width);
        const qsizetype opportunity = opportunityBefore(finder, natural, start);
        const qsizetype end = chooseLineBreak(text, start, natural, opportunity, m_rules);
        // Laying a line out again costs time, so it is left alone when the rules agree with the
        // break it has.
        if (end != laid)
            fitLine(line, text, start, end);
        return;
    }
    const qsizetype inLastCell = characterInLastCell(layout, line, laid, width);
    if (inLastCell >= laid || text[inLastCell].isSpace())
        return;
    const qsizetype natural = inLastCell + 1;
    const qsizetype opportunity = opportunityBefore(finder, natural, start);
    // Two rules apply, depending on whether text remains after that character. In a text of 20, a
    // character at 18 makes the natural break 19 and an ordinary line break is chosen; one at 19
    // makes it 20, the end, and the rule for last lines decides.
    const qsizetype end = natural < text.size()
                              ? chooseLineBreak(text, start, natural, opportunity, m_rules)
                              : chooseLastLineBreak(text, start, opportunity, m_rules);
    if (end < natural) // otherwise the rules let that character stay in the cell
        fitLine(line, text, start, end);
}

namespace {

// Where a line starts and how long it may be, after the style's indents.
struct LineBox
{
    qreal indent = 0;
    qreal width = 0;
};

// A positive tail indent is measured from the leading edge, a negative one from the far edge. With
// a full width of 400 and an indent of 20, a tail of 300 leaves 280 and a tail of -50 leaves 330.
// Unwrapped text ignores the tail, having no real edge.
LineBox lineBox(const ParagraphStyle &style, bool firstLine, qreal fullWidth, bool wraps)
{
    LineBox box;
    box.indent = std::max<qreal>(firstLine ? style.firstLineHeadIndent : style.headIndent, 0);
    qreal end = fullWidth;
    if (wraps && style.tailIndent > 0)
        end = std::min<qreal>(fullWidth, style.tailIndent);
    else if (wraps && style.tailIndent < 0)
        end = fullWidth + style.tailIndent;
    // At least some room, so a line always takes a character and layout moves on.
    box.width = std::max<qreal>(end - box.indent, 1);
    return box;
}

qreal alignmentOffset(const ParagraphStyle &style, const QTextLine &line, qreal width, bool wraps)
{
    if (!wraps)
        return 0;
    const qreal room = std::max<qreal>(width - line.naturalTextWidth(), 0);
    switch (style.alignment) {
    case TextAlignment::Right:
        return room;
    case TextAlignment::Center:
        return room / 2;
    default:
        return 0;
    }
}

} // namespace

void LayoutManager::breakLines(QTextLayout &layout, const QString &text,
                               const ParagraphStyle &style, qsizetype offset, bool cut,
                               std::vector<LineRecord> *lines, qreal *y)
{
    const bool wraps = m_container && m_container->wraps();
    const qreal fullWidth = wraps ? m_container->wrapWidth() : TextContainer::NoWrapWidth;
    const bool useRules = wraps && m_rules.mode == LineBreakMode::JapaneseRules;
    std::optional<QTextBoundaryFinder> finder;
    if (useRules)
        finder.emplace(QTextBoundaryFinder::Line, text);
    const qreal padding = lineFragmentPadding();
    // The floor for a line's height, without the extra spacing, which is added once below after
    // the multiple and the rounding.
    const qreal minimumHeight = defaultLineHeight() - m_extraLineSpacing;
    const qreal extraSpacing = m_extraLineSpacing + std::max<qreal>(style.lineSpacing, 0);
    const size_t firstLine = lines->size();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The first-line indent belongs to the start of the paragraph; the first line of a later
        // piece has an offset above zero and takes the ordinary indent.
        const bool paragraphFirstLine = offset == 0 && lines->size() == firstLine;
        const LineBox box = lineBox(style, paragraphFirstLine, fullWidth, wraps);
        line.setLineWidth(box.width);
        const qsizetype start = line.textStart();
        const qsizetype laid = start + line.textLength();
        // A line that ends in a line separator was broken by the text itself, so the rules have no
        // say in it.
        if (useRules && laid > start && text[laid - 1] != QChar::LineSeparator)
            applyRules(layout, line, text, *finder, box.width);
        // Position and height are worked out after applyRules, which may have shortened the line
        // and changed its width, its attachments and its ascent.
        const qreal x = box.indent + alignmentOffset(style, line, box.width, wraps);
        const qreal lift = attachmentLift(start, line.textLength(), line.ascent());
        line.setPosition(QPointF(padding + x, *y + lift));
        // A line of 17.3 with a multiple of 1.5 becomes 25.95, is rounded up to 26, and with a
        // spacing of 2 takes 28. Rounding before the spacing keeps text lines on whole heights.
        qreal natural = std::max<qreal>(line.height() + lift, minimumHeight);
        if (style.lineHeightMultiple > 0)
            natural *= style.lineHeightMultiple;
        const qreal lineHeight = std::ceil(natural) + extraSpacing;
        // Start is local to the paragraph, not to the piece, and y counts from the paragraph's
        // top. The width includes the indent but not the container's padding, which
        // usedRectForTextContainer adds.
        lines->push_back(LineRecord{qint32(offset + start), qint32(line.textLength()), float(*y),
                                    float(lineHeight), float(line.ascent() + lift),
                                    float(x + line.naturalTextWidth())});
        *y += lineHeight;
    }
    layout.endLayout();
    // The piece's text ends inside the paragraph: its last line is laid again by the next.
    if (cut && lines->size() > firstLine + 1) {
        *y = lines->back().y;
        // y has gone back with the line, so the next piece begins at the height where this one
        // stood. A piece with a single line keeps it, or layPieces would make no progress.
        lines->pop_back();
    }
    // A laid paragraph has at least one record even without any text, since other methods read
    // lines().back() without asking.
    if (lines->empty()) {
        const QFontMetricsF metrics(m_font);
        const qreal lineHeight = defaultLineHeight() + std::max<qreal>(style.lineSpacing, 0);
        lines->push_back(LineRecord{0, 0, float(*y), float(lineHeight), float(metrics.ascent()),
                                    float(std::max<qreal>(style.firstLineHeadIndent, 0))});
        *y += lineHeight;
    }
}

namespace {
// The text and background colours of a run, as drawing formats.
void addColours(const Attributes &attributes, QTextCharFormat &format)
{
    // An attribute that is absent gives an invalid QVariant, which converts to no colour, so the
    // format stays untouched.
    const QVariant foreground = attributes.value(ForegroundColorAttributeName);
    if (foreground.canConvert<QColor>())
        format.setForeground(foreground.value<QColor>());
    const QVariant background = attributes.value(BackgroundColorAttributeName);
    if (background.canConvert<QColor>())
        format.setBackground(background.value<QColor>());
}

// Underline, strike, kerning and raised or lowered glyphs. Qt draws the single line of every
// underline style; the second line of thick and double ones is drawDecorationLines'.
void addDecorations(const Attributes &attributes, QTextCharFormat &format)
{
    if (attributes.value(UnderlineStyleAttributeName).toInt() != UnderlineStyleNone)
        format.setFontUnderline(true);
    if (attributes.value(StrikethroughStyleAttributeName).toInt() != UnderlineStyleNone)
        format.setFontStrikeOut(true);
    // Only the sign counts: levels 1 and 2 are drawn alike.
    const int level = attributes.value(SuperscriptAttributeName).toInt();
    if (level != 0)
        format.setVerticalAlignment(level > 0 ? QTextCharFormat::AlignSuperScript
                                              : QTextCharFormat::AlignSubScript);
    const double kern = attributes.value(KernAttributeName).toDouble();
    if (kern != 0) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(kern);
    }
    const double offset = attributes.value(BaselineOffsetAttributeName).toDouble();
    if (offset != 0) {
        // Reads the font from the format, so a run's own font has to be set before this is called,
        // as storageFormats does. An offset of 3 at a height of 15 becomes 20 percent.
        const QFont font = format.font();
        const qreal height = QFontMetricsF(font).height();
        if (height > 0)
            format.setBaselineOffset(offset / height * 100.0); // percent of the line height
    }
}
} // namespace

QList<QTextLayout::FormatRange> LayoutManager::storageFormats(qsizetype start,
                                                              qsizetype length) const
{
    QList<QTextLayout::FormatRange> formats;
    m_storage->attributedString().runs().enumerate(
        Range{start, length}, [&](Range run, const Attributes &attributes) {
            if (attributes.isEmpty())
                return true;
            QTextCharFormat format;
            // A format keeps a font as loose properties, and every layout would look its
            // engine up again from them: text in the layout's own font is left to the layout.
            const QVariant font = attributes.value(FontAttributeName);
            if (font.canConvert<QFont>()) {
                const QFont runFont = font.value<QFont>();
                if (!(runFont == m_font))
                    format.setFont(runFont, QTextCharFormat::FontPropertiesAll);
            }
            addColours(attributes, format);
            addDecorations(attributes, format);
            // Ranges count from start, which is where the layout's text begins: in a piece
            // starting at 5000, a run at 5010 is entered at 10. A run whose attributes change
            // nothing in the drawing leaves an empty format and is passed over.
            if (!format.isEmpty())
                formats.append({int(run.location - start), int(run.length), format});
            return true;
        });
    return formats;
}

// Carries only colours and a plain underline. These take no room, so lines already laid out hold
// with them.
QList<QTextLayout::FormatRange> LayoutManager::temporaryFormats(qsizetype start,
                                                                qsizetype length) const
{
    QList<QTextLayout::FormatRange> formats;
    // The common case of no temporary attributes at all: a single run without any.
    if (m_temporary.runCount() <= 1 && m_temporary.attributesAt(0).isEmpty())
        return formats;
    m_temporary.enumerate(Range{start, length}, [&](Range run, const Attributes &attributes) {
        if (attributes.isEmpty())
            return true;
        QTextCharFormat format;
        addColours(attributes, format);
        if (attributes.value(UnderlineStyleAttributeName).toInt() != UnderlineStyleNone)
            format.setFontUnderline(true);
        if (!format.isEmpty())
            formats.append({int(run.location - start), int(run.length), format});
        return true;
    });
    return formats;
}

// Background layout and notices -----------------------------------------------------------------

void LayoutManager::scheduleBackgroundLayout()
{
    if (m_backgroundEnabled && m_storage && !isLayoutComplete() && !m_backgroundTimer.isActive())
        m_backgroundTimer.start();
}

// Repeated queries at the same place do not wake the timer again.
void LayoutManager::noteShown(qsizetype characterIndex)
{
    const bool moved = characterIndex != m_shownLocation;
    m_shownLocation = characterIndex;
    if (moved)
        scheduleBackgroundLayout();
}

// What background layout covers: the text around what was shown last (all of a short text);
// all of it in contiguous layout, whose queries otherwise lay out up to the place asked about
// at once.
Range LayoutManager::backgroundRange() const
{
    const qsizetype length = numberOfGlyphs();
    if (!m_nonContiguous)
        return Range{0, length};
    const qsizetype shown = std::clamp<qsizetype>(m_shownLocation, 0, length);
    // With 2,000,000 characters and the view at 1,000,000, this covers 737,856 to 1,262,144.
    const qsizetype start = std::max<qsizetype>(0, shown - BackgroundMarginCharacters);
    const qsizetype end = std::min(length, shown + BackgroundMarginCharacters);
    return Range{start, end - start};
}

// Lays out one slice and, if the range is not covered by then, starts the timer for the next. Long
// paragraphs get only their first piece here.
void LayoutManager::layoutInBackground()
{
    if (!m_storage || isLayoutComplete())
        return;
    if (!canLayOut()) {
        // The index is behind the text during a batch of edits, so try again on the next turn of
        // the event loop.
        m_backgroundTimer.start();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const Range range = backgroundRange();
    // Skips what is already laid at the front. The loop's test includes the range's end, because
    // an empty last paragraph starts exactly at the text length.
    const qsizetype first = std::max(m_index.firstUnlaidParagraph(),
                                     m_index.paragraphContaining(range.location).paragraph);
    Position position = m_index.paragraphAt(first);
    bool more = false;
    while (position.start <= range.end()) {
        if (!m_index.record(position).isLaid())
            layParagraph(position);
        if (!m_index.advance(position))
            break;
        if (clock.nsecsElapsed() >= BackgroundSliceNanoseconds) {
            more = position.start <= range.end();
            break;
        }
    }
    // The estimate is refined only when the range is done, so heights of unlaid text do not shift
    // during the slices before that.
    if (!more)
        refineEstimate();
    emitCompletionNotice();
    if (more)
        m_backgroundTimer.start();
}

// Gathers the notices of many queries into one and sends it from the event loop, so that listeners
// are not called in the middle of a query.
void LayoutManager::scheduleCompletionNotice()
{
    if (m_completionNoticePending)
        return;
    m_completionNoticePending = true;
    QMetaObject::invokeMethod(this, &LayoutManager::emitCompletionNotice, Qt::QueuedConnection);
}

void LayoutManager::emitCompletionNotice()
{
    // Cleared before the signals go out, so that a listener that causes more layout can schedule
    // another notice.
    m_completionNoticePending = false;
    if (!m_storage)
        return;
    const bool atEnd = isLayoutComplete();
    emitUsedHeightIfChanged();
    emit layoutCompleted(atEnd ? numberOfGlyphs() : firstUnlaidCharacterIndex(), atEnd);
}

void LayoutManager::emitUsedHeightIfChanged()
{
    const qreal height = m_index.totalHeight();
    if (height == m_lastUsedHeight)
        return;
    // Stored before emitting: a listener that comes back here finds the height unchanged and the
    // signal is not repeated.
    m_lastUsedHeight = height;
    emit usedHeightChanged(height);
}

QRectF LayoutManager::usedRectForTextContainer() const
{
    // Wrapped text fills the container's width. Without wrapping, the widest line laid so far
    // counts, so the rectangle can grow while layout goes on, and its height stays partly an
    // estimate until then.
    const qreal width = m_container && m_container->wraps()
                            ? m_container->width()
                            : m_widestLine + 2 * lineFragmentPadding();
    return QRectF(0, 0, width, m_index.totalHeight());
}

} // namespace platform
