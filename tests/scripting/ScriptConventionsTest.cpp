// What every scripted command shares: range records, four-character codes, menu titles and the
// hexadecimal width-conversion flag.
#include "scripting/ScriptConventions.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace sc = scriptconventions;

namespace {
// Checks the small conversions in scriptconventions, mostly with tables of rows and without
// opening a document. Range records count locations from 1 while platform::Range counts from 0,
// and the tests follow a record from reading, through the check against a text's length, to
// packing as pairs of numbers. Four-character codes are read from text or numbers and turned into
// line endings and back. The remaining tests cover hexadecimal flags, menu titles and the prefix
// of error messages.
struct HexRow
{
    const char *name;
    QString text;
    quint64 value;
};

class HexadecimalFlag : public ::testing::TestWithParam<HexRow>
{
};

TEST_P(HexadecimalFlag, ParsesAsTheWidthToolsWriteIt)
{
    EXPECT_EQ(sc::ConvertHexadecimalStringToUInt64(GetParam().text), GetParam().value);
}

// Bad input gives a number, not a failure. In "1G" the G counts as a zero digit, so the value is 1
// * 16 + 0 = 16. Seventeen digits overflow 64 bits: the leading 1 is shifted out and sixteen zeros
// remain.
INSTANTIATE_TEST_SUITE_P(
    Rows, HexadecimalFlag,
    ::testing::Values(
        HexRow{"one digit", QStringLiteral("1"), 1},
        HexRow{"lower case ff", QStringLiteral("ff"), 255},
        HexRow{"fifteen zeros and one", QStringLiteral("0000000000000001"), 1},
        HexRow{"stray letter counts as zero", QStringLiteral("1G"), 16},
        HexRow{"seventeen digits drop the first", QStringLiteral("10000000000000000"), 0},
        HexRow{"empty", QString(), 0}, HexRow{"non ASCII is zero", QStringLiteral("\u00E9"), 0},
        HexRow{"sixteen upper case digits", QStringLiteral("FFFFFFFFFFFFFFFF"), ~quint64(0)}),
    vxtest::RowNameField());

struct RecordRow
{
    const char *name;
    QVariantMap record;
    bool present;
    // Looked at only when the record is present, so it is false in the rows whose record is
    // ignored.
    bool valid; // on a text of 10 units
};

class RangeRecords : public ::testing::TestWithParam<RecordRow>
{
};

TEST_P(RangeRecords, AreCheckedAgainstTheText)
{
    const std::optional<sc::RangeRecord> record = sc::readRangeRecord(GetParam().record);
    // A record lacking a key is absent, which differs from one that is present but invalid: the
    // first is ignored, the second is an error.
    ASSERT_EQ(record.has_value(), GetParam().present);
    if (record) {
        EXPECT_EQ(sc::isValidRangeRecord(*record, 10), GetParam().valid);
    }
}

QVariantMap rec(qint64 loc, qint64 len)
{
    return sc::recordOf(loc, len);
}

// On 10 units, loc 11 is offset 10, just after the last unit. Length 0 ends at 10 and is a valid
// caret; length 1 would end at 11 and is refused. Loc 0 would be offset -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, RangeRecords,
    ::testing::Values(
        RecordRow{"first five", rec(1, 5), true, true},
        RecordRow{"caret at the end", rec(11, 0), true, true},
        RecordRow{"one past the end", rec(11, 1), true, false},
        RecordRow{"loc zero", rec(0, 1), true, false},
        RecordRow{"negative length", rec(2, -1), true, false},
        RecordRow{"no loc is ignored", QVariantMap{{QStringLiteral("len"), 3}}, false, false},
        RecordRow{"no len is ignored", QVariantMap{{QStringLiteral("loc"), 3}}, false, false}),
    vxtest::RowNameField());

TEST(RangeRecords, ReportAOneBasedLocation)
{
    EXPECT_EQ(sc::recordOfRange(platform::Range{0, 5}), rec(1, 5));
    EXPECT_EQ(sc::rangeOfRecord({11, 0}), (platform::Range{10, 0}));
}

// Find all's long answers go over as numbers only when every record is exactly a location and
// a length in 64-bit numbers; anything else keeps its records.
TEST(RangeRecords, PackIntoPairsOnlyWhenEveryRecordIsARange)
{
    const QVariantMap first{{"loc", qlonglong(1)}, {"len", qlonglong(3)}};
    const QVariantMap second{{"loc", qlonglong(9)}, {"len", qlonglong(0)}};
    EXPECT_EQ(sc::rangeRecordPairs({first, second}), (QList<qlonglong>{1, 3, 9, 0}));
    QVariantMap extraKey = second;
    extraKey.insert("text", "x");
    // Plain int literals make QVariants of type int, and the packing asks for 64-bit numbers, so
    // this record isn't packed although its values would fit.
    const QVariantMap smallNumbers{{"loc", 9}, {"len", 0}};
    const QVariantMap noLength{{"loc", qlonglong(9)}, {"length", qlonglong(0)}};
    // One unsuitable element keeps the whole list from being packed, and an empty list gives no
    // pairs either.
    for (const QVariantList &list :
         {QVariantList{}, QVariantList{first, extraKey}, QVariantList{first, smallNumbers},
          QVariantList{noLength}, QVariantList{first, QVariant(5)}})
        EXPECT_FALSE(sc::rangeRecordPairs(list)) << list.size();
}

TEST(FourCharCodes, ReadAsNumbersOrTextWithOptionalBlanks)
{
    EXPECT_EQ(sc::fourCharCodeOf(QStringLiteral("LF")), sc::kLF);
    // Short codes are filled up with blanks to four characters, so "LF", "LF  " and 0x4C462020 are
    // one code. Going back to text drops the blanks again, as "CR" shows below.
    EXPECT_EQ(sc::fourCharCodeOf(QStringLiteral("LF  ")), sc::kLF);
    EXPECT_EQ(sc::fourCharCodeOf(QVariant(uint(0x4C462020))), sc::kLF);
    EXPECT_EQ(sc::fourCharCodeOf(QStringLiteral("yes")), sc::kYes);
    EXPECT_FALSE(sc::fourCharCodeOf(QStringLiteral("toolong")));
    // A bool would convert to a number in QVariant, but it isn't accepted as a code.
    EXPECT_FALSE(sc::fourCharCodeOf(QVariant(true)));
    EXPECT_EQ(sc::fourCharCodeText(sc::kCRLF), QStringLiteral("CRLF"));
    EXPECT_EQ(sc::fourCharCodeText(sc::kCR), QStringLiteral("CR"));
}

TEST(FourCharCodes, NameTheLineEndings)
{
    EXPECT_EQ(sc::lineEndingsOfCode(QStringLiteral("CR")), LineEndingCR);
    EXPECT_EQ(sc::lineEndingsOfCode(QVariant(uint(0x43524C46))), LineEndingCRLF);
    EXPECT_EQ(sc::lineEndingsOfCode(QStringLiteral("LF")), LineEndingLF);
    // Four characters make a well-formed code, but this one names no line ending.
    EXPECT_FALSE(sc::lineEndingsOfCode(QStringLiteral("word")));
    // A document without line endings is reported as LF, so this direction has an answer even for
    // LineEndingNone.
    EXPECT_EQ(sc::codeOfLineEndings(LineEndingNone), sc::kLF);
    EXPECT_EQ(sc::codeOfLineEndings(LineEndingCRLF), sc::kCRLF);
}

TEST(MenuTitles, LoseTheirMnemonicMarker)
{
    EXPECT_EQ(sc::titleWithoutMnemonic(QStringLiteral("&Save")), QStringLiteral("Save"));
    // A doubled ampersand stands for a literal one and must shrink to a single "&" instead of
    // vanishing like the marker.
    EXPECT_EQ(sc::titleWithoutMnemonic(QStringLiteral("Find && Replace")),
              QStringLiteral("Find & Replace"));
}

TEST(ScriptErrors, BeginWithTheCommonPrefix)
{
    EXPECT_EQ(
        sc::invalidRangeError().message,
        QStringLiteral("VelloxX:AppleScript Error:The values of selected range are invalid."));
    EXPECT_EQ(sc::invalidRangeError().kind, ScriptErrorKind::Range);
}
} // namespace
