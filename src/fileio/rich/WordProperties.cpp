/*
 * Walks property lists and folds their modifiers into character and paragraph properties, which
 * then become text attributes and paragraph styles. forEachSprm() splits a list into codes and
 * operands; applyAll() feeds these to apply(), which changes the fields it knows and ignores other
 * codes. Modifiers build on what the object already holds, so lists must be applied from the most
 * general to the most specific, and within a list a later modifier wins. Lengths stay in the
 * file's units until attributes() and paragraphStyle() convert them to points.
 */
#include "fileio/rich/WordProperties.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QFont>

#include <algorithm>
#include <array>

namespace rich::word {

namespace {
// Written as 0xRRGGBB without alpha, which QColor::fromRgb() ignores. Entry 0 only fills the
// place, so that the ico number is the index.
constexpr std::array<QRgb, 17> IcoColors = {
    0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
    0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};

// Operand bytes of a sprm: its spra field, or the count byte that leads variable operands.
qint64 operandSize(quint16 sprm, const ByteView &list, qint64 at)
{
    // The top three bits of the code give the size class: 0x4A43 >> 13 is 2, so two bytes; 0x6870
    // gives 3, so four; 0xC60D gives 6, a variable operand.
    switch (sprm >> 13) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    case 7:
        return 3;
    default:
        // This count is one more than the number of bytes after it, hence the - 1.
        if (sprm == 0xD608 || sprm == 0xD606) // table definitions: a 16-bit count
            return 2 + qint64(list.u16(at)) - 1;
        return 1 + qint64(list.u8(at));
    }
}

// 0x80 takes the style's value and 0x81 its opposite; otherwise nonzero means on.
bool toggle(quint8 value, bool styleValue)
{
    if (value == 0x80)
        return styleValue;
    if (value == 0x81)
        return !styleValue;
    return value != 0;
}
} // namespace

void forEachSprm(QByteArrayView grpprl,
                 const std::function<void(quint16 sprm, ByteView operand)> &visit)
{
    const ByteView list(grpprl, QStringLiteral("properties"));
    qint64 at = 0;
    // The shortest entry is a two-byte code with one operand byte.
    while (list.has(at, 3)) {
        const quint16 sprm = list.u16(at);
        const qint64 size = operandSize(sprm, list, at + 2);
        if (size < 0 || !list.has(at + 2, size))
            return;
        // Count bytes belong to the size but are kept from the visitor. A table definition with
        // count 0 has size 1, less than its two count bytes, so max() holds the operand length at
        // 0.
        const qint64 header = (sprm >> 13) != 6 ? 0 : (sprm == 0xD608 || sprm == 0xD606) ? 2 : 1;
        try {
            visit(sprm, list.view(at + 2 + header, std::max<qint64>(0, size - header)));
        } catch (const WordFault &) {
            return; // an operand shorter than its sprm needs ends the list
        }
        at += 2 + size;
    }
}

// The toggles read style and not this object, so a toggle repeated within one list gives the same
// result each time. Callers must therefore pass a separate copy, not the object being changed.
void CharacterProperties::apply(quint16 sprm, const ByteView &operand,
                                const CharacterProperties &style)
{
    switch (sprm) {
    case SprmCFBold:
        bold = toggle(operand.u8(0), style.bold);
        break;
    case SprmCFItalic:
        italic = toggle(operand.u8(0), style.italic);
        break;
    case SprmCFStrike:
    case SprmCFDStrike:
        strike = toggle(operand.u8(0), style.strike);
        break;
    case SprmCKul:
        underline = operand.u8(0);
        break;
    case SprmCHps:
        // The limits are 1 and 1638 points.
        halfPoints = qBound(2, int(operand.u16(0)), 3276);
        break;
    case SprmCRgFtc0:
        fontIndex = operand.u16(0);
        break;
    case SprmCIco:
        if (const QColor ico = icoColor(operand.u8(0)); ico.isValid())
            color = ico;
        else
            color.reset(); // automatic
        break;
    case SprmCCv:
        // 0xFF in the fourth byte means automatic; otherwise the first three are red, green and
        // blue.
        if (operand.u8(3) == 0xFF)
            color.reset();
        else
            color = QColor(operand.u8(0), operand.u8(1), operand.u8(2));
        break;
    case SprmCHighlight:
        // An index beyond the palette becomes "none", so attributes() does not look up an invalid
        // colour.
        highlight = operand.u8(0) <= 16 ? operand.u8(0) : 0;
        break;
    case SprmCIss:
        iss = operand.u8(0) <= 2 ? operand.u8(0) : 0;
        break;
    case SprmCHpsPos:
        // Signed: a negative value lowers the text.
        halfPointsRaised = operand.i16(0);
        break;
    default:
        break;
    }
}

void CharacterProperties::applyAll(QByteArrayView grpprl, const CharacterProperties &style)
{
    forEachSprm(grpprl, [&](quint16 sprm, ByteView operand) { apply(sprm, operand, style); });
}

platform::Attributes CharacterProperties::attributes(const QStringList &fontNames) const
{
    platform::Attributes attributes;
    QFont font;
    font.setFamily(fontIndex < fontNames.size() ? fontNames.at(fontIndex)
                                                : QStringLiteral("Times New Roman"));
    // Half points keep sizes such as 21, which is 10.5 points.
    font.setPointSizeF(halfPoints / 2.0);
    font.setBold(bold);
    font.setItalic(italic);
    attributes.insert(platform::FontAttributeName, font);
    if (color)
        attributes.insert(platform::ForegroundColorAttributeName, *color);
    if (highlight > 0)
        attributes.insert(platform::BackgroundColorAttributeName, icoColor(highlight));
    if (underline > 0) {
        // Kinds without a counterpart here, such as 4, are shown as a single underline.
        const int style = underline == 3   ? platform::UnderlineStyleDouble
                          : underline == 6 ? platform::UnderlineStyleThick
                                           : platform::UnderlineStyleSingle;
        attributes.insert(platform::UnderlineStyleAttributeName, style);
    }
    if (strike)
        attributes.insert(platform::StrikethroughStyleAttributeName,
                          int(platform::UnderlineStyleSingle));
    if (iss > 0)
        attributes.insert(platform::SuperscriptAttributeName, iss == 1 ? 1 : -1);
    if (halfPointsRaised != 0)
        attributes.insert(platform::BaselineOffsetAttributeName, halfPointsRaised / 2.0);
    return attributes;
}

void ParagraphProperties::apply(quint16 sprm, const ByteView &operand)
{
    switch (sprm) {
    case SprmPIstd:
        style = operand.u16(0);
        break;
    case SprmPJc80:
    case SprmPJc:
        // Values above 3 fall back to 0, which keeps the index into paragraphStyle()'s four
        // alignments in range.
        justification = operand.u8(0) <= 3 ? operand.u8(0) : 0;
        break;
    case SprmPFBiDi:
        rightToLeft = operand.u8(0) != 0;
        break;
    case SprmPDxaRight80:
    case SprmPDxaRight:
        right = operand.i16(0);
        break;
    case SprmPDxaLeft80:
    case SprmPDxaLeft:
        left = operand.i16(0);
        break;
    case SprmPDxaLeft180:
    case SprmPDxaLeft1:
        firstLine = operand.i16(0);
        break;
    case SprmPDyaBefore:
        before = operand.u16(0);
        break;
    case SprmPDyaAfter:
        after = operand.u16(0);
        break;
    case SprmPDyaLine:
        line = operand.i16(0);
        // The second word tells how to read the first: nonzero makes it a multiple in 240ths of a
        // line.
        lineMultiple = operand.i16(2) != 0;
        break;
    case SprmPChgTabsPapx:
        changeTabs(operand);
        break;
    case SprmPFInTable:
        inTable = operand.u8(0) != 0;
        break;
    case SprmPIlvl:
        listLevel = std::min<int>(operand.u8(0), 8);
        break;
    case SprmPIlfo:
        // Negative numbers become 0, which stands for no list.
        listFormat = std::max<int>(operand.i16(0), 0);
        break;
    default:
        break;
    }
}

void ParagraphProperties::changeTabs(const ByteView &operand)
{
    // Deleted positions, then added positions with their kinds.
    const int deleted = operand.u8(0);
    for (int i = 0; i < deleted; ++i) {
        const int position = operand.i16(1 + 2 * i);
        tabs.removeIf([position](const WordTabStop &tab) { return tab.position == position; });
    }
    // With 2 deleted stops the added count is at byte 5. If it is 3, the positions start at bytes
    // 6, 8 and 10 and the kinds at 12, 13 and 14.
    const qint64 addAt = 1 + 2 * qint64(deleted);
    const int added = operand.u8(addAt);
    for (int i = 0; i < added; ++i) {
        const WordTabStop tab{operand.i16(addAt + 1 + 2 * i),
                              operand.u8(addAt + 1 + 2 * added + i) & 7};
        // A stop at a position already taken replaces the old one. Inserting at the lower bound
        // keeps the list sorted, which the next search needs.
        tabs.removeIf([&tab](const WordTabStop &old) { return old.position == tab.position; });
        const auto place = std::lower_bound(
            tabs.begin(), tabs.end(), tab,
            [](const WordTabStop &a, const WordTabStop &b) { return a.position < b.position; });
        tabs.insert(place, tab);
    }
}

void ParagraphProperties::applyAll(QByteArrayView grpprl)
{
    forEachSprm(grpprl, [&](quint16 sprm, ByteView operand) { apply(sprm, operand); });
}

std::optional<platform::ParagraphStyle> ParagraphProperties::paragraphStyle() const
{
    using platform::TextAlignment;
    platform::ParagraphStyle style;
    constexpr std::array<TextAlignment, 4> alignments = {
        TextAlignment::Natural, TextAlignment::Center, TextAlignment::Right,
        TextAlignment::Justified};
    style.alignment = alignments[size_t(justification)];
    if (rightToLeft)
        style.baseWritingDirection = platform::WritingDirection::RightToLeft;
    style.headIndent = left / 20.0;
    // The first line is relative to the left indent: left 720 and firstLine -360 give 18 points,
    // against 36 for the other lines, a hanging indent.
    style.firstLineHeadIndent = (left + firstLine) / 20.0;
    // The tail indent is negative, measured back from the right edge: 1440 twips become -72
    // points. Negative right indents are dropped.
    style.tailIndent = right > 0 ? -right / 20.0 : 0;
    style.paragraphSpacingBefore = before / 20.0;
    style.paragraphSpacing = after / 20.0;
    // 360 gives 1.5 lines. Single spacing (240) and heights that are not multiples leave the
    // style's default.
    if (lineMultiple && line > 0 && line != 240)
        style.lineHeightMultiple = line / 240.0;
    for (const WordTabStop &tab : tabs) {
        // Decimal stops become right-aligned; bar stops and negative positions are left out below.
        const TextAlignment alignment = tab.alignment == 1 ? TextAlignment::Center
                                        : tab.alignment == 2 || tab.alignment == 3
                                            ? TextAlignment::Right
                                            : TextAlignment::Left;
        if (tab.position >= 0 && tab.alignment != 4)
            style.addTabStop({tab.position / 20.0, alignment});
    }
    if (style == platform::ParagraphStyle())
        return std::nullopt;
    return style;
}

QColor icoColor(int ico)
{
    if (ico < 1 || ico > 16)
        return {};
    return QColor::fromRgb(IcoColors[size_t(ico)]);
}

// Compares squared distances in RGB and answers 1 to 16; on a tie the lower number wins. Red 250,
// green 10, blue 10 is 225 away from pure red, so it gives 6.
int nearestIco(const QColor &color)
{
    int best = 1;
    long bestDistance = -1;
    for (int ico = 1; ico <= 16; ++ico) {
        const QColor candidate = icoColor(ico);
        const long dr = candidate.red() - color.red(), dg = candidate.green() - color.green(),
                   db = candidate.blue() - color.blue();
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = ico;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace rich::word
