// The ruled paper's stored form, its cell geometry and the edits its settings offer.
#include "pageview/CharacterMetrics.h"
#include "pageview/RuledPaperEditing.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Archive.h"
#include "platform/text/TextContainer.h"
#include "support/TestSupport.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using pageview::EditOutcome;
using pageview::RuledPaperEditing;

namespace {

constexpr double kPadding = platform::TextContainer::DefaultLineFragmentPadding;
// An A4 paper less the factory margins.
const QSizeF kArea(595.28 - 144, 841.89 - 180);

} // namespace

TEST(RuledPaper, FactoryPaperIsUndrawnFittedAndSpacedAtTheMinimum)
{
    const Vx6RuledPaper paper;
    EXPECT_FALSE(paper.drawRuledPaper());
    EXPECT_TRUE(paper.fitToPage());
    const QString expectedFont = QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP"))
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

TEST(RuledPaper, MissingFontBecomesTheSystemFontOfFourteenPoints)
{
    const Vx6RuledPaper paper(QStringLiteral("No Such Font Family 1234"), 30);
    EXPECT_EQ(paper.baseFontName(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 14.0);
}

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
    EXPECT_EQ(paper->baseFontName(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(paper->numOfRows(), 20);
    EXPECT_EQ(paper->baseCharacter(), QStringLiteral("国"));
}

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
    paper.setLineSpacing(6);
    const double rowExtent = paper.characterHeightWithVerticalFlag(false) + 6;
    EXPECT_EQ(paper.maxRowsInSheet(kArea, false), int(kArea.height() / rowExtent));
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, false),
              int((kArea.width() - 2 * kPadding) / paper.characterWidthWithVerticalFlag(false)));
    // Vertical text runs its rows across the sheet's width and its columns down its height.
    const double column = paper.cellSizeWithVerticalFlag(true).height() + 6;
    EXPECT_EQ(paper.maxRowsInSheet(kArea, true), int(kArea.width() / column));
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, true),
              int((kArea.height() - 2 * kPadding) / paper.characterHeightWithVerticalFlag(true)));
    EXPECT_EQ(paper.maxRowsInSheet(QSizeF(0, 0), false), 0);
    paper.setBaseCharacter(QString());
    EXPECT_EQ(paper.maxColumnsInSheet(kArea, false), 0); // no cell width fits nowhere
}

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
    for (const auto &row : rows) {
        Vx6RuledPaper paper;
        const RuledPaperEditing editing{paper, kArea, false};
        EXPECT_EQ(editing.changeBaseCharacter(QString::fromUtf8(row.text)), row.outcome) << row.text;
        EXPECT_EQ(paper.baseCharacter(), QString::fromUtf8(row.kept)) << row.text;
    }
}

TEST(RuledPaperEditing, SpacingBelowTheMinimumAndCountsBeyondThePageAreCapped)
{
    Vx6RuledPaper paper;
    const RuledPaperEditing editing{paper, kArea, false};
    const double minimum = paper.minimumLineSpacingWithVerticalFlag(false);
    EXPECT_EQ(editing.changeLineSpacing(minimum - 1), EditOutcome::Capped);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(minimum));
    EXPECT_EQ(editing.changeLineSpacing(std::nan("")), EditOutcome::Capped);
    EXPECT_EQ(editing.changeLineSpacing(minimum + 4), EditOutcome::Taken);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(minimum + 4));

    const int maxRows = editing.maxRows();
    EXPECT_EQ(editing.changeNumOfRows(maxRows + 10), EditOutcome::Capped);
    EXPECT_EQ(paper.numOfRows(), maxRows);
    EXPECT_EQ(editing.changeNumOfRows(3), EditOutcome::Taken);
    EXPECT_EQ(paper.numOfRows(), 3);
    const int maxColumns = editing.maxColumns();
    EXPECT_EQ(editing.changeNumOfColumns(maxColumns + 1), EditOutcome::Capped);
    EXPECT_EQ(paper.numOfColumns(), maxColumns);
}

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
    editing.changeFitToPage(false, editing.maxRows(), editing.maxColumns());
    EXPECT_FALSE(paper.fitToPage());
    EXPECT_EQ(paper.numOfRows(), editing.maxRows());
    EXPECT_EQ(paper.numOfColumns(), editing.maxColumns());

    paper.setLineSpacing(40);
    editing.changeCellSize(24);
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 24);
    EXPECT_FLOAT_EQ(paper.lineSpacing(), float(paper.minimumLineSpacingWithVerticalFlag(false)));
}
