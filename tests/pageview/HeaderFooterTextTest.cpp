// Header and footer variables as each page shows them.
#include "pageview/HeaderFooterText.h"

#include "support/RowNames.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using pageview::HeaderFooterText;
using pageview::HeaderFooterValues;

namespace {

// The company and the comment are left unset, which the table uses for a property that expands to
// nothing.
HeaderFooterValues sampleValues()
{
    HeaderFooterValues v;
    v.pageCount = 5;
    v.displayName = QStringLiteral("notes.txt");
    v.path = QStringLiteral("/home/kei/notes.txt");
    v.userFullName = QStringLiteral("Kei Tanaka");
    // 2026-03-04 15:07 in Tokyo is 06:07 UTC: the zone given is the one shown.
    v.now = QDateTime(QDate(2026, 3, 4), QTime(6, 7), QTimeZone::utc())
                .toTimeZone(QTimeZone("Asia/Tokyo"));
    // Shown as 09:05 AM, the Berlin time given here; it is not converted to the reader's zone or
    // to that of now.
    v.modified = QDateTime(QDate(2025, 12, 31), QTime(9, 5), QTimeZone("Europe/Berlin"));
    v.author = QStringLiteral("Kei");
    v.title = QStringLiteral("Notes");
    return v;
}

struct VariableCase
{
    const char *name;
    const char *text;
    int pageIndex;
    const char *expected;
};

class HeaderFooterVariables : public ::testing::TestWithParam<VariableCase>
{
};

TEST_P(HeaderFooterVariables, Expand)
{
    const VariableCase &row = GetParam();
    // The page index counts from 0 while %page counts from 1, so index 0 shows as 1.
    EXPECT_EQ(HeaderFooterText::expand(QString::fromUtf8(row.text), sampleValues(), row.pageIndex),
              QString::fromUtf8(row.expected));
}

// Offsets are not held to existing pages: on index 1 the page is 2, and 2 - 5 gives -3. Offsets
// too large for an int are cut to its range: 1 + 2147483647 would overflow and stays at
// 2147483647, while 5 - 2147483647 gives -2147483642.
const VariableCase variableCases[] = {
    {"page on the first page", "%page", 0, "1"},
    {"page plus two", "%page+2", 0, "3"},
    {"page minus one on the first page", "%page-1", 0, "0"},
    {"page minus five on the second page", "%page-5", 1, "-3"},
    {"page in capitals", "%PAGE", 0, "1"},
    {"page plus without digits loses the sign", "%page+", 0, "1"},
    {"total minus one of five", "%total-1", 3, "4"},
    {"total alone", "%total", 2, "5"},
    {"footer of the factory", "- %page / %total -", 2, "- 3 / 5 -"},
    {"unknown word kept", "%foo %page", 0, "%foo 1"},
    {"date in the given zone", "%date", 0, "26.03.04"},
    {"time in the given zone", "%time", 0, "03:07 PM"},
    {"modification date and time", "%mdate %mtime", 0, "25.12.31 09:05 AM"},
    {"name and path", "%name (%path)", 0, "notes.txt (/home/kei/notes.txt)"},
    {"user", "%user", 0, "Kei Tanaka"},
    {"absent property empty", "[%company]", 0, "[]"},
    {"properties", "%title by %author", 0, "Notes by Kei"},
    {"huge offset saturates", "%page+99999999999999999999", 0, "2147483647"},
    {"huge negative offset saturates", "%total-99999999999999999999", 0, "-2147483642"},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderFooterVariables, ::testing::ValuesIn(variableCases),
                         vxtest::RowNameField());

TEST(HeaderFooterText, ADisplayNameHoldingANameVariableIsShownLiterally)
{
    HeaderFooterValues values = sampleValues();
    // The display name contains its own variable. Expanding it again would never end, so the inner
    // %name stays as text.
    values.displayName = QStringLiteral("report %name.txt");
    EXPECT_EQ(HeaderFooterText::expand(QStringLiteral("%name"), values, 0),
              QStringLiteral("report %name.txt"));
}

TEST(HeaderFooterText, AValueThatMultipliesItselfStopsGrowing)
{
    HeaderFooterValues values = sampleValues();
    // Variables inside values are expanded in turn. Each title becomes 4 x 100 = 400 characters,
    // each author 4 x 400 = 1600, and the three authors 4800 if nothing stops them.
    values.author = QStringLiteral("%title%title%title%title");
    values.title = QStringLiteral("%comment%comment%comment%comment");
    values.comment = QString(100, u'x');
    const QString text =
        HeaderFooterText::expand(QStringLiteral("%author%author%author"), values, 0);
    EXPECT_LE(text.size(), HeaderFooterText::MaximumLength);
    // The lower bound rules out an expansion that meets the limit by dropping the text or leaving
    // the variables unexpanded.
    EXPECT_GT(text.size(), 1000); // what fitted was expanded
}

TEST(HeaderFooterText, TheUserIsNamed)
{
    // The name depends on the account running the test, so nothing more than its presence can be
    // checked.
    EXPECT_FALSE(HeaderFooterText::currentUserFullName().isEmpty());
}

} // namespace
