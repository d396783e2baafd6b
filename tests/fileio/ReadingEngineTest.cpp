#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5EncodingQuestions.h"
#include "fileio/Vx5FormatReaders.h"
#include "fileio/Vx5ReadingEngine.h"
#include "support/EncodingNumbersInTests.h"
#include "support/OtherPrograms.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

// UTF-8 is the fallback both for detection and for plain text, and line feeds are the default line
// ending. Tests that need something else change their own copy before building the engine.
ReadingSettings factorySettings()
{
    ReadingSettings settings;
    settings.detection.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    settings.detection.defaultEncoding = platform::StringEncodings::UTF8;
    settings.openOptions.nsEncodingForPlainText = platform::StringEncodings::UTF8;
    settings.defaultLineEndings = LineEndingLF;
    return settings;
}

// Answers -1, which cancels, to whichever question comes. The comma operator counts the question
// first, so asked holds the total over the three kinds.
class CancellingQuestions : public Vx5EncodingQuestions
{
public:
    int asked = 0;
    qint64 showFailedToSniff(const QString &, const QByteArray &) override { return ++asked, -1; }
    qint64 showSniffConfirm(const QString &, platform::CFStringEncoding,
                            const QByteArray &) override
    {
        return ++asked, -1;
    }
    qint64 showSniffSelect(const QString &, const QList<platform::StringEncoding> &,
                           const QByteArray &) override
    {
        return ++asked, -1;
    }
};

class ReadingEngineTest : public ::testing::Test
{
protected:
    // The file is closed when it goes out of scope, so the bytes are on disk before the path is
    // used. Opening for writing truncates, so a test can reuse one name for different contents.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_dir.path()).canonicalPath() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray fixture(const QString &name)
    {
        QFile file(vxtest::dataPath("fileio/" + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir m_dir;
};

const QByteArray rtfBytes("{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Times;}} Hello\\par }");
const QByteArray htmlBytes("<!DOCTYPE html>\n<html><body>\xE6\x97\xA5</body></html>\n");

} // namespace

TEST_F(ReadingEngineTest, PlainTextFixturesBothForms)
{
    struct Row
    {
        const char *file;
        platform::StringEncoding encoding;
        LineEnding lineEndings;
    };
    // Detection has to tell near relatives apart: the CRLF file counts as ShiftJIS, the CR file as
    // MacJapanese. UTF-16 with a little-endian mark is reported as Unicode, big-endian without a
    // mark as UTF16BigEndian.
    const Row rows[] = {
        {"long-cp932-crlf.txt", platform::StringEncodings::ShiftJIS, LineEndingCRLF},
        {"long-sjis-cr.txt", platform::StringEncodings::MacJapanese, LineEndingCR},
        {"long-eucjp.txt", platform::StringEncodings::JapaneseEUC, LineEndingLF},
        {"long-iso2022jp.txt", platform::StringEncodings::ISO2022JP, LineEndingLF},
        {"long-utf16le-bom.txt", platform::StringEncodings::Unicode, LineEndingLF},
        {"long-utf16be-nobom.txt", platform::StringEncodings::UTF16BigEndian, LineEndingLF},
    };
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    const QString expected = QString::fromUtf8(fixture("long-utf8.txt"));
    for (const Row &row : rows) {
        // The extension becomes .data because a .txt name would settle the type in the windowless
        // form without a look at the bytes.
        const QString path = write(QString(row.file).replace(".txt", ".data"), fixture(row.file));
        for (const ReadResult &result :
             {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
            ASSERT_TRUE(result.ok) << row.file;
            EXPECT_EQ(result.format.encoding, row.encoding) << row.file;
            EXPECT_EQ(result.format.lineEndings, row.lineEndings) << row.file;
            // The fixtures hold the same text in different encodings, so the UTF-8 one serves as
            // the expected result, with line breaks already turned into line feeds.
            EXPECT_EQ(result.text, expected) << row.file;
            EXPECT_FALSE(result.format.isRichText);
            EXPECT_EQ(result.documentTypeCode, DocumentTypePlainText);
            // The digest is taken over the file's raw bytes, not over the decoded text.
            EXPECT_EQ(result.md5Digest.value(), digestMD5For(fixture(row.file)));
        }
    }
}

// What the writer does with a read result: the reverse fix-ups, the file's line endings, its
// byte-order mark, then the encoding.
QByteArray writtenBack(const ReadResult &read, const JapaneseFixUpSwitches &fixUps)
{
    QString text = read.text;
    // The fix-ups work on characters, so they have to run before the text is encoded.
    replaceBackSlashToYen(text, read.format.encodingNumber(), fixUps);
    replaceTildeToOverline(text, read.format.encodingNumber(), fixUps);
    if (read.format.lineEndings == LineEndingCRLF)
        text.replace("\n", "\r\n");
    else if (read.format.lineEndings == LineEndingCR)
        text.replace("\n", "\r");
    // Nothing is added for platform Unicode, so for long-utf16le-bom.txt the two mark bytes have
    // to come from encode(). Adding them here as well would double them.
    QByteArray mark;
    if (read.format.byteOrderMark && read.format.encoding == platform::StringEncodings::UTF8)
        mark = "\xEF\xBB\xBF";
    else if (read.format.byteOrderMark &&
             read.format.encoding == platform::StringEncodings::UTF16BigEndian)
        mark = "\xFE\xFF";
    return mark + encodings::encode(text, read.format.encodingNumber(), false).bytes;
}

TEST_F(ReadingEngineTest, JapaneseFilesWriteBackByteForByte)
{
    const char *files[] = {
        "long-cp932-crlf.txt",    "long-cp932-lf.txt",    "long-sjis-cr.txt",
        "long-eucjp.txt",         "long-iso2022jp.txt",   "long-utf8.txt",
        "long-utf8-bom.txt",      "long-utf16le-bom.txt", "long-utf16le-nobom.txt",
        "long-utf16be-nobom.txt", "short-cp932.txt",      "ascii-eucjp.txt"};
    ReadingSettings settings = factorySettings();
    // The switches are on so that the round trip also proves that reading fix-ups and their
    // reverses cancel out.
    settings.fixUps = {true, true, true};
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    // 81 60 decodes to U+FF5E, is turned into U+301C on reading and has to be encoded as 81 60
    // again. 5C and 7E must come back as single bytes, which is why the reverse fix-ups leave them
    // alone for this encoding.
    QByteArray wavy = fixture("long-cp932-lf.txt") + "\x81\x60\x5C\x7E\n"; // 〜 \ ~
    const QString wavyPath = write("wavy.txt", wavy);
    for (const QString &path : QStringList{wavyPath}) {
        const ReadResult read = engine.readFromPath(path, false, 0);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(writtenBack(read, settings.fixUps), wavy);
    }
    for (const char *file : files) {
        const QByteArray bytes = fixture(file);
        const ReadResult read =
            engine.readFromPath(write(QString(file) + ".data", bytes), false, 0);
        ASSERT_TRUE(read.ok) << file;
        EXPECT_EQ(writtenBack(read, settings.fixUps), bytes) << file;
    }
    // The same contents with a mark in front: the encoding stays big-endian, and the mark is
    // remembered in byteOrderMark instead of showing up in the text.
    const QByteArray bigEndianWithMark = "\xFE\xFF" + fixture("long-utf16be-nobom.txt");
    const ReadResult read = engine.loadFromPath(write("be-bom.txt", bigEndianWithMark));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.format.encoding, platform::StringEncodings::UTF16BigEndian);
    EXPECT_EQ(writtenBack(read, settings.fixUps), bigEndianWithMark);
}

TEST_F(ReadingEngineTest, ByteOrderMarkIsNotPartOfTheText)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    const ReadResult result = engine.loadFromPath(write("bom.txt", "\xEF\xBB\xBFok\n"));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, QString("ok\n"));
    EXPECT_TRUE(result.format.byteOrderMark);
    EXPECT_EQ(result.format.encoding, platform::StringEncodings::UTF8);
}

TEST_F(ReadingEngineTest, EmptyFileTakesTheDefaults)
{
    ReadingSettings settings = factorySettings();
    // CRLF differs from the line feed in factorySettings(), so the result below can only come from
    // this setting and not from a fixed default.
    settings.defaultLineEndings = LineEndingCRLF;
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    for (const ReadResult &result : {engine.readFromPath(write("empty.txt", ""), false, 0),
                                     engine.loadFromPath(write("empty2", ""))}) {
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_EQ(result.format.encoding, platform::StringEncodings::UTF8);
        EXPECT_EQ(result.format.lineEndings, LineEndingCRLF);
    }
}

// Large files have their digest worked out beside the decoding; it is the same digest, and the
// per-file record is still compared with it.
TEST_F(ReadingEngineTest, RecordedEncodingNeedsTheFileDigest)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    // The same five bytes once, and repeated to 5 MiB, so that both ways of working out the digest
    // are used.
    const QByteArray sizes[] = {QByteArray("\x82\xa0\x82\xa2\n"),
                                QByteArray("\x82\xa0\x82\xa2\n").repeated(1024 * 1024)};
    for (const QByteArray &bytes : sizes) {
        for (const bool recordMatches : {true, false}) {
            const QString path = write("recorded.txt", bytes);
            OtherAttributeRecord record;
            // The bytes are Japanese text in Shift_JIS, and the record names Windows 1252 on
            // purpose. Getting that encoding back shows that the record was used; getting another
            // shows that it was ignored.
            record.encoding = platform::numberOf(platform::StringEncodings::WindowsCP1252);
            // The digest of bytes + "x" stands for a file that was changed after its record was
            // saved; such a record must not be applied.
            record.md5Digest = digestMD5For(recordMatches ? bytes : bytes + "x");
            // The save answers with an error, so a false value means success.
            ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, record));
            const ReadResult result = engine.loadFromPath(path);
            ASSERT_TRUE(result.ok);
            EXPECT_EQ(result.md5Digest.value(), digestMD5For(bytes));
            EXPECT_EQ(result.format.encoding == platform::StringEncodings::WindowsCP1252,
                      recordMatches)
                << bytes.size();
            if (recordMatches) {
                // Windows 1252 has one character for each byte, so five bytes give five
                // characters. Read as Shift_JIS, the same line would have three.
                EXPECT_EQ(result.text.size(), bytes.size());
            }
        }
    }
}

TEST_F(ReadingEngineTest, LargeFileReadsAsItsBytes)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    // A line has 16 bytes, so the file comes to 6.4 MB. In the text it has 13 characters, as the
    // three-byte kanji becomes one and CRLF becomes a line feed.
    const QByteArray line("plain line \xE6\x97\xA5\r\n");
    const QString path = write("large.txt", line.repeated(400 * 1000));
    for (const ReadResult &result :
         {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, QString::fromUtf8("plain line \xE6\x97\xA5\n").repeated(400 * 1000));
        EXPECT_EQ(result.md5Digest.value(), digestMD5For(line.repeated(400 * 1000)));
        EXPECT_EQ(result.format.lineEndings, LineEndingCRLF);
    }
}

// The detection decodes a UTF-8 file in pieces (and a large one in parts on several threads)
// and the opening keeps that text: a character across a piece's end is whole, and a bad byte
// in a later piece still rules UTF-8 out.
TEST_F(ReadingEngineTest, UTF8IsJudgedAndDecodedAcrossPieces)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    // The rows place their characters by this length. It has to match the piece length used by the
    // detection, or they no longer fall on a cut.
    const qsizetype piece = 256 * 1024;
    const QByteArray kanji("\xE6\x97\xA5"), face("\xF0\x9F\x98\x80");
    // With piece - 1 letters in front, the first byte of the kanji ends one piece and the other
    // two begin the next; with piece - 2, the four-byte character is split in half. The marked row
    // counts the three mark bytes as well: 3 + piece - 4 is piece - 1 again.
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool utf8;
    } rows[] = {
        {"kanji across the end", QByteArray(piece - 1, 'a') + kanji + "b\n", true},
        {"four bytes across the end", QByteArray(piece - 2, 'a') + face + "b\n", true},
        {"mark, then kanji across the end", "\xEF\xBB\xBF" + QByteArray(piece - 4, 'a') + kanji,
         true},
        {"a Latin-1 byte in a later piece", kanji + QByteArray(piece + 10, 'a') + "\xE9\n", false},
        {"cut short at the end", kanji + QByteArray(piece, 'a') + "\xE6\x97", false},
        // Large text goes in parts on several threads, each cut in the middle of a character.
        {"kanji throughout, in parts", kanji.repeated(3 * 1024 * 1024) + "\n", true},
        {"a bad byte in the last part", kanji.repeated(3 * 1024 * 1024) + "\xE9\n", false},
    };
    for (const Row &row : rows) {
        const ReadResult result = engine.loadFromPath(write("pieces.txt", row.bytes));
        if (!row.utf8) {
            // Never UTF-8 with replaced bytes: another encoding, or a failure that says so.
            EXPECT_FALSE(result.ok && result.format.encoding == platform::StringEncodings::UTF8)
                << row.name;
            // The text must be free of replacement characters whatever the outcome, so a wrong
            // guess cannot hide damaged bytes.
            EXPECT_FALSE(result.text.contains(QChar::ReplacementCharacter)) << row.name;
            continue;
        }
        ASSERT_TRUE(result.ok) << row.name;
        EXPECT_EQ(result.format.encoding, platform::StringEncodings::UTF8) << row.name;
        const bool marked = row.bytes.startsWith("\xEF\xBB\xBF");
        // The mark is cut off before decoding, since the engine reports it apart from the text.
        EXPECT_EQ(result.text, QString::fromUtf8(marked ? row.bytes.mid(3) : row.bytes))
            << row.name;
        EXPECT_EQ(result.format.byteOrderMark, marked) << row.name;
    }
}

// Japanese prose of some megabytes as iconv writes it: UTF-8 opens to the text through the
// decoding threads, and the same text in Shift_JIS is not taken for UTF-8.
TEST_F(ReadingEngineTest, LargeJapaneseFromIconvOpensToItsText)
{
    QString text;
    // The running number makes the lines differ, so parts joined in the wrong order would show up
    // in the comparison. The size counts UTF-16 units; most of them take three bytes in UTF-8,
    // which brings the file to some megabytes.
    for (int line = 0; text.size() < 1200 * 1000; ++line)
        text += QString::number(line) +
                QString::fromUtf8(
                    " 吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\n");
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    for (const char *encoding : {"UTF-8", "SHIFT_JIS"}) {
        // iconv encodes the text independently of the program's own tables, so a mistake shared by
        // its encoder and decoder cannot pass unseen.
        const QByteArray bytes = otherprograms::convertedWithIconv(text, encoding);
        ASSERT_FALSE(bytes.isEmpty()) << "iconv is part of the setup";
        const ReadResult result = engine.loadFromPath(write("prose.txt", bytes));
        ASSERT_TRUE(result.ok) << encoding;
        // For Shift_JIS the test asks just that UTF-8 is not chosen; the comparison of the text
        // then shows that the encoding picked was a fitting one.
        EXPECT_EQ(result.format.encoding == platform::StringEncodings::UTF8,
                  qstrcmp(encoding, "UTF-8") == 0)
            << encoding;
        EXPECT_EQ(result.text, text) << encoding;
    }
}

// A file of the proc file system cannot be mapped: it is read instead.
TEST_F(ReadingEngineTest, UnmappableFileIsRead)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    const QString path = QStringLiteral("/proc/self/status");
    for (const ReadResult &result :
         {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.text.startsWith(QStringLiteral("Name:")));
        // The contents may change from one read to the next, so the digest is checked for its 32
        // hex digits and not for a value.
        EXPECT_EQ(result.md5Digest.value().size(), 32);
    }
}

TEST_F(ReadingEngineTest, HtmlIsSourceTextUnlessAskedForRich)
{
    const QString path = write("page.html", htmlBytes);
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    for (const ReadResult &result :
         {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
        ASSERT_TRUE(result.ok);
        // The type says HTML source while the format is not rich: the tags themselves are the text
        // to edit.
        EXPECT_EQ(result.documentTypeCode, DocumentTypeHTMLSource);
        EXPECT_FALSE(result.format.isRichText);
        EXPECT_EQ(result.text, QString::fromUtf8(htmlBytes));
    }
    // HTML found by its contents, not its name.
    const ReadResult byContents = engine.loadFromPath(write("page", htmlBytes));
    EXPECT_EQ(byContents.documentTypeCode, DocumentTypeHTMLSource);
    // The extension is matched without regard to case. With true as the second argument an .html
    // name gives no type.
    EXPECT_EQ(documentTypeFromFileName("x.HTM", false), DocumentFormat::HTML);
    EXPECT_TRUE(documentTypeFromFileName("x.html", true).isEmpty());
    EXPECT_EQ(documentTypeFromFileName("x.log", false), DocumentFormat::PlainText);
}

TEST_F(ReadingEngineTest, RichFormatsFallBackToPlainText)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    // No rich reader yet: an RTF file is read as its plain text.
    const ReadResult rtf = engine.loadFromPath(write("doc.rtf", rtfBytes));
    ASSERT_TRUE(rtf.ok);
    // Without a reader the document is shown as its RTF code, and its type says plain text, not
    // RTF.
    EXPECT_EQ(rtf.documentTypeCode, DocumentTypePlainText);
    EXPECT_EQ(rtf.text, QString::fromLatin1(rtfBytes));

    // A .txt name decides the windowless reader without looking at the bytes.
    EXPECT_EQ(engine.readFromPath(write("rtf.txt", rtfBytes), false, 0).documentTypeCode,
              DocumentTypePlainText);

    // RTF source on request keeps the RTF code in the windowless form.
    ReadingSettings settings = factorySettings();
    settings.openOptions.ignoreRichTextCommand = true;
    const Vx5ReadingEngine ignoring(settings, nullptr, nullptr);
    const ReadResult source = ignoring.readFromPath(write("other.data", rtfBytes), false, 0);
    // The type still records RTF although the text is the bare code, so type and isRichText have
    // to be looked at separately.
    EXPECT_EQ(source.documentTypeCode, DocumentTypeRTF);
    EXPECT_FALSE(source.format.isRichText);
    // loadFromPath() gives the same bytes two types: plain text under an .rtf name, RTF when the
    // name says nothing and the contents decide.
    EXPECT_EQ(ignoring.loadFromPath(write("src.rtf", rtfBytes)).documentTypeCode,
              DocumentTypePlainText);
    EXPECT_EQ(ignoring.loadFromPath(write("src.data", rtfBytes)).documentTypeCode, DocumentTypeRTF);
}

TEST_F(ReadingEngineTest, DecodingFailureIsAnErrorWithTheFileName)
{
    ReadingSettings settings = factorySettings();
    // With both detection switches off, what remains is the UTF-8 from the settings. E9 followed
    // by a line feed is not valid UTF-8, so decoding has to fail.
    settings.openOptions.sniffOrNot = false;
    settings.sniffEncoding = false;
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    const ReadResult result = engine.loadFromPath(write("bad.txt", "caf\xE9\n"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.error.title, QString("Failed to convert to unicode."));
    // The error carries the bare file name without its folder.
    EXPECT_EQ(result.error.fileName, QString("bad.txt"));
    EXPECT_FALSE(engine.readFromPath(write("bad2.txt", "caf\xE9\n"), false, 0).ok);
}

TEST_F(ReadingEngineTest, CancelledQuestionIsNoError)
{
    // Declared before the engine, which keeps a pointer to it, so that it outlives the engine.
    CancellingQuestions questions;
    const Vx5ReadingEngine engine(factorySettings(), &questions, nullptr);
    const ReadResult result = engine.loadFromPath(write("l1.txt", "caf\xE9\n"));
    EXPECT_FALSE(result.ok);
    // Cancelling gives ok = false just as a failure does; cancelled is what lets a caller tell the
    // two apart and stay silent.
    EXPECT_TRUE(result.cancelled);
    // One refusal ends the reading; the engine must not go on to another question.
    EXPECT_EQ(questions.asked, 1);
    // The windowless form with no dialogs never asks.
    EXPECT_EQ(engine.readFromPath(write("l2.txt", "caf\xE9\n"), false, 0).cancelled, false);
    EXPECT_EQ(questions.asked, 1);
}

TEST_F(ReadingEngineTest, FixUpsAppliedAfterDecoding)
{
    ReadingSettings settings = factorySettings();
    // Only the yen switch is set here, yet the tilde is expected to change as well, so its switch
    // has to be on by default.
    settings.fixUps.yenToBackSlash = true;
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    // cp932 0x8160 is U+FF5E, which becomes the wave dash; a UTF-8 file keeps its tilde.
    const ReadResult sjis = engine.loadFromPath(write("t.txt", "\x81\x60\x93\xFA\r\n"));
    ASSERT_TRUE(sjis.ok);
    EXPECT_EQ(sjis.text, QString::fromUtf8("\u301C\u65E5\n"));
    // The file holds U+FF5E and U+00A5 in UTF-8. Both stay, although the yen switch is on, because
    // the fix-ups depend on the file's encoding.
    const ReadResult utf8 = engine.loadFromPath(write("u.txt", "\xEF\xBD\x9E\xC2\xA5\n"));
    EXPECT_EQ(utf8.text, QString::fromUtf8("\uFF5E\u00A5\n"));
}

TEST_F(ReadingEngineTest, ExcludedAndMissingFiles)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    EXPECT_FALSE(engine.readFromPath(m_dir.path(), false, 0).ok); // a folder
    const ReadResult missing = engine.loadFromPath(m_dir.path() + "/missing.txt");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.message.isEmpty());
}

TEST_F(ReadingEngineTest, RevertPreviewUsesTheGivenEncoding)
{
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    const QString path = write("e.txt", fixture("short-eucjp.txt"));
    // The caller names the encoding here. The right one gives the text, and a wrong one, UTF-8
    // below, has to fail instead of giving replaced characters.
    const ReadResult result = engine.readFromPath2(path, platform::StringEncodings::JapaneseEUC,
                                                   false, false, false, false);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, QString::fromUtf8("日本語のテキスト\n"));
    EXPECT_FALSE(
        engine.readFromPath2(path, platform::StringEncodings::UTF8, false, false, false, false).ok);
}

TEST_F(ReadingEngineTest, TypeAndCreatorAndClippings)
{
    const QString path = write("clip.data", "text");
    // Finder information is a block of 32 bytes that starts with the four-character type, followed
    // by the four-character creator.
    QByteArray info(32, '\0');
    info.replace(0, 8, "clptMACS");
    // Not every file system stores user attributes; where the call fails, the test is skipped, as
    // nothing could be read back.
    if (setxattr(QFile::encodeName(path).constData(), "user.com.apple.FinderInfo", info.constData(),
                 size_t(info.size()), 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    const Vx5ReadingEngine engine(factorySettings(), nullptr, nullptr);
    const ReadResult result = engine.readFromPath(path, false, 0);
    // The codes are the characters read as big-endian numbers: c, l, p, t are 63 6C 70 74.
    EXPECT_EQ(result.hfsFileType, 0x636C7074u);
    EXPECT_EQ(result.hfsFileCreator, 0x4D414353u);
    // The type comes from the Finder information, although the name and the contents would pass
    // for plain text.
    EXPECT_EQ(result.documentTypeCode, DocumentTypeTextClipping);
    EXPECT_FALSE(result.ok); // no clipping reader yet
}

namespace {

// A rich reader that reads RTF (as the text "A LF FF B") and the attributes it is told to give.
class FakeRichReaders : public UnsupportedFormatReaders
{
public:
    // Public, so that a test can change it between two reads of the same engine, which asks the
    // reader again on each read.
    QVariantMap attributes;
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 encoding) override
    {
        // The base class settles the format; the fake turns the answer into a success for RTF
        // alone and passes other formats on unchanged.
        RichTextRead read = UnsupportedFormatReaders::readRichText(path, contents, encoding);
        if (read.format == DocumentFormat::RTF) {
            read.ok = true;
            read.text = "A\n\fB";
            read.documentAttributes = attributes;
        }
        return read;
    }
};

} // namespace

TEST_F(ReadingEngineTest, RichReaderResultsAndPageBreaks)
{
    FakeRichReaders readers;
    const Vx5ReadingEngine engine(factorySettings(), nullptr, &readers);
    const QString path = write("doc.rtf", rtfBytes);
    for (const ReadResult &result :
         {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.format.isRichText);
        EXPECT_EQ(result.documentTypeCode, DocumentTypeRTF);
        // Rich text has no text encoding of its own, so the field stays empty instead of holding a
        // default.
        EXPECT_FALSE(result.format.encoding.has_value());
        // The reader gave "A\n\fB". Without attributes the line feed before the page break is
        // dropped.
        EXPECT_EQ(result.text, QString("A\fB"));
    }
    // With an author and version 1038 the line feed stays. With version 100 and no author, further
    // down, it is dropped again.
    readers.attributes = {{"NSAuthorDocumentAttribute", "me"}, {"CocoaRTFVersion", 1038}};
    EXPECT_EQ(engine.readFromPath(path, false, 0).text, QString("A\n\fB"));
    EXPECT_EQ(engine.loadFromPath(path).text, QString("A\n\fB"));
    readers.attributes = {{"CocoaRTFVersion", 100}, {"Converted", -1}};
    const ReadResult lossy = engine.loadFromPath(path);
    EXPECT_EQ(lossy.text, QString("A\fB"));
    // A Converted value of -1 marks the reading as lossy, but does not make it a converted
    // document.
    EXPECT_TRUE(lossy.lossy);
    EXPECT_FALSE(lossy.convertedDocument);
}

TEST_F(ReadingEngineTest, HtmlAsRichFallsBackToSourceWithoutARichReader)
{
    ReadingSettings settings = factorySettings();
    // Rich HTML is asked for, but the engine has no reader to give it, so both entries have to end
    // with the source text and its type instead of an error.
    settings.openOptions.loadHTMLasRichtext = true;
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    const QString path = write("page.html", htmlBytes);
    for (const ReadResult &result :
         {engine.readFromPath(path, false, 0), engine.loadFromPath(path)}) {
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.documentTypeCode, DocumentTypeHTMLSource);
        EXPECT_EQ(result.text, QString::fromUtf8(htmlBytes));
    }
}
