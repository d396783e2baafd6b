// The byte tables of the Japanese (and other stateless multi-byte) codecs decode exactly as the
// ICU converter they are built from: the same text for every sequence of one, two and (EUC-JP)
// three bytes, the same first bad byte, in the middle of text as at its start.
#include "platform/Encodings.h"
#include "platform/IcuCodec.h"
#include "platform/Iso2022JpCodec.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// One encoding to compare. The label exists because gtest allows letters, digits and underscores
// in test names, while the ICU names contain hyphens.
struct Converter
{
    const char *name;
    const char *label;
    std::vector<int> leadsOfThree; // first bytes of its three-byte sequences
};

// Takes ints so that values above 0x7F can be written in braces without a narrowing error; the
// cast to char keeps the low eight bits.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

std::string hex(QByteArrayView bytes)
{
    return bytes.toByteArray().toHex(' ').toStdString();
}

// Holds two codecs for the same ICU converter name that differ in the decoding way alone, so a
// difference in their results comes from the tables. The encodings are given at the end as
// parameters.
class ByteTableDecoding : public testing::TestWithParam<Converter>
{
protected:
    ByteTableDecoding()
        : m_tables(GetParam().name, IcuCodec::Decoding::ByteTables),
          m_converter(GetParam().name, IcuCodec::Decoding::Converter)
    {
    }

    // Both decodings of `bytes`, alone and (unless alone) after a line of text; false (with a
    // message) when they differ.
    testing::AssertionResult decodeAlike(const QByteArray &bytes, bool alone = false) const
    {
        // The prefix is 12 bytes long, so a bad byte at offset 0 of the sequence must be reported
        // at 12 here. This catches an offset counted from the wrong start, and a fast path for
        // ASCII that hands over at the wrong place.
        const QByteArray after = QByteArray("text before\n") + bytes;
        for (const QByteArray &input : alone ? QList<QByteArray>{bytes} : QList{bytes, after}) {
            const DecodeResult fast = m_tables.decode(input);
            const DecodeResult reference = m_converter.decode(input);
            // The text is compared for failed decodings too, so both codecs must leave the same
            // text behind when they stop at a bad byte.
            if (fast.ok != reference.ok || fast.errorOffset != reference.errorOffset ||
                fast.text != reference.text)
                return testing::AssertionFailure()
                       << hex(input) << ": tables ok " << fast.ok << " at " << fast.errorOffset
                       << ", converter ok " << reference.ok << " at " << reference.errorOffset;
        }
        return testing::AssertionSuccess();
    }

    IcuCodec m_tables;
    IcuCodec m_converter;
};

// Covers 256 single bytes and 65536 pairs, each alone and after the line of text. Pairs include a
// lead byte with a wrong second byte and two separate one-byte characters.
TEST_P(ByteTableDecoding, EverySequenceOfOneAndTwoBytes)
{
    for (int first = 0; first < 256; ++first) {
        ASSERT_TRUE(decodeAlike(QByteArray(1, char(first))));
        for (int second = 0; second < 256; ++second)
            ASSERT_TRUE(decodeAlike(bytesOf({first, second})));
    }
}

// An encoding without leads of three has nothing to loop over and passes at once. Each lead costs
// 65536 sequences, so they are decoded alone, without the second run after a line of text.
TEST_P(ByteTableDecoding, EverySequenceOfThreeBytesAfterEachLeadOfThree)
{
    for (int first : GetParam().leadsOfThree) {
        for (int second = 0; second < 256; ++second) {
            for (int third = 0; third < 256; ++third)
                ASSERT_TRUE(decodeAlike(bytesOf({first, second, third}), true));
        }
    }
}

TEST_P(ByteTableDecoding, RandomTextWithBadBytesStopsWhereTheConverterStops)
{
    // The fixed seed makes the same byte strings in each run, so a failure can be repeated.
    QRandomGenerator random(28);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        // The upper bound is exclusive: lengths run from 1 to 63.
        const int length = int(random.bounded(1, 64));
        for (int i = 0; i < length; ++i) {
            // Mostly bytes of multi-byte characters, some ASCII and control bytes.
            const quint32 pick = random.bounded(10);
            // Picks 0 to 6 of 10 give a byte from 0x80 to 0xFF, the other three one from 0x00 to
            // 0x7F. Lead bytes thus often meet a wrong or missing second byte, which is where the
            // two decoders could stop differently.
            bytes.append(char(pick < 7 ? random.bounded(0x80, 0x100) : random.bounded(0, 0x80)));
        }
        ASSERT_TRUE(decodeAlike(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ByteTableDecoding,
                         testing::Values(Converter{"ibm-943_P15A-2003", "cp932", {}},
                                         Converter{"euc-jp-2007", "EUC_JP", {0x8E, 0x8F}},
                                         Converter{"ibm-970", "EUC_KR", {}},
                                         Converter{"windows-1252", "windows_1252", {}}),
                         [](const testing::TestParamInfo<Converter> &info) {
                             // The ICU name would be refused as a test name because of its
                             // hyphens.
                             return std::string(info.param.label);
                         });

// ISO-2022-JP through its tables against the converter alone: random runs of designations
// (usual and unusual), two-byte pairs, ASCII, line ends, control and high bytes.
TEST(Iso2022JpTables, DecodeAsTheConverterDoes)
{
    const Iso2022JpCodec codec;
    const IcuCodec converter("ISO_2022,locale=ja,version=0");
    // The sixteen pieces match the picks 0 to 15 below. Besides whole designations they hold a
    // bare escape, the two shift control bytes, line ends and bytes with the high bit set, so the
    // error paths are reached as well.
    const QByteArray pieces[] = {"\x1B(B", "\x1B(J",   "\x1B$@", "\x1B$B", "\x1B(I", "\x1B$(D",
                                 "\x1B$A", "\x1B",     "\n",     "\r\n",   "\x0E",   "\x0F",
                                 "\x80",   "\xA4\xA2", " ",      "\\~"};
    QRandomGenerator random(2022);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int length = int(random.bounded(1, 12));
        for (int i = 0; i < length; ++i) {
            // Picks 16 to 23, a third of them, append two bytes from 0x21 to 0x7E. What those mean
            // depends on the designation in force: one two-byte character after ESC $ B, two ASCII
            // characters after ESC ( B.
            const quint32 pick = random.bounded(24);
            if (pick < 16)
                bytes.append(pieces[pick]);
            else
                bytes.append(char(random.bounded(0x21, 0x7F)))
                    .append(char(random.bounded(0x21, 0x7F)));
        }
        const DecodeResult fast = codec.decode(bytes);
        const DecodeResult reference = converter.decode(bytes);
        ASSERT_EQ(fast.ok, reference.ok) << hex(bytes);
        ASSERT_EQ(fast.errorOffset, reference.errorOffset) << hex(bytes);
        // Compared inside ASSERT_TRUE, so a failure prints the input bytes and not the two texts.
        ASSERT_TRUE(fast.text == reference.text) << hex(bytes);
    }
    // Every pair of both two-byte designations.
    for (const char *designation : {"\x1B$@", "\x1B$B"}) {
        for (int row = 0x21; row < 0x7F; ++row) {
            for (int cell = 0x21; cell < 0x7F; ++cell) {
                // The pair is followed by a return to ASCII and an "x", so the comparison also
                // shows whether the decoder is still in step after the pair. Unassigned pairs are
                // included: there both decoders must fail alike.
                const QByteArray bytes =
                    QByteArray(designation) + char(row) + char(cell) + "\x1B(Bx";
                const DecodeResult fast = codec.decode(bytes);
                const DecodeResult reference = converter.decode(bytes);
                ASSERT_EQ(fast.ok, reference.ok) << hex(bytes);
                ASSERT_TRUE(fast.text == reference.text) << hex(bytes);
            }
        }
    }
}

// Prose made by iconv from UTF-8 at test time reads back as the prose, and saves back to
// iconv's bytes.
struct IconvRow
{
    // The name iconv knows the encoding by; it also becomes the test name, once its hyphens are
    // replaced.
    const char *iconvName;
    StringEncoding encoding;
};

class IconvProse : public testing::TestWithParam<IconvRow>
{
};

TEST_P(IconvProse, ReadsAsTheProseAndSavesBackByteForByte)
{
    // Each character here is a single UTF-16 unit, so picking units at random below cannot split a
    // surrogate pair. Half-width kana are left out, since ISO-2022-JP cannot hold them.
    const QString characters = QString::fromUtf16(
        u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。「東京」の春、"
        u"カタカナとひらがな、漢字を含む行ですABC 123 (x) ・ー");
    QRandomGenerator random(7);
    QString prose;
    // About one character in forty is a line end, so the ISO-2022-JP bytes switch often between
    // ASCII and two-byte text.
    while (prose.size() < 300000)
        prose.append(random.bounded(40) == 0 ? QChar(u'\n')
                                             : characters.at(random.bounded(characters.size())));
    prose.append(u'\n');
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                 QString::fromLatin1(GetParam().iconvName)});
    // The test runs the iconv program found on the PATH and fails, rather than being skipped,
    // where there is none.
    ASSERT_TRUE(iconv.waitForStarted()) << "iconv is needed";
    iconv.write(prose.toUtf8());
    // Closing the channel tells iconv that its input has ended. Without it iconv would go on
    // reading and waitForFinished would run into its timeout.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QByteArray bytes = iconv.readAllStandardOutput();
    ASSERT_EQ(iconv.exitCode(), 0);

    const DecodeResult decoded = Encodings::decode(bytes, GetParam().encoding);
    ASSERT_TRUE(decoded.ok) << "bad byte at " << decoded.errorOffset;
    // A plain comparison keeps a failure from printing 300000 characters.
    EXPECT_TRUE(decoded.text == prose);
    const EncodeResult encoded = Encodings::encode(decoded.text, GetParam().encoding);
    ASSERT_TRUE(encoded.ok);
    EXPECT_TRUE(encoded.bytes == bytes);
}

INSTANTIATE_TEST_SUITE_P(Encodings, IconvProse,
                         testing::Values(IconvRow{"CP932", StringEncodings::ShiftJIS},
                                         IconvRow{"EUC-JP", StringEncodings::JapaneseEUC},
                                         IconvRow{"ISO-2022-JP", StringEncodings::ISO2022JP}),
                         [](const testing::TestParamInfo<IconvRow> &info) {
                             std::string name = info.param.iconvName;
                             for (char &c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can have. "EUC-JP" becomes "EUC_JP".
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
