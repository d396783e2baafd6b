// The stamp styles at a fixed moment: fixed formats, the combined and Japanese ones, the
// locale's own styles, and numbers that are no style.
#include "support/RowNames.h"
#include "tools/Vx5CalendarDate.h"

#include <gtest/gtest.h>

namespace {

// The zone is a fixed offset of nine hours, so the expected texts do not depend on the machine's
// time zone. Day and month have one digit, which shows which styles pad with zeros.
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2009, 3, 5), QTime(hour, minute, second), Qt::OffsetFromUTC, 9 * 3600);
}

// `date` chooses between the date and the time function, and `timeType` is passed on for dates
// only.
struct StampRow
{
    const char *name;
    bool date;
    int type;
    int timeType;
    const char *expected;
};

const StampRow stampRows[] = {
    {"date 2", true, 2, 0, "09.03.05"},
    {"date 3", true, 3, 0, "03/05/09"},
    {"date 4", true, 4, 0, "05/03/09"},
    {"date 5", true, 5, 0, "2009-03-05 14:07:09 +0900"},
    {"date 6", true, 6, 0, "03/05/09"},
    {"date 7 with time 3", true, 7, 3, "03/05/09 14:07 +0900"},
    {"date 8", true, 8, 0, "2009年3月5日"},
    {"date 12", true, 12, 0, "2009-03-05"},
    {"date 13", true, 13, 0, "2009-03-05T14:07+0900"},
    {"date 14", true, 14, 0, "2009-03-05T14:07:09+0900"},
    {"time 1", false, 1, 0, "02:07 PM"},
    {"time 2", false, 2, 0, "14:07"},
    {"time 4", false, 4, 0, "02:07:09 PM"},
    {"time 5", false, 5, 0, "14:07:09 +0900"},
    {"time 6", false, 6, 0, "14:07:09"},
    {"time 8", false, 8, 0, "14時07分"},
    {"time 12", false, 12, 0, "????"},
};

class StampStyles : public ::testing::TestWithParam<StampRow>
{
};

TEST_P(StampStyles, DescribeTheMoment)
{
    const StampRow &row = GetParam();
    const QString text =
        row.date ? Vx5CalendarDate::descriptionOfDateType(row.type, at(14, 7, 9), row.timeType)
                       .value_or(QStringLiteral("<none>"))
                 : Vx5CalendarDate::descriptionOfTimeType(row.type, at(14, 7, 9));
    EXPECT_EQ(text, QString::fromUtf8(row.expected));
}

// The prefix makes this suite Rows/StampStyles, apart from the plain tests below that are named
// StampStyles too.
INSTANTIATE_TEST_SUITE_P(Rows, StampStyles, ::testing::ValuesIn(stampRows), vxtest::RowNameField());

TEST(StampStyles, JapaneseTwelveHourClockTurnsAtNoon)
{
    EXPECT_EQ(Vx5CalendarDate::descriptionOfTimeType(7, at(11, 59, 0)),
              QStringLiteral("午前11時59分"));
    // Noon is written as 12 in the afternoon half, not as 0.
    EXPECT_EQ(Vx5CalendarDate::descriptionOfTimeType(7, at(12, 0, 0)),
              QStringLiteral("午後12時00分"));
}

TEST(StampStyles, FifteenDateStylesAndNoSixteenth)
{
    EXPECT_EQ(Vx5CalendarDate::numOfDateType(), 15);
    EXPECT_EQ(Vx5CalendarDate::numOfTimeType(), 12);
    EXPECT_FALSE(Vx5CalendarDate::descriptionOfDateType(15, at(14, 7, 9), 0).has_value());
    EXPECT_TRUE(Vx5CalendarDate::nameOfDateType(15).isEmpty());
}

TEST(StampStyles, SystemStylesFollowTheLocale)
{
    const QDateTime moment = at(14, 7, 9);
    // The locales are passed in, so the machine's own locale has no say in these texts.
    const QLocale english(QStringLiteral("en_US"));
    const QLocale japanese(QStringLiteral("ja_JP"));
    EXPECT_EQ(Vx5CalendarDate::descriptionOfDateType(0, moment, 0, english),
              QStringLiteral("Thursday, March 5, 2009"));
    EXPECT_EQ(Vx5CalendarDate::descriptionOfDateType(1, moment, 0, english),
              QStringLiteral("3/5/09"));
    EXPECT_EQ(Vx5CalendarDate::descriptionOfDateType(0, moment, 0, japanese),
              QStringLiteral("2009年3月5日木曜日"));
    EXPECT_EQ(Vx5CalendarDate::descriptionOfDateType(1, moment, 0, japanese),
              QStringLiteral("2009/03/05"));
    EXPECT_EQ(Vx5CalendarDate::descriptionOfTimeType(9, moment, japanese), QStringLiteral("14:07"));
    // Only the start is compared, as the rest of the long time text depends on the locale data.
    EXPECT_TRUE(Vx5CalendarDate::descriptionOfTimeType(0, moment, english).startsWith(u"2:07:09"));
}

} // namespace
