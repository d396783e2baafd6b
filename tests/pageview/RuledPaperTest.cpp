// The ruled paper's stored form, its cell geometry and the edits its settings offer.
#include "pageview/CharacterMetrics.h"
#include "pageview/RuledPaperEditing.h"
#include "pageview/Vx5RuledPaper.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Archive.h"
#include "platform/text/TextContainer.h"
#include "support/RowNames.h"
#include "support/TestSupport.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using pageview::EditOutcome;
using pageview::RuledPaperEditing;

namespace {

// Text is inset by this much at each end of a line: the column counts below lose it twice, and
// drawn rules start this far inside the page rectangle's left edge.
constexpr double kPadding = platform::TextContainer::DefaultLineFragmentPadding;
// An A4 paper less the factory margins.
const QSizeF kArea(595.28 - 144, 841.89 - 180);

} // namespace

// The expected family depends on the fonts of the machine running the test, so both outcomes are
// allowed for. The spacing is compared as float because the paper returns it as one while its
// minimum is a double.
TEST(RuledPaper, FactoryPaperIsUndrawnFittedAndSpacedAtTheMinimum)
{
    const Vx6RuledPaper paper;
    EXPECT_FALSE(paper.drawRuledPaper());
    EXPECT_TRUE(paper.fitToPage());
    const QString expectedFont =
        QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP"))
            ? QStringLiteral("Noto Sans CJK JP")
            : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(paper.baseFontName(), expectedFont);
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 14.0);
    EXPECT_EQ(paper.baseCharacter(), QStringLiteral("国"));
    EXPECT_EQ(paper.numOfRows(), 20);
    EXPECT_EQ(paper.numOfColumns(), 20);
    EXPECT_EQ(paper.paperType(), Vx6RuledPaper::Lines);
    EXPECT_EQ(paper.lineColor(), QColor::fromRgbF(0.6f, 0.4f, 0.2f));
    EXPECT_FLOAT_EQ(paper.lineThickness(), 0.5f);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(paper.minimumLineSpacingWithVerticalFlag(false)));
    EXPECT_GT(paper.lineSpacing(), 0);
}

// Size goes with the family: the 30 asked for is dropped along with the unknown name, and 14 takes
// its place.
TEST(RuledPaper, MissingFontBecomesTheSystemFontOfFourteenPoints)
{
    const Vx6RuledPaper paper(QStringLiteral("No Such Font Family 1234"), 30);
    EXPECT_EQ(paper.baseFontName(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 14.0);
}

// Every value set here differs from the factory one, so a field lost in writing or reading would
// come back as its default and fail.
TEST(RuledPaper, ArchiveKeepsEveryField)
{
    Vx6RuledPaper paper;
    paper.setDrawRuledPaper(true);
    paper.setFitToPage(false);
    paper.setBaseFontSize(18);
    paper.setBaseCharacter(QStringLiteral("あ"));
    paper.setLineSpacing(12.5f);
    paper.setNumOfRows(7);
    paper.setNumOfColumns(9);
    paper.setPaperType(Vx6RuledPaper::Boxes);
    paper.setLineColor(QColor(10, 200, 30));
    paper.setLineThickness(1.5f);
    const auto back = Vx6RuledPaper::unarchive(paper.archive());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->drawRuledPaper());
    EXPECT_FALSE(back->fitToPage());
    EXPECT_EQ(back->baseFontName(), paper.baseFontName());
    EXPECT_DOUBLE_EQ(back->baseFontSize(), 18);
    EXPECT_EQ(back->baseCharacter(), QStringLiteral("あ"));
    EXPECT_FLOAT_EQ(back->lineSpacing(), 12.5f);
    EXPECT_EQ(back->numOfRows(), 7);
    EXPECT_EQ(back->numOfColumns(), 9);
    EXPECT_EQ(back->paperType(), Vx6RuledPaper::Boxes);
    EXPECT_EQ(back->lineColor(), QColor(10, 200, 30));
    EXPECT_FLOAT_EQ(back->lineThickness(), 1.5f);
}

// This record names its fields by key instead of by position. Keys it lacks, such as fitToPage and
// numOfRows, must leave the factory values, and a family that is not installed is replaced on
// reading as it is on construction.
TEST(RuledPaper, ArchiveOfTheEarlierFieldsReadsWithFactoryValuesForTheRest)
{
    platform::ArchiveRecord record(QStringLiteral("Vx6RuledPaper"), 1);
    record.setBool("drawRuledPaper", true);
    record.setReal("lineSpacing", 3.0);
    record.setString("baseFontName", QStringLiteral("No Such Font Family 1234"));
    record.setReal("baseFontSize", 12.0);
    const auto paper = Vx6RuledPaper::unarchive(platform::Archive::write(record));
    ASSERT_TRUE(paper);
    EXPECT_TRUE(paper->drawRuledPaper());
    EXPECT_TRUE(paper->fitToPage());
    EXPECT_FLOAT_EQ(paper->lineSpacing(), 3.0f); // taken as stored
    EXPECT_EQ(paper->baseFontName(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(paper->numOfRows(), 20);
    EXPECT_EQ(paper->baseCharacter(), QStringLiteral("国"));
}

// Counts are clamped to the range 0 to the largest int. A plain narrowing of 2^40 would give 0, as
// its low 32 bits are all zero, so the maximum shows that the clamp comes before the conversion. A
// size that is not positive becomes 14, while bytes that are no archive give no paper at all.
TEST(RuledPaper, HostileCountsAreClampedAndOtherDataIsRefused)
{
    platform::ArchiveRecord record(QStringLiteral("Vx6RuledPaper"), 1);
    record.setInteger("numOfRows", -5);
    record.setInteger("numOfColumns", qint64(1) << 40);
    record.setReal("baseFontSize", -3);
    const auto paper = Vx6RuledPaper::unarchive(platform::Archive::write(record));
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->numOfRows(), 0);
    EXPECT_EQ(paper->numOfColumns(), std::numeric_limits<int>::max());
    EXPECT_DOUBLE_EQ(paper->baseFontSize(), 14.0);
    EXPECT_FALSE(Vx6RuledPaper::unarchive(QByteArray("not an archive")));
}

// The cell height is rounded up to a whole unit but the character height is not. With ascent plus
// descent 20.3 and an em of 14, the cell is 21 high, the character 20.3, and the minimum spacing
// 21 - 14 = 7. Vertical text has a minimum of 0, so its whole spacing counts as extra.
TEST(RuledPaper, CellGeometryFollowsTheBaseFontAndCharacter)
{
    const Vx6RuledPaper paper;
    const QFont font = paper.baseFont();
    const QFontMetricsF metrics(font);
    const double lineHeight = std::ceil(metrics.ascent() + metrics.descent());
    const double em = pageview::emSize(font);
    EXPECT_DOUBLE_EQ(paper.cellSizeWithVerticalFlag(false).height(), lineHeight);
    EXPECT_DOUBLE_EQ(paper.characterWidthWithVerticalFlag(false),
                     metrics.horizontalAdvance(QStringLiteral("国")));
    EXPECT_DOUBLE_EQ(paper.characterHeightWithVerticalFlag(false),
                     metrics.ascent() + metrics.descent());
    EXPECT_DOUBLE_EQ(paper.minimumLineSpacingWithVerticalFlag(false), lineHeight - em);
    EXPECT_DOUBLE_EQ(paper.minimumLineSpacingWithVerticalFlag(true), 0);
    // Upright in vertical text: the font's vertical advance, a kanji's being its horizontal one.
    EXPECT_NEAR(paper.characterHeightWithVerticalFlag(true),
                metrics.horizontalAdvance(QStringLiteral("国")), 0.01);
    EXPECT_DOUBLE_EQ(paper.characterWidthWithVerticalFlag(true), em);
}

TEST(RuledPaper, RowsAndColumnsThatFitASheet)
{
    Vx6RuledPaper paper;
    paper.setLineSpacing(float(paper.minimumLineSpacingWithVerticalFlag(false) + 6));
    // Rows are counted at the pitch they are drawn at: the cell and the spacing above its
    // minimum.
    const double rowExtent = paper.cellSizeWithVerticalFlag(false).height() + 6;
    // The spacing passes through a float, so the pitch can only be near the sum in doubles.
    EXPECT_NEAR(paper.rowPitchWithVerticalFlag(false), rowExtent, 1e-4);
    // Counts are cut down to whole cells: a height of 661.89 at a pitch of 27 gives 24 rows, not
    // 25. Rows use the full extent, whereas columns first lose the padding at both ends.
    EXPECT_EQ(paper.maxRowsInSheet(kArea, false), int(kArea.height() / rowExtent));
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, false),
              int((kArea.width() - 2 * kPadding) / paper.characterWidthWithVerticalFlag(false)));
    // Vertical text runs its rows across the sheet's width and its columns down its height.
    const double column = paper.cellSizeWithVerticalFlag(true).height() +
                          paper.minimumLineSpacingWithVerticalFlag(false) + 6;
    EXPECT_EQ(paper.maxRowsInSheet(kArea, true), int(kArea.width() / column));
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, true),
              int((kArea.height() - 2 * kPadding) / paper.characterHeightWithVerticalFlag(true)));
    EXPECT_EQ(paper.maxRowsInSheet(QSizeF(0, 0), false), 0);
    paper.setBaseCharacter(QString());
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, false), 0); // no cell width fits nowhere
}

// The length is judged in characters, not in QString units, and a refused edit leaves the paper as
// it was.
TEST(RuledPaperEditing, BaseCharacterTakesExactlyOneCharacter)
{
    const struct
    {
        const char *text;
        EditOutcome outcome;
        const char *kept;
    } rows[] = {
        {"あ", EditOutcome::Taken, "あ"},
        {"𠮷", EditOutcome::Taken, "𠮷"}, // two UTF-16 units, one character
        {"", EditOutcome::Refused, "国"},
        {"ab", EditOutcome::Refused, "国"},
    };
    // The editing object works on the paper it is given, so results are read from the paper
    // itself. A fresh paper for each row makes the factory character the one a refusal must keep.
    for (const auto &row : rows) {
        Vx6RuledPaper paper;
        const RuledPaperEditing editing{paper, kArea, false};
        EXPECT_EQ(editing.changeBaseCharacter(QString::fromUtf8(row.text)), row.outcome)
            << row.text;
        EXPECT_EQ(paper.baseCharacter(), QString::fromUtf8(row.kept)) << row.text;
    }
}

// Capped differs from Refused: the nearest permitted value is stored, not the old one kept.
TEST(RuledPaperEditing, SpacingBelowTheMinimumAndCountsBeyondThePageAreCapped)
{
    Vx6RuledPaper paper;
    const RuledPaperEditing editing{paper, kArea, false};
    const double minimum = paper.minimumLineSpacingWithVerticalFlag(false);
    EXPECT_EQ(editing.changeLineSpacing(minimum - 1), EditOutcome::Capped);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(minimum));
    // Comparisons with NaN are false, so a bare test for less than the minimum would let it
    // through as a valid spacing.
    EXPECT_EQ(editing.changeLineSpacing(std::nan("")), EditOutcome::Capped);
    EXPECT_EQ(editing.changeLineSpacing(minimum + 4), EditOutcome::Taken);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(minimum + 4));

    // The limit is read after the spacing has changed, because a wider pitch lets fewer rows fit.
    const int maxRows = editing.maxRows();
    EXPECT_EQ(editing.changeNumOfRows(maxRows + 10), EditOutcome::Capped);
    EXPECT_EQ(paper.numOfRows(), maxRows);
    EXPECT_EQ(editing.changeNumOfRows(3), EditOutcome::Taken);
    EXPECT_EQ(paper.numOfRows(), 3);
    const int maxColumns = editing.maxColumns();
    EXPECT_EQ(editing.changeNumOfColumns(maxColumns + 1), EditOutcome::Capped);
    EXPECT_EQ(paper.numOfColumns(), maxColumns);
}

// Going vertical takes the horizontal minimum off the spacing and coming back adds it again. With
// a minimum of 7, 20 becomes 13 and then 20. The second call must be given the first one's result,
// not the original 20.
TEST(RuledPaperEditing, VerticalOnThenOffRestoresTheSpacing)
{
    Vx6RuledPaper paper;
    paper.setLineSpacing(20);
    const RuledPaperEditing editing{paper, kArea, false};
    const double toVertical = editing.changeVertical(true, 20);
    EXPECT_DOUBLE_EQ(toVertical, 20 - paper.minimumLineSpacingWithVerticalFlag(false));
    EXPECT_DOUBLE_EQ(editing.changeVertical(false, toVertical), 20);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), 20);
}

TEST(RuledPaperEditing, LeavingFitToPageKeepsTheShownCountsAndCellSizeResetsSpacing)
{
    Vx6RuledPaper paper;
    const RuledPaperEditing editing{paper, kArea, false};
    // The counts on show are passed in and stored as the paper's own; without that, leaving the
    // fit would jump to the stored factory counts of 20 by 20.
    editing.changeFitToPage(false, editing.maxRows(), editing.maxColumns());
    EXPECT_FALSE(paper.fitToPage());
    EXPECT_EQ(paper.numOfRows(), editing.maxRows());
    EXPECT_EQ(paper.numOfColumns(), editing.maxColumns());

    paper.setLineSpacing(40);
    // The spacing of 40 is thrown away, since the minimum follows the font size. The minimum it is
    // compared with is read after the change, so it is the one for 24 points.
    editing.changeCellSize(24);
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 24);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(paper.minimumLineSpacingWithVerticalFlag(false)));
}

// --- the stored forms: positions, packed flags, the older form

namespace {

// The base for the archive and drawing tests. Type and fit keep their starting values, fitted
// lines, and the rules are black and one unit thick so that isInk finds them on white.
Vx6RuledPaper drawnPaper()
{
    Vx6RuledPaper paper(QStringLiteral("DejaVu Sans"), 20);
    paper.setDrawRuledPaper(true);
    paper.setBaseCharacter(QStringLiteral("M"));
    paper.setLineColor(Qt::black);
    paper.setLineThickness(1);
    return paper;
}

// An archive in the non-keyed order with the given first two integers and lineSpacing.
QByteArray ruledPaperValuesArchive(qint64 first, qint64 second, double spacing = 3,
                                   double fontSize = 12, double thickness = 2)
{
    // Meaning comes from position alone: two flag integers, family, size, character, spacing,
    // rows, columns, type, colour and thickness. Adding or moving a value shifts all that follow,
    // and integers must go in as qint64 to be read as integers.
    platform::ArchiveRecord record(QStringLiteral("Vx6RuledPaper"), 1);
    record.appendValue(first);
    record.appendValue(second);
    record.appendValue(QStringLiteral("DejaVu Sans"));
    record.appendValue(fontSize);
    record.appendValue(QStringLiteral("あ"));
    record.appendValue(spacing);
    record.appendValue(qint64(7));
    record.appendValue(qint64(9));
    record.appendValue(qint64(Vx6RuledPaper::Grid));
    record.appendValue(qint64(QColor(10, 20, 30).rgba()));
    record.appendValue(thickness);
    return platform::Archive::write(record);
}

} // namespace

// Writing uses the separate form of the flags, one integer each, even though reading also accepts
// both packed into the first. Fit is turned off so that the two positions hold different values.
TEST(RuledPaperArchive, WrittenInTheNonKeyedOrder)
{
    Vx6RuledPaper paper = drawnPaper();
    paper.setFitToPage(false);
    paper.setNumOfRows(7);
    const auto read = platform::Archive::read(paper.archive(), QStringLiteral("Vx6RuledPaper"), 1);
    ASSERT_TRUE(read);
    const QVariantList &values = read.record->values();
    ASSERT_EQ(values.size(), 11);
    EXPECT_EQ(values.at(0).toLongLong(), 1); // drawn
    EXPECT_EQ(values.at(1).toLongLong(), 0); // not fitted
    EXPECT_EQ(values.at(2).toString(), paper.baseFontName());
    EXPECT_DOUBLE_EQ(values.at(3).toDouble(), 20);
    EXPECT_EQ(values.at(4).toString(), QStringLiteral("M"));
    EXPECT_EQ(values.at(6).toLongLong(), 7);
    EXPECT_DOUBLE_EQ(values.at(10).toDouble(), 1);
}

struct FlagsCase
{
    const char *name;
    qint64 first, second;
    bool draw, fit;
};

class RuledPaperFlags : public ::testing::TestWithParam<FlagsCase>
{
};

// In the packed form the top byte of the first integer is the drawn flag and the next byte the
// fitted one: 0x01000000 is drawn but not fitted. The second integer is then ignored, though it
// still takes up its place, so the later values are found at the same positions in both forms.
TEST_P(RuledPaperFlags, FirstIntegerMayHoldBothFlags)
{
    const FlagsCase &row = GetParam();
    const auto paper = Vx6RuledPaper::unarchive(ruledPaperValuesArchive(row.first, row.second));
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->drawRuledPaper(), row.draw);
    EXPECT_EQ(paper->fitToPage(), row.fit);
    EXPECT_EQ(paper->numOfRows(), 7);
    EXPECT_EQ(paper->paperType(), Vx6RuledPaper::Grid);
    EXPECT_EQ(paper->lineColor(), QColor(10, 20, 30));
    EXPECT_EQ(paper->baseCharacter(), QStringLiteral("あ"));
}

const FlagsCase flagsCases[] = {
    {"packed drawn and fitted, second 0", 0x01010000, 0, true, true},
    {"packed drawn and fitted, second 1", 0x01010000, 1, true, true},
    {"packed drawn, not fitted", 0x01000000, 1, true, false},
    {"packed fitted, not drawn", 0x00010000, 0, false, true},
    {"separate, not drawn, fitted", 0, 1, false, true},
    {"separate, drawn, not fitted", 1, 0, true, false},
};

INSTANTIATE_TEST_SUITE_P(Table, RuledPaperFlags, ::testing::ValuesIn(flagsCases),
                         vxtest::RowNameField());

TEST(RuledPaperArchive, NumbersThatAreNotFiniteKeepTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Vx6RuledPaper factory;
    // The arguments after the flags are spacing, font size and thickness. Each is replaced by its
    // default on its own, without giving up the archive.
    const auto paper = Vx6RuledPaper::unarchive(ruledPaperValuesArchive(1, 1, nan, inf, -inf));
    ASSERT_TRUE(paper);
    EXPECT_FLOAT_EQ(paper->lineSpacing(), factory.lineSpacing());
    EXPECT_DOUBLE_EQ(paper->baseFontSize(), 14);
    EXPECT_FLOAT_EQ(paper->lineThickness(), 0.5f);
    EXPECT_EQ(paper->numOfRows(), 7); // the rest is read
    // A negative spacing is a number: it stays (vertical text takes off its minimum).
    const auto negative = Vx6RuledPaper::unarchive(ruledPaperValuesArchive(1, 1, -4));
    ASSERT_TRUE(negative);
    EXPECT_FLOAT_EQ(negative->lineSpacing(), -4);
}

// The second value is text where an integer belongs, and only two of the eleven values are there.
// Such a record gives no paper, rather than one filled up with defaults.
TEST(RuledPaperArchive, ValuesOfTheWrongTypeOrCountAreRefused)
{
    platform::ArchiveRecord record(QStringLiteral("Vx6RuledPaper"), 1);
    record.appendValue(qint64(1));
    record.appendValue(QStringLiteral("not a flag"));
    EXPECT_FALSE(Vx6RuledPaper::unarchive(platform::Archive::write(record)));
}

// The paper goes from the newer class to the older, through bytes, and back. The spacing of 30 has
// to lie above the older form's minimum to return unchanged, as conversion raises anything lower.
TEST(RuledPaperArchive, OlderFormConvertsBothWaysKeepingItsFields)
{
    Vx6RuledPaper paper = drawnPaper();
    paper.setFitToPage(false);
    paper.setNumOfRows(5);
    paper.setNumOfColumns(6);
    paper.setPaperType(Vx6RuledPaper::Boxes);
    paper.setLineColor(QColor(1, 2, 3));
    paper.setLineThickness(2.5f);
    paper.setLineSpacing(30);
    const Vx5RuledPaper older(paper);
    EXPECT_EQ(older.baseFont().family(), paper.baseFontName());
    EXPECT_DOUBLE_EQ(older.baseFont().pointSizeF(), 20);
    // The older form's minimum is the cell height less the character height, not less the em as in
    // Vx6RuledPaper, so the two classes can disagree on the limit for one font.
    EXPECT_FLOAT_EQ(older.minimumLineSpacing(),
                    float(older.cellSize().height()) - older.characterHeight());

    const auto read = Vx5RuledPaper::unarchive(older.archive());
    ASSERT_TRUE(read);
    const Vx6RuledPaper back(*read);
    EXPECT_TRUE(back.drawRuledPaper());
    EXPECT_FALSE(back.fitToPage());
    EXPECT_EQ(back.baseFontName(), paper.baseFontName());
    EXPECT_DOUBLE_EQ(back.baseFontSize(), 20);
    EXPECT_EQ(back.baseCharacter(), QStringLiteral("M"));
    EXPECT_FLOAT_EQ(back.lineSpacing(), 30);
    EXPECT_EQ(back.numOfRows(), 5);
    EXPECT_EQ(back.numOfColumns(), 6);
    EXPECT_EQ(back.paperType(), Vx6RuledPaper::Boxes);
    EXPECT_EQ(back.lineColor(), QColor(1, 2, 3));
    EXPECT_FLOAT_EQ(back.lineThickness(), 2.5f);
}

// The newer form keeps a negative spacing, but converting raises it to the older minimum. A
// missing family again takes its size with it, 20 becoming 14.
TEST(RuledPaperArchive, OlderFormRaisesSpacingAndReplacesAMissingFont)
{
    Vx6RuledPaper paper = drawnPaper();
    paper.setLineSpacing(-20);
    paper.setBaseFontName(QStringLiteral("No Such Font Family 1234"));
    const Vx5RuledPaper older(paper);
    EXPECT_EQ(older.baseFont().family(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_DOUBLE_EQ(older.baseFont().pointSizeF(), 14);
    EXPECT_FLOAT_EQ(older.lineSpacing(), older.minimumLineSpacing());
    // Each archive carries its class name, and the reader turns down one written under another
    // name.
    EXPECT_FALSE(Vx5RuledPaper::unarchive(paper.archive())); // another class
}

// --- the drawing

namespace {

// The threshold is above mid-gray on purpose of the measure: a black rule spread evenly over two
// pixels leaves each at about 127 on white, and both still count as ink.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The centres of the runs of ink down one column of pixels.
QList<double> inkRunsDown(const QImage &image, int x)
{
    QList<double> runs;
    int start = -1;
    // The loop takes one step past the last row, which counts as blank, so that a run touching the
    // bottom edge is closed and recorded too.
    for (int y = 0; y <= image.height(); ++y) {
        const bool ink = y < image.height() && isInk(image.pixel(x, y));
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            // y is the first blank row after the run, so the last inked one is y - 1. Ink in rows
            // 10 and 11 ends at y = 12 and gives 10.5.
            runs.append((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return runs;
}

// A clockwise quarter turn makes row y the column height - 1 - y and keeps left to right as top to
// bottom. In a picture 220 high, row 10 becomes column 209, and the runs come out in order of x.
QList<double> inkRunsAcross(const QImage &image, int y)
{
    return inkRunsDown(image.transformed(QTransform().rotate(90)), image.height() - 1 - y);
}

// Returns -1 for a row without ink, which no expected edge can match.
int rightmostInk(const QImage &image, int y)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        if (isInk(image.pixel(x, y)))
            return x;
    }
    return -1;
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

// The page starts 10 pixels in and the picture is 20 larger than the page each way, leaving a
// blank margin all round where rules that overrun would show.
constexpr QPointF kRectOrigin(10, 10);

// The geometry the drawing follows, from the paper's own measures.
struct ExpectedRules
{
    // The counts are those to be drawn, after any caps; left is the x of the first column's side,
    // padding included.
    int rows, columns;
    double pitch, cellWidth, characterHeight, left;
};

// Works the pitch out from the cell and the spacing instead of asking the paper for it, so that
// the drawing is checked against a separate sum. It holds for horizontal text only.
ExpectedRules expectedFor(const Vx6RuledPaper &paper, QSizeF size)
{
    const QSizeF cell = paper.cellSizeWithVerticalFlag(false);
    // Only spacing above the minimum widens the pitch. With a cell of 24 and a minimum of 7, a
    // spacing of 17 gives 34, while 0 or -1000 gives 24.
    const double pitch =
        std::max(0.0, paper.lineSpacing() - paper.minimumLineSpacingWithVerticalFlag(false)) +
        cell.height();
    int rows = int(size.height() / pitch);
    // The paper's own count must agree before the caps are applied, as maxRowsInPage tells what
    // fits and not what is drawn. EXPECT is needed because ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_EQ(paper.maxRowsInPage(size, false), rows);
    int columns = paper.maxColumnsInPage(size, false);
    // Caps apply only when the paper is not fitted, and can lower a count but not raise it above
    // what fits.
    if (!paper.fitToPage()) {
        rows = std::min(rows, paper.numOfRows());
        columns = std::min(columns, paper.numOfColumns());
    }
    return {rows,
            columns,
            pitch,
            cell.width(),
            paper.characterHeightWithVerticalFlag(false),
            kRectOrigin.x() + kPadding};
}

// One row of the table: setUp changes a fresh drawnPaper, size is the page, and check receives the
// picture with the geometry worked out from the changed paper.
struct DrawingCase
{
    const char *name;
    std::function<void(Vx6RuledPaper &)> setUp;
    QSizeF size;
    // Checks the drawing against the expected geometry.
    std::function<void(const QImage &, const ExpectedRules &, QSizeF)> check;
};

class RuledPaperDrawing : public ::testing::TestWithParam<DrawingCase>
{
};

TEST_P(RuledPaperDrawing, RulesOnAPage)
{
    const DrawingCase &row = GetParam();
    Vx6RuledPaper paper = drawnPaper();
    row.setUp(paper);
    QImage image((row.size + QSizeF(20, 20)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this block, so the drawing is finished before the picture is read.
        QPainter painter(&image);
        paper.drawDocumentRect(&painter, QRectF(kRectOrigin, row.size), false);
    }
    row.check(image, expectedFor(paper, row.size), row.size);
}

// The sizes are compared first and fatally, so a missing rule stops here instead of reading past
// the end of a list.
void expectNear(const QList<double> &runs, const QList<double> &expected)
{
    ASSERT_EQ(runs.size(), expected.size());
    for (int i = 0; i < runs.size(); ++i)
        EXPECT_NEAR(runs.at(i), expected.at(i), 1.0) << i;
}

const DrawingCase drawingCases[] = {
    {"lines fitted run to the right edge", [](Vx6RuledPaper &) {}, QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF size) {
         ASSERT_GE(e.rows, 3);
         QList<double> at;
         // In this type each rule runs under its row's characters, one character height below the
         // row's top. With a height of 23.3 and a pitch of 24, they lie at 33.3, 57.3 and so on,
         // with none at the top of the page.
         for (int i = 0; i < e.rows; ++i)
             at.append(kRectOrigin.y() + e.characterHeight + i * e.pitch);
         // Two pixels inside the left end, the column crosses every rule while staying clear of
         // where they begin.
         const QList<double> runs = inkRunsDown(image, int(e.left) + 2);
         expectNear(runs, at);
         EXPECT_NEAR(rightmostInk(image, int(runs.first())), kRectOrigin.x() + size.width(), 1.5);
     }},
    {"lines unfitted end after the last column",
     [](Vx6RuledPaper &p) {
         p.setFitToPage(false);
         p.setNumOfRows(3);
         p.setNumOfColumns(4);
     },
     QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         EXPECT_EQ(e.rows, 3);
         const QList<double> runs = inkRunsDown(image, int(e.left) + 2);
         ASSERT_EQ(runs.size(), 3);
         // An unfitted rule stops after four cells instead of running on to the page's edge.
         EXPECT_NEAR(rightmostInk(image, int(runs.first())), e.left + 4 * e.cellWidth, 1.5);
     }},
    {"grid", [](Vx6RuledPaper &p) { p.setPaperType(Vx6RuledPaper::Grid); }, QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         // A grid closes both ends, so n rows need n + 1 rules, the first at the very top of the
         // page. The pictures are sampled through the middle of a cell, where only rules of the
         // other direction are crossed.
         QList<double> across, down;
         for (int i = 0; i <= e.rows; ++i)
             down.append(kRectOrigin.y() + i * e.pitch);
         for (int j = 0; j <= e.columns; ++j)
             across.append(e.left + j * e.cellWidth);
         expectNear(inkRunsDown(image, int(e.left + e.cellWidth / 2)), down);
         expectNear(inkRunsAcross(image, int(kRectOrigin.y() + e.pitch / 2)), across);
     }},
    {"boxes",
     [](Vx6RuledPaper &p) {
         // The extra 10 opens a gap between rows of boxes, wide enough for the last check to look
         // 5 below a box and meet neither rule.
         p.setPaperType(Vx6RuledPaper::Boxes);
         p.setLineSpacing(float(p.minimumLineSpacingWithVerticalFlag(false) + 10));
     },
     QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         // Every row has a rule above and one a character height below, so there are two for each
         // row instead of a shared one.
         QList<double> down;
         for (int i = 0; i < e.rows; ++i)
             down << kRectOrigin.y() + i * e.pitch
                  << kRectOrigin.y() + i * e.pitch + e.characterHeight;
         expectNear(inkRunsDown(image, int(e.left + e.cellWidth / 2)), down);
         QList<double> across;
         for (int j = 0; j <= e.columns; ++j)
             across.append(e.left + j * e.cellWidth);
         expectNear(inkRunsAcross(image, int(kRectOrigin.y() + e.characterHeight / 2)), across);
         // Between two boxes the spacing stays empty.
         EXPECT_TRUE(inkRunsAcross(image, int(kRectOrigin.y() + e.characterHeight + 5)).isEmpty());
     }},
    {"caps above what fits give the page's counts",
     [](Vx6RuledPaper &p) {
         // The caps stay at the factory 20 by 20, more than this page holds at 20 points, so what
         // fits decides both counts.
         p.setFitToPage(false);
         p.setPaperType(Vx6RuledPaper::Grid);
     },
     QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         EXPECT_LT(e.rows, 20);
         EXPECT_LT(e.columns, 20);
         EXPECT_EQ(inkRunsDown(image, int(e.left + e.cellWidth / 2)).size(), e.rows + 1);
         EXPECT_EQ(inkRunsAcross(image, int(kRectOrigin.y() + e.pitch / 2)).size(), e.columns + 1);
     }},
    {"caps below what fits are drawn",
     [](Vx6RuledPaper &p) {
         p.setFitToPage(false);
         p.setPaperType(Vx6RuledPaper::Grid);
         p.setBaseFontSize(8);
         // The spacing is set after the font size because the minimum depends on it; in the other
         // order the larger font's minimum would remain and widen the pitch.
         p.setLineSpacing(float(p.minimumLineSpacingWithVerticalFlag(false)));
     },
     QSizeF(600, 500),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         EXPECT_EQ(e.rows, 20);
         EXPECT_EQ(e.columns, 20);
         EXPECT_EQ(inkRunsDown(image, int(e.left + e.cellWidth / 2)).size(), 21);
         EXPECT_EQ(inkRunsAcross(image, int(kRectOrigin.y() + e.pitch / 2)).size(), 21);
     }},
    {"spacing below the minimum draws at the cell height",
     [](Vx6RuledPaper &p) { p.setLineSpacing(0); }, QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         const QList<double> runs = inkRunsDown(image, int(e.left) + 2);
         ASSERT_GE(runs.size(), 2);
         const double cellHeight = drawnPaper().cellSizeWithVerticalFlag(false).height();
         EXPECT_NEAR(runs.at(1) - runs.at(0), cellHeight, 1.0);
     }},
    {"not drawn draws nothing",
     [](Vx6RuledPaper &p) {
         // A grid is chosen so that only the switch can be the reason for an empty picture.
         p.setDrawRuledPaper(false);
         p.setPaperType(Vx6RuledPaper::Grid);
     },
     QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &, QSizeF) { EXPECT_FALSE(hasInk(image)); }},
    {"type 3 draws nothing", [](Vx6RuledPaper &p) { p.setPaperType(3); }, QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &, QSizeF) { EXPECT_FALSE(hasInk(image)); }},
    {"a spacing far below the minimum draws at the cell height",
     [](Vx6RuledPaper &p) { p.setLineSpacing(-1000); }, QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &e, QSizeF) {
         // Added as it stands, this spacing would make the pitch negative; the rules must still be
         // one cell height apart.
         const QList<double> runs = inkRunsDown(image, int(e.left) + 2);
         ASSERT_GE(runs.size(), 2);
         EXPECT_NEAR(runs.at(1) - runs.at(0), drawnPaper().cellSizeWithVerticalFlag(false).height(),
                     1.0);
     }},
    {"a base character of no width draws no grid",
     [](Vx6RuledPaper &p) {
         // With no base character the cell is 0 wide and no columns fit, so even the rules across
         // are left out.
         p.setPaperType(Vx6RuledPaper::Grid);
         p.setBaseCharacter(QString());
     },
     QSizeF(300, 200),
     [](const QImage &image, const ExpectedRules &, QSizeF) { EXPECT_FALSE(hasInk(image)); }},
};

INSTANTIATE_TEST_SUITE_P(Table, RuledPaperDrawing, ::testing::ValuesIn(drawingCases),
                         vxtest::RowNameField());

} // namespace

TEST(RuledPaperDrawing, AHugeSheetDrawsOnlyThePaintedPartAndTheRulesLandAsOnASmallOne)
{
    Vx6RuledPaper paper = drawnPaper();
    paper.setPaperType(Vx6RuledPaper::Boxes);
    const QRectF painted(0, 0, 300, 200);
    // Draws the same 300 by 200 part whatever the sheet's size, so two pictures can differ only
    // through the sheet. The painter is ended by hand because the image is returned while it still
    // exists.
    const auto drawn = [&paper, &painted](QSizeF sheet) {
        QImage image(painted.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paper.drawDocumentRect(&painter, QRectF(kRectOrigin, sheet), false, painted);
        painter.end();
        return image;
    };
    // 100,000 points square: millions of boxes, of which a few dozen are painted.
    const QImage huge = drawn(QSizeF(100000, 100000));
    // The smaller sheet is 600 by 400 from (10, 10), so its right and bottom edges also fall
    // outside the painted part.
    const QImage small = drawn(painted.size() * 2);
    EXPECT_TRUE(hasInk(huge));
    // The pictures must match pixel for pixel: skipping the boxes outside the painted part may not
    // move those inside it.
    EXPECT_EQ(huge, small);
}
