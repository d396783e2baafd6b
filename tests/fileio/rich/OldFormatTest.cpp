// The older own format and text clippings read through the reading engine, from files whose
// forks the tests write: encodings and line endings from 'VSET', styles from 'styl' (offsets
// counted in Mac Japanese bytes), pictures from 'SOUP', paragraph formats from 'Para', and the
// clipping's RTF, UTF-16 and plain text.
#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "platform/FinderInfo.h"
#include "platform/ResourceForkStore.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/xattr.h>

using samples::code;

namespace {

// Three characters of two bytes each: bytes 0-1, 2-3 and 4-5. The style test depends on this
// layout for its byte offsets.
const QByteArray nihongo("\x93\xFA\x96\x7B\x8C\xEA"); // 日本語 in Shift JIS
// The family number the tests write into 'styl' elements wherever they expect the font to come
// back as Osaka.
constexpr quint16 osakaNumber = 16384;

// The defaults are chosen to differ from most of what the forks say: with UTF-8 and LF as
// fallbacks, a result of Mac Japanese or CR can't have come from the settings. The rich font name
// is the fallback that an unlisted font number is checked against.
ReadingSettings oldFormatReadingSettings()
{
    ReadingSettings settings;
    settings.detection.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    settings.detection.defaultEncoding = platform::StringEncodings::UTF8;
    settings.openOptions.nsEncodingForPlainText = platform::StringEncodings::UTF8;
    settings.defaultLineEndings = LineEndingLF;
    settings.richFontName = QStringLiteral("Noto Sans CJK JP");
    return settings;
}

// One entry of a fork as the tests list it. A vector of these describes the whole fork, and an
// empty vector stands for a file without one.
struct ForkResource
{
    platform::FourCharCode type;
    std::int16_t id;
    QByteArray data;
};

// Each test writes a file with write(), then opens it with read() or load(), the engine's two
// entry points. They can judge the same fork differently: two styles without paragraph records are
// rich through read() but plain through load(). A new test must therefore pick the one it means.
class OldFormat : public ::testing::Test
{
protected:
    // A file with the data, type and creator, and a fork of the resources (none: no fork).
    QString write(const QString &name, const QByteArray &data,
                  const std::vector<ForkResource> &fork, const char (&type)[5] = "TEXT",
                  const char (&creator)[5] = "VLQ3")
    {
        // The data fork is written and closed first, because the Finder info and the resource fork
        // are attached to a file that must already exist. The type and creator parameters are
        // arrays of five chars, four characters and the terminating zero, so a longer code doesn't
        // compile. Writing to a name used before truncates the data and sets the type, creator and
        // fork anew, which lets the table tests use one name for all their rows.
        const QString path = QDir(m_dir.path()).canonicalPath() + "/" + name;
        QFile file(path);
        // EXPECT and not ASSERT, since the fatal form returns without a value and doesn't compile
        // in a method that returns a path. A failure here is reported, and the test runs on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        platform::FinderInfo info;
        info.setType(code(type));
        info.setCreator(code(creator));
        EXPECT_FALSE(platform::FinderInfo::write(path, info).has_value());
        platform::ResourceFile resources;
        for (const ForkResource &resource : fork)
            resources.setResource(resource.type, resource.id, resource.data);
        // Also called when the list is empty, so that a fork from an earlier write under the same
        // name doesn't survive into the next case.
        EXPECT_FALSE(platform::ResourceForkStore::write(path, resources).has_value());
        return path;
    }
    ReadResult read(const QString &path) { return engine().readFromPath(path, false, 0); }
    ReadResult load(const QString &path) { return engine().loadFromPath(path); }
    // A new engine for each call, so a test can change m_settings between two reads and have the
    // second one follow the change. The engine gets the address of m_readers, which as a fixture
    // member outlives it.
    Vx5ReadingEngine engine() { return Vx5ReadingEngine(m_settings, nullptr, &m_readers); }

    QTemporaryDir m_dir;
    ReadingSettings m_settings = oldFormatReadingSettings();
    Vx5RichTextReaders m_readers;
};

// Without the attribute this gives an invalid QColor, which equals none of the colours the tests
// compare with, so a missing run fails the check.
QColor colourAt(const ReadResult &result, qsizetype index)
{
    return result.attributedText.attributeAt(platform::ForegroundColorAttributeName, index)
        .value<QColor>();
}

// Without the attribute this gives a default QFont and not an error. Tests should compare a family
// or size that the default font is unlikely to have.
QFont oldFormatFontAt(const ReadResult &result, qsizetype index)
{
    return result.attributedText.attributeAt(platform::FontAttributeName, index).value<QFont>();
}

// A fork entry with two plain 12-point runs: red Osaka from byte 0 and blue from secondStart,
// which is a byte offset and not a character index. The default second number, 20, is expected to
// come out as Times. It returns a vector so that it can serve as a whole fork; callers that need
// other resources beside it take front().
std::vector<ForkResource> twoStyles(quint32 secondStart, quint16 secondFont = 20)
{
    return {{code("styl"), 128,
             samples::styl(
                 {{0, osakaNumber, 0, 12, Qt::red}, {secondStart, secondFont, 0, 12, Qt::blue}})}};
}

} // namespace

TEST_F(OldFormat, SettingsChooseTheEncodingAndLineEndings)
{
    struct Row
    {
        // The numbers as they are stored in 'VSET'. Neither can be judged alone: encoding code 1
        // means DOS Japanese with line ending code 3, but Mac Japanese with line ending code 1.
        int encodingCode, lineEndingCode;
        QByteArray data;
        platform::StringEncoding encoding;
        LineEnding lineEndings;
    };
    // The first two rows differ only in the line ending code and the matching bytes, and that
    // alone changes the expected encoding. The last row has line ending code 0 and still expects
    // CR, the ending its bytes contain.
    const Row rows[] = {
        {1, 3, nihongo + "\r\nA", encodings::cocoaFromCF(platform::CFStringEncodings::DOSJapanese),
         LineEndingCRLF},
        {1, 1, nihongo + "\rA", encodings::cocoaFromCF(platform::CFStringEncodings::MacJapanese),
         LineEndingCR},
        {9, 2, QByteArray("日本語\nA"), platform::StringEncodings::UTF8, LineEndingLF},
        {5, 0, nihongo + "\rA", encodings::cocoaFromCF(platform::CFStringEncodings::MacJapanese),
         LineEndingCR},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.encodingCode << "," << row.lineEndingCode);
        // The fork has 'VSET' and nothing else, so the encoding and line ending are tested apart
        // from styles and paragraphs.
        const QString path =
            write(QStringLiteral("vset.txt"), row.data,
                  {{code("VSET"), 131, samples::vset(row.encodingCode, row.lineEndingCode)}});
        const ReadResult result = read(path);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.documentTypeCode, DocumentTypeOldOwnFormat);
        EXPECT_EQ(result.format.encoding, row.encoding);
        EXPECT_EQ(result.format.lineEndings, row.lineEndings);
        // One expected text for all rows: the line ending in the file is recorded in the format,
        // while the text itself has LF. For the CRLF row this also shows that the pair becomes one
        // character.
        EXPECT_EQ(result.text, QStringLiteral("日本語\nA"));
        // Settings alone don't make a document rich; that takes styles, paragraph formats or
        // pictures.
        EXPECT_FALSE(result.format.isRichText);
    }
    // Without detection the open option's encoding wins over the fork's.
    m_settings.openOptions.sniffOrNot = false;
    // Codes 1 and 1 gave Mac Japanese in the loop above, but here the bytes are UTF-8. If the fork
    // were still followed, the three characters would come out as others. The CR still becomes LF.
    const QString path = write(QStringLiteral("utf8.txt"), QByteArray("日本語\rA"),
                               {{code("VSET"), 131, samples::vset(1, 1)}});
    const ReadResult result = read(path);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.format.encoding, platform::StringEncodings::UTF8);
    EXPECT_EQ(result.text, QStringLiteral("日本語\nA"));
}

TEST_F(OldFormat, StyleOffsetsCountMacJapaneseBytes)
{
    // Byte 3 lies inside 本 (bytes 2 and 3): the run starts at the character after it.
    const QString path = write(QStringLiteral("styled.txt"), nihongo + "abc",
                               {{code("VSET"), 131, samples::vset(1, 1)}, twoStyles(3).front()});
    // No 'Para' resource is needed here: read() takes the two styles as enough to make the text
    // rich.
    const ReadResult result = read(path);
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(result.hasAttributes);
    EXPECT_TRUE(result.format.isRichText);
    EXPECT_EQ(result.text, QStringLiteral("日本語abc"));
    EXPECT_EQ(colourAt(result, 0), QColor(Qt::red));
    // Index 1 is 本, the character that offset 3 cuts in two. It keeps the first run's colour
    // whole, and blue starts at index 2, which is byte 4.
    EXPECT_EQ(colourAt(result, 1), QColor(Qt::red));
    EXPECT_EQ(colourAt(result, 2), QColor(Qt::blue));
    // Index 5 is the last character, so the last run has to reach the end of the text; no further
    // element closes it.
    EXPECT_EQ(colourAt(result, 5), QColor(Qt::blue));
    EXPECT_EQ(oldFormatFontAt(result, 0).family(), QStringLiteral("Osaka"));
    EXPECT_EQ(oldFormatFontAt(result, 4).family(), QStringLiteral("Times"));
}

TEST_F(OldFormat, FontsFacesAndUnlistedFamilies)
{
    // The face value is a set of bits: 1 | 2 | 4 = 7 asks for bold, italic and underline at once.
    // The first element covers characters 0 to 2 and the second starts at 3, so indexes 0 and 4
    // each lie within one run.
    const QString path = write(QStringLiteral("faces.txt"), "abcdef",
                               {{code("styl"), 128,
                                 samples::styl({{0, osakaNumber, quint8(1 | 2 | 4), 24, Qt::black},
                                                {3, 999, 0, 10, Qt::black}})}});
    const ReadResult result = read(path);
    ASSERT_TRUE(result.hasAttributes);
    const QFont osaka = oldFormatFontAt(result, 0);
    EXPECT_EQ(osaka.family(), QStringLiteral("Osaka"));
    EXPECT_TRUE(osaka.bold());
    EXPECT_TRUE(osaka.italic());
    EXPECT_EQ(osaka.pointSizeF(), 24);
    // Bold and italic are part of the font, but underline is a text attribute of its own, so it
    // has to be looked up separately.
    EXPECT_EQ(result.attributedText.attributeAt(platform::UnderlineStyleAttributeName, 0).toInt(),
              int(platform::UnderlineStyleSingle));
    // A family number nobody knows takes the rich-text font at the element's size.
    const QFont unlisted = oldFormatFontAt(result, 4);
    EXPECT_EQ(unlisted.family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(unlisted.pointSizeF(), 10);
    EXPECT_FALSE(
        result.attributedText.attributeAt(platform::UnderlineStyleAttributeName, 4).isValid());
}

TEST_F(OldFormat, PicturesBecomeAttachmentsEachWithItsOwnName)
{
    // The two pictures differ in size, colour and pixel format, one direct 32-bit and one packed
    // and indexed. An attachment given the wrong record's picture would therefore show in the
    // checks below.
    const QByteArray red = samples::pictV2(30, 20, samples::directBits32(30, 20, Qt::red));
    const QByteArray blue = samples::pictV2(10, 10, samples::packBitsIndexed(10, 10, Qt::blue));
    // The data fork holds a place holder where each picture goes; a record claiming more bytes
    // than there are ends the list.
    const QByteArray soup = samples::soupRecord(2, red) + samples::soupRecord(5, blue) +
                            samples::soupRecord(6, red, "PICT", 5000);
    // In "ab cd fg" the spaces at indexes 2 and 5 are the place holders, and they match the
    // offsets in the first two records. The third record points at the f, index 6, and claims 5000
    // bytes.
    const QString path =
        write(QStringLiteral("pictures.txt"), "ab cd fg", {{code("SOUP"), 128, soup}});
    const ReadResult result = read(path);
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(result.hasAttributes);
    EXPECT_TRUE(result.format.isRichText);
    // Each place holder is replaced, not added to, so the length stays 8 and later offsets remain
    // valid. The f is still there because its record was dropped.
    EXPECT_EQ(result.text, QStringLiteral("ab\uFFFCcd\uFFFCfg"));
    const auto attachment = [&](qsizetype index) {
        return result.attributedText.attributeAt(platform::AttachmentAttributeName, index)
            .value<platform::TextAttachment>();
    };
    // The names count the pictures in order, from 1, and don't use the offsets 2 and 5.
    EXPECT_EQ(attachment(2).fileName(), QStringLiteral("image1.pict"));
    EXPECT_EQ(attachment(5).fileName(), QStringLiteral("image2.pict"));
    // The size comes from the picture's frame, 30 by 20, and the pixel read next is at its middle.
    EXPECT_EQ(attachment(2).shownSize(), QSizeF(30, 20));
    EXPECT_EQ(attachment(2).picture().pixelColor(15, 10), QColor(Qt::red));
    EXPECT_EQ(attachment(5).picture().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(attachment(6).isNull());
}

TEST_F(OldFormat, ParagraphFormats)
{
    // Each record starts with a first paragraph and the one after its last, counted from 0: {0, 1}
    // covers "one", and {1, 3} covers "two" and "three". Then come the alignment, the line
    // spacing, the first line's offset, the left indent and the right indent.
    const QString path = write(
        QStringLiteral("para.txt"), "one\rtwo\rthree",
        {{code("Para"), 128, samples::para({{0, 1, 1, 3, -10, 20, 5}, {1, 3, 255, 0, 0, 0, 0}})}});
    const ReadResult result = read(path);
    ASSERT_TRUE(result.hasAttributes);
    const auto style = [&](qsizetype index) {
        return result.attributedText.attributeAt(platform::ParagraphStyleAttributeName, index)
            .value<platform::ParagraphStyle>();
    };
    const platform::ParagraphStyle first = style(0);
    // Alignment 1 is centred, and 255, used by the second record, is right.
    EXPECT_EQ(first.alignment, platform::TextAlignment::Center);
    EXPECT_EQ(first.lineSpacing, 3);
    // The record stores the first line relative to the left indent, while the paragraph style
    // wants it from the margin: 20 + (-10) = 10.
    EXPECT_EQ(first.firstLineHeadIndent, 10);
    EXPECT_EQ(first.headIndent, 20);
    // The stored 5 changes sign, because a negative tail indent is measured inwards from the right
    // edge.
    EXPECT_EQ(first.tailIndent, -5);
    // Index 5 lies in "two" (4 to 6) and index 10 in "three" (8 to 12), so the second record is
    // checked in both paragraphs it covers.
    EXPECT_EQ(style(5).alignment, platform::TextAlignment::Right);
    EXPECT_EQ(style(10).alignment, platform::TextAlignment::Right);
}

// The rows show the rule load() follows: there must be a paragraph record, and either the styles
// or the paragraph records must number more than one. A single style with two paragraph records is
// therefore rich, and two styles without a paragraph record are not.
TEST_F(OldFormat, TheDocumentFormIsRichOnlyWithParagraphsAndSeveralStyles)
{
    struct Row
    {
        const char *what;
        std::vector<ForkResource> fork;
        int documentType;
        bool rich;
    };
    // One record for "ab" alone, against two that cover both paragraphs of the text.
    const QByteArray onePara = samples::para({{0, 1, 1, 0, 0, 0, 0}});
    const QByteArray twoParas = samples::para({{0, 1, 1, 0, 0, 0, 0}, {1, 2, 2, 0, 0, 0, 0}});
    const QByteArray oneStyle = samples::styl({{0, osakaNumber, 0, 12, Qt::red}});
    const Row rows[] = {
        {"one style, one paragraph record",
         {{code("styl"), 128, oneStyle}, {code("Para"), 128, onePara}},
         DocumentTypePlainText,
         false},
        {"two styles, no paragraph records", twoStyles(2), DocumentTypePlainText, false},
        {"two styles and a paragraph record",
         {twoStyles(2).front(), {code("Para"), 128, onePara}},
         DocumentTypeOldOwnFormat,
         true},
        {"one style, two paragraph records",
         {{code("styl"), 128, oneStyle}, {code("Para"), 128, twoParas}},
         DocumentTypeOldOwnFormat,
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = write(QStringLiteral("doc.txt"), "ab\rcd", row.fork);
        const ReadResult result = load(path);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.documentTypeCode, row.documentType);
        EXPECT_EQ(result.format.isRichText, row.rich);
        // The plain rows must also come back without attributes, so the styles in their forks are
        // dropped and not merely left unmentioned in the format.
        EXPECT_EQ(result.hasAttributes, row.rich);
        EXPECT_EQ(result.text, QStringLiteral("ab\ncd"));
        // Expected in each row, the plain ones included: being marked as converted doesn't depend
        // on being rich.
        EXPECT_TRUE(result.convertedDocument);
        EXPECT_EQ(result.format.lineEndings, LineEndingCR);
    }
    // Reading it as plain text is the user's choice: the code stays.
    m_settings.openOptions.loadVx4AsPlainText = true;
    // The third row's fork was rich in the loop above, so only the option can have made the
    // difference. Unlike the rows that are plain by their content, this one keeps the old format's
    // type code.
    const ReadResult plain = load(write(QStringLiteral("doc.txt"), "ab\rcd", rows[2].fork));
    EXPECT_EQ(plain.documentTypeCode, DocumentTypeOldOwnFormat);
    EXPECT_FALSE(plain.format.isRichText);
}

TEST_F(OldFormat, AForkThatCannotBeOpenedGivesThePlainText)
{
    const QString noFork = write(QStringLiteral("nofork.txt"), "plain\rtext", {});
    // A map that points past the fork's end is refused as a whole.
    const QString broken = write(QStringLiteral("broken.txt"), "plain\rtext", {});
    // The four big-endian numbers in the header are the data offset, map offset, data length and
    // map length. Here they are 256, 4096, 16 and 256: the data ends at 272, inside the 300 bytes,
    // but the map would start at 4096, far past them.
    QByteArray fork(300, '\0');
    fork.replace(0, 16, QByteArray::fromHex("00000100 00001000 00000010 00000100"));
    // Set directly as an extended attribute, because the store takes a ResourceFile and not raw
    // bytes. Some file systems don't take attributes in the user namespace, and there the case
    // can't be built.
    if (setxattr(QFile::encodeName(broken).constData(), "user.com.apple.ResourceFork",
                 fork.constData(), size_t(fork.size()), 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    // Checks the premise first: if the store accepted these bytes, the loop below would be testing
    // something else.
    ASSERT_FALSE(platform::ResourceForkStore::read(broken).has_value());
    for (const QString &path : {noFork, broken}) {
        SCOPED_TRACE(path.toStdString());
        // Both entry points must fall back to the data fork in the same way, and neither may fail.
        for (const ReadResult &result : {read(path), load(path)}) {
            ASSERT_TRUE(result.ok);
            EXPECT_EQ(result.text, QStringLiteral("plain\ntext"));
            EXPECT_FALSE(result.format.isRichText);
            // With no usable fork, the code can only come from the file's type and creator.
            EXPECT_EQ(result.documentTypeCode, DocumentTypeOldOwnFormat);
        }
    }
}

TEST_F(OldFormat, StyledTextWithoutTheOldCreatorIsSimpleText)
{
    // The same two styles without paragraph records are plain when the old creator is set. With
    // creator 'ttxt' they are enough to make the document rich.
    const ReadResult styled =
        load(write(QStringLiteral("s.txt"), "ab\rcd", twoStyles(2), "TEXT", "ttxt"));
    EXPECT_EQ(styled.documentTypeCode, DocumentTypeSimpleText);
    EXPECT_TRUE(styled.format.isRichText);
    EXPECT_EQ(styled.text, QStringLiteral("ab\ncd"));
    // The second run starts at byte 2, the CR, so index 3, the c, is blue.
    EXPECT_EQ(colourAt(styled, 3), QColor(Qt::blue));
    // Without styles the same type and creator give the plain text code, so the creator alone
    // doesn't make a file SimpleText.
    const ReadResult plain = load(write(QStringLiteral("p.txt"), "ab\rcd", {}, "TEXT", "ttxt"));
    EXPECT_EQ(plain.documentTypeCode, DocumentTypePlainText);
}

TEST_F(OldFormat, ClippingsPreferRtfThenUtf16ThenText)
{
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\f0 From RTF\\par}");
    // The length is given because the bytes contain zeros: without it this array would stop after
    // four bytes and the little-endian one after five. Neither has a byte order mark, so the order
    // has to be worked out from the content.
    const QByteArray utf16be = QByteArray("\x65\xE5\x67\x2C\x00\x0A\x00\x41", 8); // 日本 LF A
    const QByteArray utf16le = QByteArray("\xE5\x65\x2C\x67\x0A\x00\x41\x00", 8);
    struct Row
    {
        const char *what;
        std::vector<ForkResource> fork;
        QString text;
        bool rich;
    };
    // In the first row 'TEXT' is listed before 'RTF ', so RTF can't win just by coming first. The
    // type has four characters, the last one a space.
    const Row rows[] = {
        {"RTF beside TEXT",
         {{code("TEXT"), 256, "From TEXT"}, {code("RTF "), 256, rtf}},
         QStringLiteral("From RTF"),
         true},
        {"UTF-16, big-endian", {{code("utxt"), 256, utf16be}}, QStringLiteral("日本\nA"), false},
        {"UTF-16, little-endian", {{code("utxt"), 256, utf16le}}, QStringLiteral("日本\nA"), false},
        {"TEXT alone", {{code("TEXT"), 256, "From TEXT\r"}}, QStringLiteral("From TEXT\n"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The data fork is empty, so the text can only have come from the resources.
        const QString path =
            write(QStringLiteral("clip.textClipping"), {}, row.fork, "clpt", "MACS");
        for (const ReadResult &result : {read(path), load(path)}) {
            ASSERT_TRUE(result.ok) << result.error.message.toStdString();
            EXPECT_EQ(result.documentTypeCode, DocumentTypeTextClipping);
            // Only the start is compared, because the RTF ends with a paragraph mark that may
            // leave a line break after the words.
            EXPECT_TRUE(result.text.startsWith(row.text)) << result.text.toStdString();
            EXPECT_EQ(result.format.isRichText, row.rich);
        }
    }
    EXPECT_EQ(load(write(QStringLiteral("u.textClipping"), {}, {rows[1].fork}, "clpt", "MACS"))
                  .format.encoding,
              platform::StringEncodings::Unicode);
}

// An empty data fork is not taken as an empty document here: a clipping without a text resource
// fails. The two forks are none at all and one that opens but contains only an icon.
TEST_F(OldFormat, ClippingsWithoutTextOrForkFailWithAReason)
{
    for (const std::vector<ForkResource> &fork :
         {std::vector<ForkResource>{}, std::vector<ForkResource>{{code("ICON"), 1, "icon"}}}) {
        const QString path = write(QStringLiteral("empty.textClipping"), {}, fork, "clpt", "MACS");
        const ReadResult result = load(path);
        EXPECT_FALSE(result.ok);
        // A failure has to be distinguishable from the user cancelling, and it must bring a
        // message to show.
        EXPECT_FALSE(result.cancelled);
        EXPECT_FALSE(result.error.message.isEmpty());
    }
}
