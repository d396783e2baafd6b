// How characters stand in vertical text, and the glyphs and advances they take there, in a
// CJK font with vertical forms and metrics.
#include "platform/text/VerticalGlyphs.h"

#include <QFont>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using platform::VerticalOrientation;

namespace {

struct OrientationCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    char32_t character;
    VerticalOrientation orientation;
};

class VerticalOrientations : public ::testing::TestWithParam<OrientationCase>
{
};

TEST_P(VerticalOrientations, FollowUnicodesVerticalOrientation)
{
    EXPECT_EQ(platform::verticalOrientation(GetParam().character), GetParam().orientation);
}

// The answer depends on the code point and not on what it means: the fullwidth 1 stands upright,
// while the ASCII 1 is rotated. The two transformed kinds want a vertical form of the glyph and
// differ in what is done without one, upright or rotated.
INSTANTIATE_TEST_SUITE_P(
    Characters, VerticalOrientations,
    ::testing::Values(OrientationCase{"Kanji", U'国', VerticalOrientation::Upright},
                      OrientationCase{"Hiragana", U'あ', VerticalOrientation::Upright},
                      OrientationCase{"FullwidthDigit", U'１', VerticalOrientation::Upright},
                      OrientationCase{"FullStop", U'。', VerticalOrientation::TransformedUpright},
                      OrientationCase{"Comma", U'、', VerticalOrientation::TransformedUpright},
                      OrientationCase{"Bracket", U'「', VerticalOrientation::TransformedRotated},
                      OrientationCase{"LongVowelMark", U'ー',
                                      VerticalOrientation::TransformedRotated},
                      OrientationCase{"Latin", U'A', VerticalOrientation::Rotated},
                      OrientationCase{"Digit", U'1', VerticalOrientation::Rotated},
                      OrientationCase{"Ellipsis", U'…', VerticalOrientation::Rotated}),
    [](const auto &info) { return std::string(info.param.name); });

// Laying out one kanji makes Qt pick the font that really draws it. Without glyph runs the result
// is an invalid QRawFont, which the callers check before they measure. The size is in pixels, so
// one em equals pixelSize.
QRawFont cjkFont(int pixelSize = 32)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(pixelSize);
    QTextLayout layout(QString::fromUtf8("国"), font);
    layout.beginLayout();
    // glyphRuns has nothing to give until a line has been made between beginLayout and endLayout.
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QRawFont() : runs.first().rawFont();
}

TEST(VerticalGlyphs, KanjiAdvanceOneEmDownTheColumnCentredAcrossIt)
{
    const QRawFont font = cjkFont();
    ASSERT_TRUE(font.isValid());
    // The last two arguments are the start and the length of the piece to shape, not its start and
    // end.
    const platform::VerticalCluster kanji =
        platform::shapeVertically(font, QString::fromUtf8("国"), 0, 1);
    ASSERT_EQ(kanji.glyphs.size(), 1);
    // One em at 32 pixels is 32, so two kanji take 64. Half the glyph's width is 16, which gives
    // the x offset of -16 from the column's centre.
    EXPECT_DOUBLE_EQ(kanji.advance, 32);
    EXPECT_TRUE(kanji.upright);
    // The glyph's origin is half its width left of the column's centre, and below the top.
    EXPECT_NEAR(kanji.glyphs.first().offset.x(), -16, 0.5);
    EXPECT_GT(kanji.glyphs.first().offset.y(), 16);
    EXPECT_DOUBLE_EQ(platform::verticalAdvance(font, QString::fromUtf8("国国")), 64);
}

// Each paint shapes the characters on screen again, so shapes are kept per face: a second
// size of the same face, and the same character in other text, still get their own measure.
TEST(VerticalGlyphs, TheSameCharacterAtAnotherSizeOrPlaceShapesToItsOwnMeasure)
{
    // 32 comes back after 12, so a shape kept at one size and handed out unscaled would show up.
    // At 12 the advance must be 12 and the offset about -6; at 48 they must be 48 and about -24.
    for (const int size : {32, 12, 32, 48}) {
        const QRawFont font = cjkFont(size);
        ASSERT_TRUE(font.isValid());
        for (const QString &text : {QString::fromUtf8("国"), QString::fromUtf8("中国語")}) {
            // In the longer text the kanji stands at index 1, so its neighbours must not be shaped
            // along with it or change its measure.
            const platform::VerticalCluster kanji =
                platform::shapeVertically(font, text, text.indexOf(QString::fromUtf8("国")), 1);
            ASSERT_EQ(kanji.glyphs.size(), 1) << size;
            EXPECT_DOUBLE_EQ(kanji.advance, size);
            EXPECT_NEAR(kanji.glyphs.first().offset.x(), -size / 2.0, 0.5) << size;
        }
    }
}

TEST(VerticalGlyphs, PunctuationTakesTheFontsVerticalForms)
{
    const QRawFont font = cjkFont();
    ASSERT_TRUE(font.isValid());
    for (const char *text : {"。", "、", "「", "ー"}) {
        const QString character = QString::fromUtf8(text);
        const platform::VerticalCluster vertical =
            platform::shapeVertically(font, character, 0, character.size());
        ASSERT_EQ(vertical.glyphs.size(), 1) << text;
        // Even 「 and ー count as upright here: the font's vertical form is already drawn for the
        // column, so nothing is left to rotate.
        EXPECT_TRUE(vertical.upright) << text;
        // The plain character lookup gives the horizontal glyph, so a different index shows that
        // the vertical form was put in its place.
        EXPECT_NE(vertical.glyphs.first().index, font.glyphIndexesForString(character).value(0))
            << text;
    }
}

TEST(VerticalGlyphs, NothingToShapeGivesNoGlyphs)
{
    EXPECT_TRUE(platform::shapeVertically(QRawFont(), QStringLiteral("a"), 0, 1).glyphs.isEmpty());
    // The start is at the end of a one-character text and the length runs past it, which must give
    // an empty result even with a usable font.
    EXPECT_TRUE(platform::shapeVertically(cjkFont(), QStringLiteral("a"), 1, 5).glyphs.isEmpty());
}

} // namespace
