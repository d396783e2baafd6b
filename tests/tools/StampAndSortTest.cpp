// Insert Date and Insert Time with a fixed clock, and Sort... through its sheet: the text the
// user gets, its selection and one undo step.
#include "ToolsFixture.h"

#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5TextToolHooks.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5SortSheet.h"
#include "names/Vx5SettingsKeys.h"
#include "tools/Vx5CalendarDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using platform::Range;

class StampsAndSort : public ToolsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the hooks and the clock come and
        // go while it is in place.
        ToolsFixture::SetUp();
        Vx5TextToolHooks::install();
        // Fixes the time at 14:07:09 on 5 March 2009 with an explicit offset of 9 * 3600 = 32400
        // seconds, so the expected stamps do not depend on the zone of the machine.
        Vx5CalendarDate::setClock([] {
            return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, 9 * 3600);
        });
    }
    void TearDown() override
    {
        // The clock, the hooks and the services are shared by the whole process, so whatever stays
        // set here would reach the next test.
        Vx5CalendarDate::setClock(nullptr);
        Vx5DocumentHooks::shared().dateStamp = nullptr;
        Vx5DocumentHooks::shared().timeStamp = nullptr;
        Vx5DocumentHooks::shared().checkEncodingCompatibility = nullptr;
        Vx5ServiceTextTools::shared() = {};
        ToolsFixture::TearDown();
    }
    // Answers the sort sheet: unit, 1-based position, delimiter, option boxes on, then Sort.
    void sortWith(Vx5Document *document, int unit, int position, const QStringList &boxes,
                  const QString &delimiter = QStringLiteral("\\t"))
    {
        // The answer has to be registered before the item is chosen, because choosing it is what
        // brings the sheet up. The lambda copies its values and so does not depend on this call's
        // locals.
        answerSheets<Vx5SortSheet>([=](Vx5SortSheet *sheet) {
            sheet->findChild<QComboBox *>(QStringLiteral("popPositionUnit"))->setCurrentIndex(unit);
            sheet->findChild<QLineEdit *>(QStringLiteral("fieldPosition"))
                ->setText(QString::number(position));
            // The field takes a regular expression. The default argument is a backslash followed
            // by t, two characters that match a tab, not a tab itself.
            sheet->findChild<QLineEdit *>(QStringLiteral("fielddelimiter"))->setText(delimiter);
            for (const QString &box : boxes)
                sheet->findChild<QCheckBox *>(box)->setChecked(true);
            sheet->sortClicked();
        });
        choose(document, menutag::texttools::sort);
    }
};

TEST_F(StampsAndSort, DateAndTimeInEveryChosenStyle)
{
    struct Case
    {
        int dateType;
        int timeType;
        int tag;
        const char *expected;
    };
    // The tag decides which stamp is inserted. Date style 15 gives an empty stamp, whereas time
    // style 12 gives four question marks, so the two kinds do not share one answer for such a
    // number.
    const Case cases[] = {
        {2, 0, menutag::format::insertDate, "09.03.05"},
        {14, 0, menutag::format::insertDate, "2009-03-05T14:07:09+0900"},
        {7, 3, menutag::format::insertDate, "03/05/09 14:07 +0900"},
        {15, 0, menutag::format::insertDate, ""},
        {0, 1, menutag::format::insertTime, "02:07 PM"},
        {0, 12, menutag::format::insertTime, "????"},
    };
    for (const Case &c : cases) {
        // Both settings are written on every pass, so no case inherits a style from the one before
        // it.
        defaults().setInteger(settingskey::dateStampType, c.dateType);
        defaults().setInteger(settingskey::timeStampType, c.timeType);
        // A new document for each case, with the caret between two brackets: they show that the
        // stamp lands exactly there, and that an empty stamp leaves "[]" as it was.
        Vx5Document *document = openDocument(QStringLiteral("[]"));
        select(document, {Range{1, 0}});
        choose(document, c.tag);
        EXPECT_EQ(textOf(document), QStringLiteral("[%1]").arg(QString::fromUtf8(c.expected)))
            << c.dateType << " " << c.timeType;
    }
}

TEST_F(StampsAndSort, ThirdTabFieldAscendingAndDescending)
{
    // The third fields are "c", none and "a". Ascending order puts the line without a third field
    // first, then "a", then "c"; descending order is the exact reverse.
    const QString text = QStringLiteral("a\tb\tc\nx\ty\nd\te\ta\n");
    Vx5Document *document = openDocument(text);
    select(document, {Range{0, text.size()}});
    const int steps = undoSteps(document);
    sortWith(document, 1, 3, {});
    EXPECT_EQ(textOf(document), QStringLiteral("x\ty\nd\te\ta\na\tb\tc\n"));
    EXPECT_EQ(undoSteps(document), steps + 1);
    // The selection still covers the sorted lines, and the second sort below relies on it, as
    // nothing is selected again.
    EXPECT_EQ(selectionOf(document), (QVector<Range>{Range{0, text.size()}}));
    sortWith(document, 1, 3, {QStringLiteral("chkBoxDescending")});
    EXPECT_EQ(textOf(document), QStringLiteral("a\tb\tc\nd\te\ta\nx\ty\n"));
    // One undo takes back the descending sort only, so the text returns to the ascending order and
    // not to the original one.
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), QStringLiteral("x\ty\nd\te\ta\na\tb\tc\n"));
}

TEST_F(StampsAndSort, NumericOrderAndTheLastLineGetsALineFeed)
{
    // Compared as text, "item10" would come first, since 1 sorts before 9; compared as numbers, 9
    // comes before 10. The last line has no line feed, so one is added when it moves up. The text
    // grows from 12 to 13 units and the selection grows with it.
    Vx5Document *document = openDocument(QStringLiteral("item10\nitem9"));
    select(document, {Range{0, 12}});
    sortWith(document, 0, 1, {QStringLiteral("chkBoxNumerical")});
    EXPECT_EQ(textOf(document), QStringLiteral("item9\nitem10\n"));
    EXPECT_EQ(selectionOf(document), (QVector<Range>{Range{0, 13}}));
    // The sheet's options are kept in the defaults; with the numerical box alone ticked the stored
    // value is 8.
    EXPECT_EQ(defaults().integerForKey(settingskey::sortOptions), 8);
}

TEST_F(StampsAndSort, DeclinedWholeTextKeepsTheSheetAndABadDelimiterChangesNothing)
{
    const QString text = QStringLiteral("b\na\n");
    Vx5Document *document = openDocument(text);
    // An empty selection means the whole document, which the sheet asks about first. Answer 1
    // declines, so sortClicked() returns false and the sheet stays up.
    select(document, {Range{0, 0}});
    answerAlerts({1});
    bool stayedUp = false;
    answerSheets<Vx5SortSheet>([&](Vx5SortSheet *sheet) {
        EXPECT_FALSE(sheet->sortClicked());
        stayedUp = sheet->isVisible();
        // The sheet is still open after the refusal, so the test has to close it itself.
        sheet->cancelClicked();
    });
    choose(document, menutag::texttools::sort);
    EXPECT_TRUE(stayedUp);
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(),
              QStringLiteral("Sorting will be carried out for the whole document. Are you sure?"));
    EXPECT_EQ(textOf(document), text);

    // With all four units selected the question about the whole document does not arise. The lone
    // parenthesis opens a group that is never closed, so the pattern does not compile.
    select(document, {Range{0, 4}});
    sortWith(document, 1, 2, {}, QStringLiteral("("));
    EXPECT_EQ(textOf(document), text);
    EXPECT_EQ(alertTitles().last(),
              QStringLiteral("The sort delimiter is not a valid regular expression."));
}

TEST_F(StampsAndSort, ReadingOrderPutsUnvoicedFirst)
{
    // The first letter sets ばば behind the other two, and the second letter sets はは before はば.
    Vx5Document *document = openDocument(QStringLiteral("ばば\nはは\nはば\n"));
    select(document, {Range{0, 9}});
    sortWith(document, 0, 1, {QStringLiteral("chkBoxYomiOrder")});
    EXPECT_EQ(textOf(document), QStringLiteral("はは\nはば\nばば\n"));
}
