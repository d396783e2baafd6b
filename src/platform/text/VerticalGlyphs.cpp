#include "platform/text/VerticalGlyphs.h"

#include <QByteArray>
#include <QHash>

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>

namespace platform {

VerticalOrientation verticalOrientation(char32_t character)
{
    switch (u_getIntPropertyValue(UChar32(character), UCHAR_VERTICAL_ORIENTATION)) {
    case U_VO_UPRIGHT:
        return VerticalOrientation::Upright;
    case U_VO_TRANSFORMED_UPRIGHT:
        return VerticalOrientation::TransformedUpright;
    case U_VO_TRANSFORMED_ROTATED:
        return VerticalOrientation::TransformedRotated;
    default:
        return VerticalOrientation::Rotated;
    }
}

namespace {

// A HarfBuzz face reads the font's tables through the raw font, which keeps them alive.
hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *userData)
{
    if (tag == 0)
        return nullptr;
    char name[4];
    hb_tag_to_string(tag, name);
    auto *table = new QByteArray(static_cast<const QRawFont *>(userData)->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return nullptr;
    }
    return hb_blob_create(table->constData(), unsigned(table->size()), HB_MEMORY_MODE_READONLY,
                          table, [](void *data) { delete static_cast<QByteArray *>(data); });
}

// Faces are few (the fonts on screen): kept for the process, and never destroyed, since their
// raw fonts must not outlive the application's font database at exit. They work in font
// units, which the caller scales to the raw font's pixel size.
hb_font_t *harfBuzzFontByName(const QRawFont &font)
{
    static auto *fonts = new QHash<QString, hb_font_t *>;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName();
    if (hb_font_t *known = fonts->value(key))
        return known;
    auto *tables = new QRawFont(font);
    hb_face_t *face = hb_face_create_for_tables(
        referenceTable, tables, [](void *data) { delete static_cast<QRawFont *>(data); });
    hb_font_t *sized = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(sized);
    const int unitsPerEm = int(hb_face_get_upem(hb_font_get_face(sized)));
    hb_font_set_scale(sized, unitsPerEm, unitsPerEm);
    fonts->insert(key, sized);
    return sized;
}

// Vertical text shapes character by character, mostly in one font: the last face found is
// kept per thread without naming the font again (never destroyed, as the faces).
hb_font_t *harfBuzzFont(const QRawFont &font)
{
    thread_local auto *lastFont = new QRawFont;
    thread_local hb_font_t *lastFace = nullptr;
    if (lastFace && font == *lastFont)
        return lastFace;
    lastFace = harfBuzzFontByName(font);
    *lastFont = font;
    return lastFace;
}

// One buffer per thread, emptied for each cluster.
hb_buffer_t *clearedBuffer()
{
    thread_local hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_clear_contents(buffer);
    return buffer;
}

// A cluster as HarfBuzz gives it, in font units.
struct ShapedCluster
{
    struct Glyph
    {
        quint32 index = 0;
        QPointF offset;
    };
    QVector<Glyph> glyphs;
    qreal advance = 0;
    bool upright = true;
};

ShapedCluster shapeInFontUnits(hb_font_t *hbFont, const QString &text, qsizetype from,
                               qsizetype length)
{
    ShapedCluster shaped;
    hb_buffer_t *buffer = clearedBuffer();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()),
                        unsigned(from), int(length));
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
    QPointF pen;
    for (unsigned i = 0; i < count; ++i) {
        shaped.glyphs.append(
            {infos[i].codepoint, pen + QPointF(positions[i].x_offset, -positions[i].y_offset)});
        pen += QPointF(positions[i].x_advance, -positions[i].y_advance);
    }
    shaped.advance = pen.y();

    const char32_t first = QStringView(text).mid(from, length).toUcs4().value(0);
    if (verticalOrientation(first) == VerticalOrientation::TransformedRotated) {
        hb_codepoint_t nominal = 0;
        shaped.upright = count == 1 && hb_font_get_nominal_glyph(hbFont, first, &nominal) &&
                         nominal != shaped.glyphs.first().index;
    }
    return shaped;
}

// A lone character shapes the same wherever it stands: the context HarfBuzz reads matters
// only to scripts whose letters join, and vertical text turns those with the line. Every
// paint shapes each upright character on screen, so the answers are kept per face.
const ShapedCluster &shapedCharacter(hb_font_t *hbFont, const QString &text, qsizetype from,
                                     qsizetype length, char32_t character)
{
    thread_local auto *byFace = new QHash<hb_font_t *, QHash<char32_t, ShapedCluster>>;
    QHash<char32_t, ShapedCluster> &known = (*byFace)[hbFont];
    auto found = known.constFind(character);
    if (found == known.constEnd())
        found = known.insert(character, shapeInFontUnits(hbFont, text, from, length));
    return *found;
}

} // namespace

VerticalCluster shapeVertically(const QRawFont &font, const QString &text, qsizetype from,
                                qsizetype length)
{
    VerticalCluster cluster;
    if (!font.isValid() || length <= 0 || from < 0 || from + length > text.size())
        return cluster;
    hb_font_t *hbFont = harfBuzzFont(font);
    const QStringView piece = QStringView(text).mid(from, length);
    char32_t character = 0;
    if (length == 1 && !piece.front().isSurrogate())
        character = piece.front().unicode();
    else if (length == 2 && piece.front().isHighSurrogate() && piece.back().isLowSurrogate())
        character = QChar::surrogateToUcs4(piece.front(), piece.back());
    const ShapedCluster shaped = character ? shapedCharacter(hbFont, text, from, length, character)
                                           : shapeInFontUnits(hbFont, text, from, length);
    const qreal toPixels = font.pixelSize() / qreal(hb_face_get_upem(hb_font_get_face(hbFont)));
    cluster.glyphs.reserve(shaped.glyphs.size());
    for (const ShapedCluster::Glyph &glyph : shaped.glyphs)
        cluster.glyphs.append({glyph.index, glyph.offset * toPixels});
    cluster.advance = shaped.advance * toPixels;
    cluster.upright = shaped.upright;
    return cluster;
}

qreal verticalAdvance(const QRawFont &font, const QString &text)
{
    return shapeVertically(font, text, 0, text.size()).advance;
}

} // namespace platform
