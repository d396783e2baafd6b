/*
 * Pins down which encoding Vx5EncodingDetector settles on for given bytes and when it turns to the
 * user. The tests start from factoryDetectionSettings, hand bytes and dialog flags to the detector
 * and compare the optional result. Where dialogs matter, a FakeQuestions gives a preset answer and
 * records what was asked. Flag bit 0 allows the question after a failed sniff, bit 1 the choice
 * among several hits and bit 2 the confirmation of a single hit. sniffEncodingData also consults
 * stored encodings, which outrank the bytes.
 */
#include "fileio/EncodingAdapter.h"
#include "fileio/TextEncodingAttribute.h"
#include "fileio/Vx5EncodingDetector.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5EncodingQuestions.h"
#include "support/EncodingNumbersInTests.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const platform::StringEncoding macJapanese = platform::stringEncodingFromNumber(0x80000001);

// Answers without a window and keeps only the latest question: each call overwrites asked with a
// prefix for its kind and the file name, so an empty asked proves that nothing was asked since it
// was last cleared.
class FakeQuestions : public Vx5EncodingQuestions
{
public:
    qint64 answer = -1; // Core Foundation number, -1 cancels
    QString asked;
    // After a confirmation this holds a Core Foundation number, such as 0x0420, but after a
    // selection StringEncoding numbers, so expected values differ in kind. A failed-sniff question
    // leaves it untouched.
    QList<quint32> offered;

    qint64 showFailedToSniff(const QString &fileName, const QByteArray &) override
    {
        asked = "failed:" + fileName;
        return answer;
    }
    qint64 showSniffConfirm(const QString &fileName, platform::CFStringEncoding cf,
                            const QByteArray &) override
    {
        asked = "confirm:" + fileName;
        offered = {numberOf(cf)};
        return answer;
    }
    qint64 showSniffSelect(const QString &fileName,
                           const QList<platform::StringEncoding> &encodings,
                           const QByteArray &) override
    {
        asked = "select:" + fileName;
        offered.clear();
        for (platform::StringEncoding encoding : encodings)
            offered.append(platform::numberOf(encoding));
        return answer;
    }
};

DetectionSettings factoryDetectionSettings()
{
    DetectionSettings settings;
    settings.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    settings.defaultEncoding = platform::StringEncodings::UTF8;
    settings.alertNonDefaultEncoding = true;
    return settings;
}

// A missing fixture is recorded as a failure, yet the function still returns, with an empty array.
// ASSERT cannot be used here because the function returns a value.
QByteArray detectorFixture(const QString &name)
{
    QFile file(vxtest::dataPath("fileio/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Eight two-byte characters and a newline, 17 bytes in all. 0x93 cannot begin a UTF-8 character,
// so UTF-8 is ruled out at the first byte.
const QByteArray
    kDetectorShiftJISText("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\n");

} // namespace

TEST(EncodingDetector, JapaneseFixturesWithoutDialogs)
{
    struct Row
    {
        const char *file;
        platform::StringEncoding expected;
    };
    // Shift_JIS text with CR is expected as Mac Japanese, but with LF or CRLF as ShiftJIS. UTF-16
    // with a mark gives Unicode, while unmarked text gives the encoding that names its byte order.
    const Row rows[] = {
        {"long-cp932-crlf.txt", platform::StringEncodings::ShiftJIS},
        {"long-cp932-lf.txt", platform::StringEncodings::ShiftJIS},
        {"long-sjis-cr.txt", macJapanese},
        {"long-eucjp.txt", platform::StringEncodings::JapaneseEUC},
        {"long-iso2022jp.txt", platform::StringEncodings::ISO2022JP},
        {"long-utf8.txt", platform::StringEncodings::UTF8},
        {"long-utf8-bom.txt", platform::StringEncodings::UTF8},
        {"long-utf16le-bom.txt", platform::StringEncodings::Unicode},
        {"long-utf16le-nobom.txt", platform::StringEncodings::UTF16LittleEndian},
        {"long-utf16be-nobom.txt", platform::StringEncodings::UTF16BigEndian},
        {"short-cp932.txt", platform::StringEncodings::ShiftJIS},
        {"short-eucjp.txt", platform::StringEncodings::JapaneseEUC},
        {"short-iso2022jp.txt", platform::StringEncodings::ISO2022JP},
        {"short-utf8.txt", platform::StringEncodings::UTF8},
        {"short-utf16le-nobom.txt", platform::StringEncodings::UTF16LittleEndian},
        {"ascii-cp932.txt", platform::StringEncodings::ShiftJIS},
        {"ascii-eucjp.txt", platform::StringEncodings::JapaneseEUC},
        {"ascii-utf8.txt", platform::StringEncodings::UTF8},
        // Half-width katakana, which EUC-JP would also decode (as kanji).
        {"halfwidth-katakana-sjis.txt", platform::StringEncodings::ShiftJIS},
    };
    const Vx5EncodingDetector detector(factoryDetectionSettings());
    for (const Row &row : rows) {
        const QByteArray data = detectorFixture(row.file);
        EXPECT_EQ(detector.sniffEncodingFromNSData(data, 0, row.file), row.expected) << row.file;
        // Whatever is detected decodes.
        EXPECT_TRUE(encodings::decode(data, row.expected).has_value()) << row.file;
    }
}

TEST(EncodingDetector, HalfWidthKatakanaAndEucKanjiShareBytes)
{
    struct Row
    {
        QString text;
        platform::StringEncoding encoding; // written in, and expected back
    };
    // ﾃﾞｰﾀ in Shift_JIS is C3 DE B0 C0, four single bytes that EUC-JP reads as two kanji. 山田太郎 in
    // EUC-JP is BB B3 C5 C4 C2 C0 CF BA, which Shift_JIS reads as eight half-width katakana.
    // Validity alone therefore cannot choose between the two.
    const Row rows[] = {
        {QStringLiteral("\uff8a\uff9f\uff7f\uff7a\uff9d\n"),
         platform::StringEncodings::ShiftJIS}, // ﾊﾟｿｺﾝ
        {QStringLiteral("\uff83\uff9e\uff70\uff80\n"), platform::StringEncodings::ShiftJIS}, // ﾃﾞｰﾀ
        {QStringLiteral("\u5c71\u7530\u592a\u90ce\n"),
         platform::StringEncodings::JapaneseEUC}, // 山田太郎
        {QStringLiteral("\u6771\u4eac\u306e\u753a\n"),
         platform::StringEncodings::JapaneseEUC}, // 東京の町
    };
    const Vx5EncodingDetector detector(factoryDetectionSettings());
    for (const Row &row : rows) {
        const QByteArray bytes = encodings::encode(row.text, row.encoding, false).bytes;
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(detector.sniffEncodingFromNSData(bytes, 0, "k.txt"), row.encoding)
            << row.text.toStdString();
    }
}

TEST(EncodingDetector, ChineseAndKoreanWhenTheirRowsAreOn)
{
    struct Row
    {
        const char *file;
        platform::CFStringEncoding cf;
    };
    using namespace platform::CFStringEncodings;
    const Row rows[] = {{"big5.txt", Big5}, {"gb2312.txt", EUC_CN}, {"euckr.txt", EUC_KR}};
    for (const Row &row : rows) {
        DetectionSettings settings = factoryDetectionSettings();
        // The row under test joins the factory list, so the Japanese rows stay on and compete for
        // the same bytes.
        settings.enabledSniffers.append(encodings::cocoaFromCF(row.cf));
        const Vx5EncodingDetector detector(settings);
        EXPECT_EQ(detector.sniffEncodingFromNSData(detectorFixture(row.file), 0, row.file),
                  encodings::cocoaFromCF(row.cf))
            << row.file;
    }
    // With every row of the table on, each language still wins its own files.
    DetectionSettings everyRow = factoryDetectionSettings();
    everyRow.enabledSniffers = Vx5EncodingManager::allAvailableSniffers();
    const Vx5EncodingDetector detector(everyRow);
    const Row all[] = {{"big5.txt", Big5},          {"gb2312.txt", EUC_CN},
                       {"euckr.txt", EUC_KR},       {"long-eucjp.txt", EUC_JP},
                       {"ascii-eucjp.txt", EUC_JP}, {"long-cp932-crlf.txt", DOSJapanese}};
    for (const Row &row : all)
        EXPECT_EQ(detector.sniffEncodingFromNSData(detectorFixture(row.file), 0, row.file),
                  encodings::cocoaFromCF(row.cf))
            << row.file << " with every row";
}

TEST(EncodingDetector, EmptyAndAsciiNeedNoQuestion)
{
    FakeQuestions questions;
    const Vx5EncodingDetector detector(factoryDetectionSettings(), &questions);
    EXPECT_EQ(detector.sniffEncodingFromNSData({}, SniffAllDialogs, "a.txt"),
              platform::StringEncodings::UTF8);
    // UTF-8 holds ASCII: where it is the default, pure ASCII is taken as UTF-8.
    EXPECT_EQ(detector.sniffEncodingFromNSData("ascii\n", SniffAllDialogs, "a.txt"),
              platform::StringEncodings::UTF8);
    // With a default other than UTF-8, pure ASCII gives ASCII and not the default itself, although
    // Shift_JIS could hold the same letters.
    DetectionSettings shiftJISDefault = factoryDetectionSettings();
    shiftJISDefault.defaultEncoding = platform::StringEncodings::ShiftJIS;
    const Vx5EncodingDetector other(shiftJISDefault, &questions);
    EXPECT_EQ(other.sniffEncodingFromNSData("ascii\n", SniffAllDialogs, "a.txt"),
              platform::StringEncodings::ASCII);
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST(EncodingDetector, AsciiPrefixDoesNotHideLaterJapanese)
{
    // The first byte above 0x7F is at offset 600001, after 600000 letters and a newline. Judging
    // only a leading sample would find plain ASCII, which with this default means UTF-8.
    const QByteArray data = QByteArray(600000, 'a') + "\n" + kDetectorShiftJISText;
    const Vx5EncodingDetector detector(factoryDetectionSettings());
    EXPECT_EQ(detector.sniffEncodingFromNSData(data, 0, "long.txt"),
              platform::StringEncodings::ShiftJIS);
}

TEST(EncodingDetector, DialogFlags)
{
    FakeQuestions questions;
    // The Core Foundation number for EUC-JP. It differs from what the bytes suggest, so a
    // JapaneseEUC result below has to come from this answer.
    questions.answer = 0x0920;
    const Vx5EncodingDetector detector(factoryDetectionSettings(), &questions);

    // One hit that is not the default: confirmed only with bit 2.
    EXPECT_EQ(detector.sniffEncodingFromNSData(kDetectorShiftJISText, 3, "s.txt"),
              platform::StringEncodings::ShiftJIS);
    EXPECT_TRUE(questions.asked.isEmpty());
    // 4 is bit 2 alone: the hit is put to the user, and the answer replaces it even though the
    // bytes are Shift_JIS.
    EXPECT_EQ(detector.sniffEncodingFromNSData(kDetectorShiftJISText, 4, "s.txt"),
              platform::StringEncodings::JapaneseEUC);
    EXPECT_EQ(questions.asked, QString("confirm:s.txt"));
    EXPECT_EQ(questions.offered, QList<quint32>{0x0420});

    // Several hits (with a default the bytes do not settle): the selection lists them in table
    // order, UTF-8 first.
    questions.asked.clear();
    // With the UTF-8 default these bytes would be settled at once, as they are strictly valid
    // UTF-8, and the selection would not be reached.
    DetectionSettings shiftJISDefault = factoryDetectionSettings();
    shiftJISDefault.defaultEncoding = platform::StringEncodings::ShiftJIS;
    const Vx5EncodingDetector asking(shiftJISDefault, &questions);
    // As UTF-8 these are two kana of three bytes each, as code page 932 the three pairs E3 81, 82
    // E3 and 81 82.
    const QByteArray both("\xE3\x81\x82\xE3\x81\x82\n");
    // Without bit 1 the first hit in table order wins, here UTF-8, even over the ShiftJIS default
    // that fits as well.
    EXPECT_EQ(asking.sniffEncodingFromNSData(both, 0, "b.txt"), platform::StringEncodings::UTF8);
    EXPECT_EQ(asking.sniffEncodingFromNSData(both, 2, "b.txt"),
              platform::StringEncodings::JapaneseEUC);
    EXPECT_EQ(questions.asked, QString("select:b.txt"));
    ASSERT_GE(questions.offered.size(), 2);
    EXPECT_EQ(questions.offered.first(), quint32(platform::StringEncodings::UTF8));

    // Nothing found: the default without bit 0, the question with it; a cancelled question
    // gives none.
    questions.answer = -1;
    // 0xE9 announces a three-byte character in UTF-8 and a two-byte one in Shift_JIS and EUC-JP,
    // but a newline follows, so none of them fits.
    const QByteArray latin1("caf\xE9\n");
    // 6 is bits 1 and 2. The default comes back although these bytes are not valid UTF-8, so a
    // result is no promise that the data decodes.
    EXPECT_EQ(detector.sniffEncodingFromNSData(latin1, 6, "l.txt"),
              platform::StringEncodings::UTF8);
    EXPECT_FALSE(detector.sniffEncodingFromNSData(latin1, 1, "l.txt").has_value());
    EXPECT_EQ(questions.asked, QString("failed:l.txt"));
}

TEST(EncodingDetector, DefaultEncodingIsNeverConfirmed)
{
    FakeQuestions questions;
    DetectionSettings settings = factoryDetectionSettings();
    settings.defaultEncoding = platform::StringEncodings::ShiftJIS;
    const Vx5EncodingDetector detector(settings, &questions);
    EXPECT_EQ(detector.sniffEncodingFromNSData(kDetectorShiftJISText, SniffAllDialogs, "s.txt"),
              platform::StringEncodings::ShiftJIS);
    EXPECT_TRUE(questions.asked.isEmpty());
    settings.defaultEncoding = platform::StringEncodings::UTF8;
    // Now the hit differs from the default, as in DialogFlags, and this setting alone keeps the
    // confirmation away.
    settings.alertNonDefaultEncoding = false;
    const Vx5EncodingDetector quiet(settings, &questions);
    EXPECT_EQ(quiet.sniffEncodingFromNSData(kDetectorShiftJISText, SniffAllDialogs, "s.txt"),
              platform::StringEncodings::ShiftJIS);
    EXPECT_TRUE(questions.asked.isEmpty());
}

// The bytes stay Shift_JIS throughout while a stronger source is added at each step: the encoding
// stored for the path beats the bytes, and the recorded encoding beats both.
TEST(EncodingDetector, StoredSourcesComeFirst)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/sjis.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDetectorShiftJISText);
    file.close();

    Vx5EncodingDetector detector(factoryDetectionSettings());
    EXPECT_EQ(detector.sniffEncodingData(path, kDetectorShiftJISText, 0),
              platform::StringEncodings::ShiftJIS);
    ASSERT_TRUE(setEncoding(platform::StringEncodings::JapaneseEUC, path, true));
    EXPECT_EQ(detector.sniffEncodingData(path, kDetectorShiftJISText, 0),
              platform::StringEncodings::JapaneseEUC);
    // The callback ignores its path and bytes, so it speaks for any file. The encoding stored for
    // the path is still in place, which shows that the callback overrules it.
    detector.setRecordedEncoding([](const QString &, const QByteArray &) {
        return std::optional(platform::StringEncodings::Unicode);
    });
    EXPECT_EQ(detector.sniffEncodingData(path, kDetectorShiftJISText, 0),
              platform::StringEncodings::Unicode);
}

// Strictly valid UTF-8 beyond ASCII is the UTF-8 default fitting: no question, whatever else fits.
TEST(EncodingDetector, StrictUtf8TakesTheUtf8DefaultWithoutAQuestion)
{
    QByteArray largeC;
    for (int line = 0; largeC.size() < 5'000'000; ++line) {
        largeC += "int value" + QByteArray::number(line) + " = 0; /* ASCII */\n";
        if (line % 9000 == 10 && line / 9000 < 11)
            largeC += "/* \xE2\x80\xA6 */\n";
    }
    QFile macroTemplate(":/newscript.js");
    ASSERT_TRUE(macroTemplate.open(QIODevice::ReadOnly));
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"large.c", largeC},
        {"newscript.js", macroTemplate.readAll()},
        {"kanji.txt", "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\n\xE5\x9B\x9B\xE4\xBA\x94\n"},
        {"kanji-bare.txt", "\xE6\xBC\xA2\xE5\xAD\x97"},
    };
    FakeQuestions questions;
    const Vx5EncodingDetector detector(factoryDetectionSettings(), &questions);
    for (const Row &row : rows) {
        EXPECT_EQ(detector.sniffEncodingFromNSData(row.bytes, SniffAllDialogs, row.name),
                  platform::StringEncodings::UTF8)
            << row.name;
        EXPECT_TRUE(questions.asked.isEmpty()) << row.name << ": " << questions.asked.toStdString();
        // Cleared so that a question asked for one row does not fail the rows after it.
        questions.asked.clear();
    }
}
