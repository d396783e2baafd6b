/*
 * Checks the encoding registry and the conversions reached through it, mostly with tables of rows
 * that give an encoding, an input and the expected result. Lookups by number, IANA name and
 * display name come first. Then text goes through encode and decode, strictly and in lossy mode,
 * with Japanese files from the test data as fixed samples. A strict failure must also say where it
 * happened: a byte offset when decoding, a string index when encoding. The tests share no state
 * and can run in any order.
 */
#include "platform/Encodings.h"
#include "support/EncodingNumbersInTests.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <utility>

using namespace platform;

namespace {

// Returns an empty array when the file cannot be opened. Callers must check for that, or a missing
// file would look like an empty text.
QByteArray fixture(const char *name)
{
    QFile file(vxtest::dataPath(QStringLiteral("encodings/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes are compared and printed as hex, so a failure shows the differing codes instead of
// unreadable characters.
std::string hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

} // namespace

// Converts each row in both directions, so two encodings sharing one CF number would fail on the
// way back.
TEST(Encodings, CocoaAndCoreFoundationNumbers)
{
    struct Row
    {
        StringEncoding cocoa;
        quint32 cf;
    };
    // The Cocoa numbers have values of their own for some encodings and carry the CF number with
    // the top bit set for others: in the last row 0x80000A06 stands for CF 0x0A06.
    const Row rows[] = {
        {StringEncodings::UTF8, 0x08000100},
        {StringEncodings::Unicode, 0x0100},
        {StringEncodings::ShiftJIS, 0x0420},
        {StringEncodings::JapaneseEUC, 0x0920},
        {StringEncodings::ISO2022JP, 0x0820},
        {StringEncodings::MacOSRoman, 0x0000},
        {StringEncodings::ASCII, 0x0600},
        {StringEncodings::WindowsCP1252, 0x0500},
        {StringEncodings::MacJapanese, 0x0001},
        {StringEncodings::JIS_ShiftJIS, 0x0A01},
        {StringEncodings::UTF16BigEndian, 0x10000100},
        {stringEncodingFromNumber(0x80000A06), 0x0A06},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(numberOf(Encodings::cfEncoding(row.cocoa)), row.cf) << row.cocoa;
        EXPECT_EQ(Encodings::stringEncoding(cfStringEncodingFromNumber(row.cf)), row.cocoa)
            << row.cf;
    }
    EXPECT_EQ(Encodings::cfEncoding(NoEncoding), NoEncoding);
    // Zero means no encoding among the Cocoa numbers, but CF number 0 is Mac Roman, as the table
    // above shows. A test for zero is therefore wrong on the CF side; NoEncoding has to be
    // compared instead.
    EXPECT_EQ(Encodings::cfEncoding(stringEncodingFromNumber(0)), NoEncoding);
    EXPECT_EQ(Encodings::stringEncoding(NoEncoding), NoEncoding);
}

// The order of the list is part of what callers get, so the test pins the first two places and the
// relative order of the Japanese group, but not the exact length.
TEST(Encodings, RegistryOrderPutsUnicodeFirstThenMacScripts)
{
    const auto &list = Encodings::available();
    ASSERT_GE(list.size(), 40u);
    EXPECT_EQ(list[0].encoding, StringEncodings::Unicode);
    EXPECT_EQ(list[1].encoding, StringEncodings::UTF8);
    // Gives -1 for an encoding that is not in the list. An absent left side would then pass
    // EXPECT_LT, which is why the loop further down also requires a place of at least 0.
    auto position = [&](StringEncoding encoding) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].encoding == encoding)
                return int(i);
        }
        return -1;
    };
    // Mac Roman (script 0) before the Japanese group, which runs by CF number.
    EXPECT_LT(position(StringEncodings::MacOSRoman), position(StringEncodings::MacJapanese));
    // By the CF numbers of the first test the group runs 0x0001, 0x0420, 0x0820, 0x0920, 0x0A01.
    // Ordering by the Cocoa numbers would give another sequence.
    EXPECT_LT(position(StringEncodings::MacJapanese), position(StringEncodings::ShiftJIS));
    EXPECT_LT(position(StringEncodings::ShiftJIS), position(StringEncodings::ISO2022JP));
    EXPECT_LT(position(StringEncodings::ISO2022JP), position(StringEncodings::JapaneseEUC));
    EXPECT_LT(position(StringEncodings::JapaneseEUC), position(StringEncodings::JIS_ShiftJIS));
    for (StringEncoding factory :
         {StringEncodings::Unicode, StringEncodings::UTF8, StringEncodings::MacOSRoman,
          StringEncodings::WindowsCP1252, StringEncodings::MacJapanese, StringEncodings::ShiftJIS,
          StringEncodings::ISO2022JP, StringEncodings::JapaneseEUC, StringEncodings::MacKorean,
          StringEncodings::MacChineseTraditional, StringEncodings::MacChineseSimplified})
        EXPECT_GE(position(factory), 0) << factory;
    // These CF numbers need to be present, wherever they stand in the list.
    for (quint32 sniffed :
         {0x0423u, 0x0931u, 0x0A03u, 0x0422u, 0x0840u, 0x0940u, 0x0421u, 0x0930u, 0x0A06u})
        EXPECT_NE(Encodings::infoForCFEncoding(cfStringEncodingFromNumber(sniffed)), nullptr)
            << sniffed;
}

TEST(Encodings, NamesAndLookups)
{
    struct Row
    {
        const char *query;
        StringEncoding expected;
    };
    // The lookup ignores case and surrounding spaces and knows aliases. "SHIFT_JIS" and "cp932"
    // must stay two encodings, since their tables differ. An unknown or empty name gives
    // NoEncoding, not a default.
    const Row rows[] = {
        {"UTF-8", StringEncodings::UTF8},
        {"utf8", StringEncodings::UTF8},
        {"SHIFT_JIS", StringEncodings::JIS_ShiftJIS},
        {"x-sjis", StringEncodings::JIS_ShiftJIS},
        {"cp932", StringEncodings::ShiftJIS},
        {"Windows-31J", StringEncodings::ShiftJIS},
        {"euc-jp", StringEncodings::JapaneseEUC},
        {"ISO-2022-JP", StringEncodings::ISO2022JP},
        {"x-mac-japanese", StringEncodings::MacJapanese},
        {"macintosh", StringEncodings::MacOSRoman},
        {" utf-16 ", StringEncodings::Unicode},
        {"no-such-charset", NoEncoding},
        {"", NoEncoding},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Encodings::encodingForIanaName(QString::fromLatin1(row.query)), row.expected)
            << row.query;
    EXPECT_EQ(Encodings::ianaName(StringEncodings::UTF8), "UTF-8");
    EXPECT_EQ(Encodings::ianaName(StringEncodings::JIS_ShiftJIS), "Shift_JIS");
    // A number outside the registry has an empty name, so callers can ask without checking first.
    EXPECT_EQ(Encodings::ianaName(stringEncodingFromNumber(0x12345)), "");
    EXPECT_EQ(Encodings::name(StringEncodings::MacJapanese), "Japanese (Mac OS)");
    const EncodingInfo *byName = Encodings::infoForName(u"Japanese (EUC)");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->encoding, StringEncodings::JapaneseEUC);
    // Display names are matched exactly, unlike IANA names: the same name in lower case finds
    // nothing.
    EXPECT_EQ(Encodings::infoForName(u"japanese (euc)"), nullptr);
    for (const EncodingInfo &entry : Encodings::available()) {
        // Each entry must be found again by its own IANA name, which fails if two entries share a
        // name or an alias of one hides another.
        EXPECT_EQ(Encodings::encodingForIanaName(QString::fromLatin1(entry.ianaName)),
                  entry.encoding)
            << entry.ianaName;
        // Compares addresses: the lookup returns a pointer into the registry list itself, not to a
        // copy, and display names must be unique.
        EXPECT_EQ(Encodings::infoForName(QString::fromLatin1(entry.name)), &entry);
    }
}

// The names glibc gives a locale's encoding (nl_langinfo(CODESET)) find the same encoding as
// the usual ones.
TEST(Encodings, GlibcCodesetNamesAreKnown)
{
    // The first name is glibc's, the second the usual one. Some pairs differ in more than
    // spelling: ISO-8859-8 must find ISO-8859-8-I, and TIS-620 must find ISO-8859-11.
    const std::pair<const char *, const char *> rows[] = {
        {"ANSI_X3.4-1968", "US-ASCII"}, {"UTF-8", "UTF-8"},
        {"ISO-8859-1", "ISO-8859-1"},   {"ISO-8859-15", "ISO-8859-15"},
        {"EUC-JP", "EUC-JP"},           {"SHIFT_JIS", "Shift_JIS"},
        {"EUC-KR", "EUC-KR"},           {"EUC-TW", "EUC-TW"},
        {"GB2312", "GB2312"},           {"GBK", "GBK"},
        {"GB18030", "GB18030"},         {"BIG5", "Big5"},
        {"BIG5-HKSCS", "Big5-HKSCS"},   {"KOI8-R", "KOI8-R"},
        {"KOI8-U", "KOI8-U"},           {"CP1251", "windows-1251"},
        {"CP1255", "windows-1255"},     {"ISO-8859-8", "ISO-8859-8-I"},
        {"TIS-620", "ISO-8859-11"},
    };
    for (const auto &[glibc, usual] : rows) {
        const StringEncoding expected = Encodings::encodingForIanaName(QString::fromLatin1(usual));
        // Stops here if the usual name is unknown. Otherwise two unknown names would both give
        // NoEncoding and compare as equal.
        ASSERT_NE(expected, NoEncoding) << usual;
        EXPECT_EQ(Encodings::encodingForIanaName(QString::fromLatin1(glibc)), expected) << glibc;
    }
}

TEST(Encodings, EveryCodecCarriesAsciiBothWays)
{
    // The sample has no backslash, because not every encoding keeps it at its ASCII code:
    // MacJapanese writes it as 0x80.
    const QString text = QStringLiteral("Plain ASCII, 0-9 & symbols.");
    for (const EncodingInfo &entry : Encodings::available()) {
        const EncodeResult encoded = Encodings::encode(text, entry.encoding);
        ASSERT_TRUE(encoded.ok) << entry.name;
        const DecodeResult decoded = Encodings::decode(encoded.bytes, entry.encoding);
        ASSERT_TRUE(decoded.ok) << entry.name;
        EXPECT_EQ(decoded.text, text) << entry.name;
    }
}

// A sample file, the encoding it is stored in and the exact text it must give, line ends included:
// the samples use LF, CRLF and CR, and decoding must not convert them.
struct JapaneseFixture
{
    const char *file;
    StringEncoding encoding;
    const char16_t *text;
};

class JapaneseRoundTrip : public testing::TestWithParam<JapaneseFixture>
{
};

// Opening a file and saving it unchanged must not alter a byte. Decoding is checked against the
// expected text first, so that two errors cancelling each other out do not pass.
TEST_P(JapaneseRoundTrip, DecodesAndSavesBackByteForByte)
{
    const JapaneseFixture &row = GetParam();
    const QByteArray bytes = fixture(row.file);
    // Tells a missing file apart from a wrong conversion: an empty array would decode without
    // error.
    ASSERT_FALSE(bytes.isEmpty()) << row.file;
    const DecodeResult decoded = Encodings::decode(bytes, row.encoding);
    ASSERT_TRUE(decoded.ok) << row.file << " bad byte at " << decoded.errorOffset;
    EXPECT_EQ(decoded.text, QString::fromUtf16(row.text)) << row.file;
    const EncodeResult encoded = Encodings::encode(decoded.text, row.encoding);
    ASSERT_TRUE(encoded.ok) << row.file << " lost character at " << encoded.errorIndex;
    EXPECT_EQ(hex(encoded.bytes), hex(bytes)) << row.file;
}

// Each table's own member of the pairs comes back as it is; the other member of a pair is
// written with the same bytes (see PairsEncodeAlike).
INSTANTIATE_TEST_SUITE_P(
    Encodings, JapaneseRoundTrip,
    testing::Values(
        JapaneseFixture{"shift_jis.txt", StringEncodings::JIS_ShiftJIS,
                        u"日本語の文章です。「テスト」\n～∥－￠￡￢＼ \\ ~ ﾊﾝｶｸｶﾅ ABC 123\n"},
        JapaneseFixture{"cp932.txt", StringEncodings::ShiftJIS,
                        u"日本語の文章です。「テスト」\r\n～∥－￠￡￢＼ \\ ~ ﾊﾝｶｸｶﾅ\r\n"
                        u"①Ⅰ㈱ⅰ￤髙﨑∵≒\r\n"},
        JapaneseFixture{"euc-jp.txt", StringEncodings::JapaneseEUC,
                        u"日本語の文章です。「テスト」\n～∥－￠￡￢＼ \\ ~ ﾊﾝｶｸｶﾅ 鷗\n"},
        JapaneseFixture{"iso-2022-jp.txt", StringEncodings::ISO2022JP,
                        u"日本語の文章です。「テスト」\n～∥－￠￡￢＼ \\ ~ ¥100\n"},
        JapaneseFixture{"mac-japanese.txt", StringEncodings::MacJapanese,
                        u"日本語の文章。\r〜‖−¢£¬＼ ¥ \\ ~ ©™…\uF87F ﾊﾝｶｸ\r"}),
    [](const testing::TestParamInfo<JapaneseFixture> &info) {
        std::string name = info.param.file;
        for (char &c : name) {
            // Turns the file name into a valid test name: "euc-jp.txt" becomes "euc_jp_txt".
            if (!isalnum(uchar(c)))
                c = '_';
        }
        return name;
    });

TEST(Encodings, PairsEncodeAlike)
{
    // Each pair is one character of the Japanese sets that tables map to two different code
    // points, such as the wave dash U+301C and the full-width tilde U+FF5E. The first member is
    // the one MacJapanese decodes to, the second the one the other four give. Text that came from
    // another table must still be saved without loss.
    const char16_t pairs[][2] = {{0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D},
                                 {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}};
    for (StringEncoding encoding :
         {StringEncodings::ShiftJIS, StringEncodings::JIS_ShiftJIS, StringEncodings::JapaneseEUC,
          StringEncodings::ISO2022JP, StringEncodings::MacJapanese}) {
        for (const auto &pair : pairs) {
            // The letters on both sides make ISO-2022-JP switch into the two-byte set and back, so
            // the escape sequences are compared as well.
            const QString first = QString::fromUtf16(u"a") + QChar(pair[0]) + QChar(u'b');
            const QString second = QString::fromUtf16(u"a") + QChar(pair[1]) + QChar(u'b');
            const EncodeResult a = Encodings::encode(first, encoding);
            const EncodeResult b = Encodings::encode(second, encoding);
            ASSERT_TRUE(a.ok && b.ok) << encoding << " U+" << std::hex << int(pair[0]);
            EXPECT_EQ(hex(a.bytes), hex(b.bytes)) << encoding << " U+" << std::hex << int(pair[0]);
        }
    }
}

// The offset is where the bad sequence starts, not where it breaks off. In "abc" followed by E3 81
// the text ends after byte 4, but the error is at 3, the lead byte of the unfinished character.
TEST(Encodings, DecodingReportsTheFirstBadByte)
{
    struct Row
    {
        StringEncoding encoding;
        QByteArray bytes;
        qsizetype offset;
    };
    // The UTF-16 row has a mark of two bytes, "a" in two bytes and then a single byte, so the
    // incomplete unit starts at 4. Its length is given because the literal contains a zero byte.
    // The literal is split after \xFE because the "a" would otherwise be read as another hex
    // digit.
    const Row rows[] = {
        {StringEncodings::UTF8, QByteArray("ab\xC3(cd"), 2},
        {StringEncodings::UTF8, QByteArray("abc\xE3\x81"), 3},
        {StringEncodings::UTF8, QByteArray("\xED\xA0\x80"), 0},         // an encoded surrogate
        {StringEncodings::UTF8, QByteArray("\xC0\xAF"), 0},             // overlong "/"
        {StringEncodings::UTF8, QByteArray("a\xE0\x80\xAF"), 1},        // overlong, three bytes
        {StringEncodings::UTF8, QByteArray("\xF0\x80\x80\xAF"), 0},     // overlong, four bytes
        {StringEncodings::UTF8, QByteArray("\xF4\x90\x80\x80"), 0},     // beyond U+10FFFF
        {StringEncodings::UTF8, QByteArray("\xF8\x88\x80\x80\x80"), 0}, // five bytes
        {StringEncodings::ShiftJIS, QByteArray("ok\x81\x20"), 2},
        {StringEncodings::JapaneseEUC, QByteArray("x\xA4"), 1},
        {StringEncodings::MacJapanese, QByteArray("ab\x81"), 2},
        {StringEncodings::MacJapanese, QByteArray("\x82\x40"), 0},
        {StringEncodings::ASCII, QByteArray("ok\x80"), 2},
        {StringEncodings::Unicode,
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         4},
    };
    for (const Row &row : rows) {
        const DecodeResult result = Encodings::decode(row.bytes, row.encoding);
        EXPECT_FALSE(result.ok) << hex(row.bytes);
        EXPECT_EQ(result.errorOffset, row.offset) << hex(row.bytes);
    }
    // An encoding that is not registered must fail even for plain ASCII, instead of falling back
    // to some other one.
    EXPECT_FALSE(Encodings::decode("abc", stringEncodingFromNumber(0x12345)).ok);
}

// Saving in strict mode must never replace a character silently: it stops and names the place. The
// same text in lossy mode must then succeed and still give some bytes.
TEST(Encodings, EncodingReportsLossInsteadOfSubstituting)
{
    struct Row
    {
        StringEncoding encoding;
        QString text;
        // Counts UTF-16 units and points at the start of the character: for "ab𠮷c" it is 2, the
        // high surrogate, although the character also takes up index 3.
        qsizetype index;
    };
    const Row rows[] = {
        {StringEncodings::ShiftJIS, QString::fromUtf16(u"ab𠮷c"), 2},
        {StringEncodings::ShiftJIS, QString::fromUtf16(u"x¥"), 1},
        {StringEncodings::ISO2022JP, QString::fromUtf16(u"ab\uFF8A"), 2}, // half-width kana
        {StringEncodings::ASCII, QString::fromUtf16(u"caf\u00E9"), 3},
        {StringEncodings::MacJapanese, QString::fromUtf16(u"ok\uAC00"), 2},
        {StringEncodings::WindowsCP1252, QString::fromUtf16(u"\u65E5"), 0},
    };
    for (const Row &row : rows) {
        const EncodeResult strict = Encodings::encode(row.text, row.encoding);
        EXPECT_FALSE(strict.ok) << row.text.toStdString();
        EXPECT_EQ(strict.errorIndex, row.index) << row.text.toStdString();
        EXPECT_FALSE(Encodings::canEncode(row.text, row.encoding));
        const EncodeResult lossy = Encodings::encode(row.text, row.encoding, EncodeMode::Lossy);
        EXPECT_TRUE(lossy.ok) << row.text.toStdString();
        EXPECT_FALSE(lossy.bytes.isEmpty());
    }
    // The lossy replacement is not always a question mark: the yen sign becomes the byte 0x5C.
    EXPECT_EQ(Encodings::encode(u"x¥", StringEncodings::ShiftJIS, EncodeMode::Lossy).bytes,
              QByteArray("x\\"));
}

TEST(Encodings, UnicodeMarks)
{
    // Unicode is written little-endian with a mark in front, so "A" gives FF FE 41 00. UTF-8 below
    // gets no mark. The literal is split because "A" after \xFE would be taken as a hex digit.
    EXPECT_EQ(Encodings::encode(u"A", StringEncodings::Unicode).bytes, QByteArray("\xFF\xFE"
                                                                                  "A\0",
                                                                                  4));
    EXPECT_EQ(Encodings::encode(u"A", StringEncodings::UTF8).bytes, QByteArray("A"));
    struct Row
    {
        StringEncoding encoding;
        QByteArray bytes;
    };
    // Every row must give just "AB", so a mark is used for the byte order and then dropped, also
    // where the encoding already names the order. Without a mark, 00 41 00 42 is read as
    // big-endian and 41 00 42 00 as little-endian, because the zeros show which half is the high
    // one.
    const Row rows[] = {
        {StringEncodings::Unicode, QByteArray("\xFF\xFE"
                                              "A\0B\0",
                                              6)},
        {StringEncodings::Unicode, QByteArray("\xFE\xFF\0A\0B", 6)},
        {StringEncodings::Unicode, QByteArray("\0A\0B", 4)}, // no mark: order from the zeros
        {StringEncodings::Unicode, QByteArray("A\0B\0", 4)},
        {StringEncodings::UTF8, QByteArray("\xEF\xBB\xBF"
                                           "AB")},
        {StringEncodings::UTF16BigEndian, QByteArray("\xFE\xFF\0A\0B", 6)},
        {StringEncodings::UTF16LittleEndian, QByteArray("A\0B\0", 4)},
    };
    for (const Row &row : rows) {
        const DecodeResult result = Encodings::decode(row.bytes, row.encoding);
        ASSERT_TRUE(result.ok) << hex(row.bytes);
        EXPECT_EQ(result.text, "AB") << hex(row.bytes);
    }
}

// Walks all one-byte and two-byte codes of the four Mac tables. Whatever decodes must encode to
// the very same bytes, which also holds for codes whose text is more than one UTF-16 unit.
TEST(Encodings, MacTablesRoundTripEveryCode)
{
    for (StringEncoding encoding :
         {StringEncodings::MacJapanese, StringEncodings::MacKorean,
          StringEncodings::MacChineseTraditional, StringEncodings::MacChineseSimplified}) {
        int codes = 0;
        for (int first = 0; first < 256; ++first) {
            // The value -1 stands for no second byte, so each first byte is tried alone before its
            // 256 pairs.
            for (int second = -1; second < 256; ++second) {
                QByteArray bytes(1, char(first));
                if (second >= 0)
                    bytes.append(char(second));
                const DecodeResult decoded = Encodings::decode(bytes, encoding);
                // Skips codes that do not decode, and pairs that are just two one-byte characters,
                // such as 41 42. A text of two units alone is not enough to tell: a real two-byte
                // code can give a character and a hint. There the first byte does not decode by
                // itself, so the code is kept.
                if (!decoded.ok || (second >= 0 && decoded.text.size() == 2 &&
                                    Encodings::decode(bytes.left(1), encoding).ok))
                    continue;
                ++codes;
                const EncodeResult encoded = Encodings::encode(decoded.text, encoding);
                ASSERT_TRUE(encoded.ok) << encoding << " " << hex(bytes);
                ASSERT_EQ(hex(encoded.bytes), hex(bytes)) << encoding;
            }
        }
        // Guards against a test that checks nothing: if a table were missing or nearly empty,
        // almost every code would be skipped above and the loop would still pass.
        EXPECT_GT(codes, 7000) << encoding;
    }
}

TEST(Encodings, MacJapaneseKeepsItsOwnCharacters)
{
    struct Row
    {
        QByteArray bytes;
        QString text;
    };
    // Even the ASCII range differs here: 0x5C is the yen sign and the backslash sits at 0x80. The
    // single bytes A0, FD and FE are characters too, not lead bytes.
    const Row rows[] = {
        {QByteArray("\x5C"), QString::fromUtf16(u"¥")},
        {QByteArray("\x80"), QString::fromUtf16(u"\\")},
        {QByteArray("\xA0"), QString::fromUtf16(u"\u00A0")},
        {QByteArray("\xFD"), QString::fromUtf16(u"©")},
        {QByteArray("\xFE"), QString::fromUtf16(u"™")},
        {QByteArray("\x81\x60"), QString::fromUtf16(u"〜")},
        {QByteArray("\xB1"), QString::fromUtf16(u"ｱ")},
    };
    // Each row is checked in both directions, so the encoder has to choose these exact codes.
    for (const Row &row : rows) {
        const DecodeResult decoded = Encodings::decode(row.bytes, StringEncodings::MacJapanese);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.text, row.text);
        EXPECT_EQ(Encodings::encode(row.text, StringEncodings::MacJapanese).bytes, row.bytes);
    }
    // A character that only appears with a transcoding hint is written in lossy mode alone.
    EXPECT_FALSE(Encodings::canEncode(u"\uF860", StringEncodings::MacJapanese));
}

TEST(Encodings, MacChineseAndKoreanDecodeTheirScripts)
{
    struct Row
    {
        StringEncoding encoding;
        QByteArray bytes;
        const char16_t *text;
    };
    // The Korean row ends in a space and an "A", which checks that one-byte characters are read
    // correctly after two-byte ones. The two Chinese rows give the same text from different bytes,
    // so mixing up the tables would show.
    const Row rows[] = {
        {StringEncodings::MacKorean, QByteArray("\xC7\xD1\xB1\xB9 A"), u"한국 A"},
        {StringEncodings::MacChineseSimplified, QByteArray("\xD6\xD0\xCE\xC4"), u"中文"},
        {StringEncodings::MacChineseTraditional, QByteArray("\xA4\xA4\xA4\xE5"), u"中文"},
    };
    for (const Row &row : rows) {
        const DecodeResult decoded = Encodings::decode(row.bytes, row.encoding);
        ASSERT_TRUE(decoded.ok) << row.encoding;
        EXPECT_EQ(decoded.text, QString::fromUtf16(row.text));
        EXPECT_EQ(hex(Encodings::encode(decoded.text, row.encoding).bytes), hex(row.bytes));
    }
}

// Whatever lossy mode writes in place of a character must be valid in the target encoding, or the
// saved file could not be opened again.
TEST(Encodings, LossyOutputAlwaysDecodes)
{
    // Mixes several scripts and a character outside the BMP, so legacy encodings have something to
    // replace. What they write for it is left open.
    QString text = QString::fromUtf16(u"a𠮷\u0E01\uAC00\u65E5\u00E9\uFF8A-z");
    // Overwrites the hyphen before the final "z". The high surrogate is followed by a letter, so
    // it has no partner and is not valid text in any encoding.
    text[text.size() - 2] = QChar(0xD800); // a lone surrogate
    for (const EncodingInfo &entry : Encodings::available()) {
        const EncodeResult lossy = Encodings::encode(text, entry.encoding, EncodeMode::Lossy);
        ASSERT_TRUE(lossy.ok) << entry.name;
        const DecodeResult decoded = Encodings::decode(lossy.bytes, entry.encoding);
        EXPECT_TRUE(decoded.ok) << entry.name << " " << hex(lossy.bytes);
        // The first and last letters must survive, which shows that a replacement neither
        // swallowed its neighbours nor ended the output early.
        EXPECT_TRUE(decoded.text.startsWith(u'a') && decoded.text.endsWith(u'z')) << entry.name;
    }
}

TEST(Encodings, LoneSurrogatesAreLossInUtf8)
{
    QString text = QStringLiteral("ab-c");
    // Replaces the hyphen with a low surrogate that has no high one before it, so the loss is at
    // index 2.
    text[2] = QChar(0xDC00);
    const EncodeResult strict = Encodings::encode(text, StringEncodings::UTF8);
    EXPECT_FALSE(strict.ok);
    EXPECT_EQ(strict.errorIndex, 2);
    // A proper pair is no loss: it must give the same bytes as Qt's own conversion.
    const QString pair = QString::fromUtf16(u"a𠮷");
    EXPECT_EQ(Encodings::encode(pair, StringEncodings::UTF8).bytes, pair.toUtf8());
}

// Texts of many megabytes take the large-buffer road (huge pages, the unused tail given back).
TEST(Encodings, LargeTextsDecodeWhole)
{
    // About three million characters of three bytes each in UTF-8 and two in the other encodings,
    // so the inputs are roughly 9 and 6 megabytes.
    QString text(3 * 1024 * 1024, u'\u3042');
    // Puts a line end after every 79 characters, so ASCII and multi-byte text alternate through
    // the whole buffer.
    for (qsizetype i = 79; i < text.size(); i += 80)
        text[i] = u'\n';
    text.append(u"end \U0001F600");
    // The emoji takes two UTF-16 units, hence the two removed at the end, but lossy mode writes
    // one question mark for the pair.
    const QString withoutEmoji = text.first(text.size() - 2) + u'?'; // what EUC-JP can hold
    for (StringEncoding encoding : {StringEncodings::UTF8, StringEncodings::UTF16LittleEndian,
                                    StringEncodings::JapaneseEUC}) {
        const QString &expected = encoding == StringEncodings::JapaneseEUC ? withoutEmoji : text;
        // Lossy mode is needed for EUC-JP, which would otherwise fail at the emoji; the two
        // Unicode encodings lose nothing.
        const EncodeResult encoded = Encodings::encode(text, encoding, EncodeMode::Lossy);
        const DecodeResult decoded = Encodings::decode(encoded.bytes, encoding);
        ASSERT_TRUE(decoded.ok) << encoding;
        EXPECT_TRUE(decoded.text == expected) << encoding; // no dump of megabytes on failure
        // Capacity counts units of two bytes, so the unused tail must stay below 16 megabytes.
        EXPECT_LT(decoded.text.capacity() - decoded.text.size(), 8 * 1024 * 1024) << encoding;
    }
}
