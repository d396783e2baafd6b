// The find commands' plain search, exact and ignoring case, checked against QStringView's own
// indexOf and lastIndexOf: needles at the edges, inside and across the eight-unit blocks the search
// reads, with near misses (first and last unit right, middle wrong) in front of the real match.
#include "platform/LiteralSearch.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// A text and what to look for in it. No expected position is stored, since the test takes it from
// QStringView. The name goes to gtest unchanged, so it must be unique and hold only letters,
// digits and underscores.
struct SearchCase
{
    const char *name;
    QString haystack;
    QString needle;
};

// Cycles through a to g, so it holds none of Z, Q, k, i or s in either case, and a match in the
// rows can only come from the text placed around the filler.
QString filler(qsizetype length)
{
    QString text;
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(char16_t(u'a' + i % 7));
    return text;
}

std::vector<SearchCase> searchCases()
{
    // Ten five-unit pieces that share their first and last unit with Zebra but not the middle. A
    // search that compared only the two ends would report 0 in the NearMissesFirst row, where the
    // real match is at 50.
    const QString nearMisses = QStringLiteral("ZxxxaZyyya").repeated(5);
    // The filler lengths set where a match falls: after 13 units Zebra covers 13 to 17 and so
    // crosses the block edge at 16. OtherCase has no exact match, but ignoring case it has two, at
    // 21 and 30, so the first and last search must differ.
    return {
        {"NeedleLongerThanText", QStringLiteral("Zeb"), QStringLiteral("Zebra")},
        {"AtStart", QStringLiteral("Zebra") + filler(40), QStringLiteral("Zebra")},
        {"AtEnd", filler(40) + QStringLiteral("Zebra"), QStringLiteral("Zebra")},
        {"AcrossBlocks", filler(13) + QStringLiteral("Zebra") + filler(30),
         QStringLiteral("Zebra")},
        {"Twice",
         filler(9) + QStringLiteral("Zebra") + filler(17) + QStringLiteral("Zebra") + filler(3),
         QStringLiteral("Zebra")},
        {"NearMissesFirst", nearMisses + QStringLiteral("Zebra") + nearMisses,
         QStringLiteral("Zebra")},
        {"Absent", filler(100), QStringLiteral("Zebra")},
        {"OneUnit", filler(50) + QStringLiteral("Q") + filler(5), QStringLiteral("Q")},
        {"Japanese", QStringLiteral("日本語の文章を組む日本語の規則") + filler(11),
         QStringLiteral("日本語")},
        {"WholeText", QStringLiteral("Zebra"), QStringLiteral("Zebra")},
        {"HighUnits", QString(40, QChar(0xFFFF)) + QStringLiteral("\uFFFE\uFFFF"),
         QStringLiteral("\uFFFE\uFFFF")},
        {"OtherCase", filler(21) + QStringLiteral("zEBRA") + filler(4) + QStringLiteral("ZEBRA"),
         QStringLiteral("Zebra")},
        {"KelvinAndLongS",
         filler(12) + QStringLiteral("\u212Aiss") + filler(9) + QStringLiteral("KIS\u017F"),
         QStringLiteral("kiss")},
        {"GreekCase", filler(30) + QStringLiteral("ΑΒΓ αβγ"), QStringLiteral("αβΓ")},
        {"SurrogateEdges", filler(10) + QStringLiteral("\U00020BB7x\U00020BB7"),
         QStringLiteral("\U00020BB7x\U00020BB7")},
    };
}

class LiteralSearchTest : public testing::TestWithParam<SearchCase>
{
};

TEST_P(LiteralSearchTest, FindsWhatQtFinds)
{
    const SearchCase &row = GetParam();
    const QStringView haystack(row.haystack);
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        EXPECT_EQ(platform::indexOfLiteral(haystack, row.needle, cs),
                  haystack.indexOf(row.needle, 0, cs));
        EXPECT_EQ(platform::lastIndexOfLiteral(haystack, row.needle, cs),
                  haystack.lastIndexOf(row.needle, -1, cs));
        // Every start and end inside the text, as the find commands search from the selection.
        for (qsizetype from = 0; from <= haystack.size(); from += 3) {
            // Positions are relative to the slice on both sides of the comparison. In steps of
            // three, the tail has begun at each of the eight offsets within a block by the time
            // from is 21: 0, 3, 6, 1, 4, 7, 2, 5.
            const QStringView tail = haystack.mid(from);
            const QStringView head = haystack.left(from);
            EXPECT_EQ(platform::indexOfLiteral(tail, row.needle, cs),
                      tail.indexOf(row.needle, 0, cs))
                << from << " " << cs;
            EXPECT_EQ(platform::lastIndexOfLiteral(head, row.needle, cs),
                      head.lastIndexOf(row.needle, -1, cs))
                << from << " " << cs;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LiteralSearchTest, testing::ValuesIn(searchCases()),
                         [](const testing::TestParamInfo<SearchCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
