// Encodings on the user's road: a real file opened as a document, typed into, saved with the
// Save command, and the bytes that end up on disk; the open-failure alert that says why.
#include "SaveRoadFixture.h"

#include "app/Vx5MainMenu.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/OtherAttributeRecord.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/TextEncodingAttribute.h"
#include "names/Vx5MenuTags.h"
#include "platform/ResourceFile.h"
#include "platform/SidecarFile.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QMenuBar>
#include <QProcess>
#include <QTest>

using filetest::readBytes;

namespace {

// The commands are found by tag in the window's own menu bar, so the tests go through the same
// actions as the user.
constexpr int kSaveTag = menutag::file::save;
constexpr int kSaveAsTag = menutag::file::saveAs;

// Callers put the byte-order mark in front themselves, as in mark + encoded(text), so the result
// has to be the bare text without one.
QByteArray encoded(const QString &text, platform::StringEncoding encoding)
{
    return encodings::encode(text, encoding, false).bytes;
}

} // namespace

// Adds the user's steps to the save fixture: type, choose Save, close. An ASSERT in one of these
// void helpers ends the helper and not the calling test, which goes on with its own checks.
class EncodingRoad : public SaveRoadFixture
{
protected:
    // Types into the document's first text view, as the user does.
    static void type(Vx5Document *document, const QString &text)
    {
        // The text goes in at the current insertion point. The tests type straight after opening
        // and expect the new characters in front of the file's text.
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        for (const QChar c : text) {
            // QTest spells only ASCII; a key of a Latin-1 letter carries its text, as a keyboard
            // with that key sends it.
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, view, key, QString(c), Qt::NoModifier);
        }
        // The typing group closes, and marks the document edited, on the view's next tick.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
    }

    // The File menu's Save command of the document's window.
    static void chooseSave(Vx5Document *document)
    {
        // A triggered action does nothing while it is disabled, so a Save command that is wrongly
        // off shows up in the callers as unchanged bytes on disk.
        QAction *save = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kSaveTag);
        ASSERT_TRUE(save);
        save->trigger();
    }

    // UTF-8 and UTF-16 have separate settings. Both are switched together so that one flag covers
    // every encoding the mark tests use.
    static void setMarkSettings(bool on)
    {
        defaults().setBool(QStringLiteral("Vx5SaveUTF8WithBOM"), on);
        defaults().setBool(QStringLiteral("Vx5SaveUTF16LEBEWithBOM"), on);
    }

    // Called at the end of each round in the looping tests, so that one case's document is gone
    // before the next file is opened.
    void closeAll(Vx5Document *document)
    {
        document->close();
        settle();
    }
};

// --- the byte-order mark

TEST_F(EncodingRoad, AFileKeepsItsByteOrderMarkWhateverTheSettingsSay)
{
    struct Case
    {
        const char *name;
        platform::StringEncoding encoding; // how the file is written
        QByteArray mark;                   // its mark, when it has one
        platform::StringEncoding readAs;   // the encoding the document takes
    };
    // Only the little-endian row changes its encoding on reading: with its mark the file is taken
    // as Unicode, without it as UTF16LittleEndian. The other two rows give the same encoding
    // either way.
    const Case cases[] = {
        {"utf8", platform::StringEncodings::UTF8, "\xEF\xBB\xBF", platform::StringEncodings::UTF8},
        {"utf16be", platform::StringEncodings::UTF16BigEndian, "\xFE\xFF",
         platform::StringEncodings::UTF16BigEndian},
        {"utf16le", platform::StringEncodings::UTF16LittleEndian, "\xFF\xFE",
         platform::StringEncodings::Unicode},
    };
    const QString original = QStringLiteral("caf\u00e9 \u65e5\u672c\n");
    // Three encodings, with and without a mark, under both settings, make twelve files. The mark
    // on disk must follow withMark in all of them, whatever settingsOn is.
    for (const Case &c : cases) {
        for (const bool withMark : {true, false}) {
            for (const bool settingsOn : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " mark " << withMark << " settings " << settingsOn);
                setMarkSettings(settingsOn);
                // The flags are written as 1 or 0, so a marked UTF-8 file with the settings off is
                // utf8-1-0.txt. Distinct names keep the rounds from reading each other's files.
                const QString name = QStringLiteral("%1-%2-%3.txt")
                                         .arg(QLatin1String(c.name))
                                         .arg(withMark)
                                         .arg(settingsOn);
                const QByteArray mark = withMark ? c.mark : QByteArray();
                Vx5Document *document = open(name, mark + encoded(original, c.encoding));
                ASSERT_TRUE(document);
                EXPECT_EQ(document->string(), original);
                EXPECT_EQ(document->openNSEncoding(), withMark ? c.readAs : c.encoding);

                // A letter outside ASCII makes the encoding visible in the saved bytes: in UTF-8
                // it is the two bytes C3 80, in UTF-16 one unit whose byte order matters.
                type(document, QStringLiteral("\u00c0"));
                chooseSave(document);
                EXPECT_TRUE(alerts.empty());
                EXPECT_FALSE(document->isDocumentEdited());
                const QString saved = QStringLiteral("\u00c0") + original;
                EXPECT_EQ(document->string(), saved);
                const QByteArray bytes = readBytes(path(name));
                // Compares the whole file, so a mark that is added, dropped or doubled fails here,
                // and so does text saved in another encoding.
                EXPECT_EQ(bytes, mark + encoded(saved, c.encoding));

                // A second save keeps what the first one wrote.
                type(document, QStringLiteral("x"));
                chooseSave(document);
                EXPECT_EQ(encodings::startsWithByteOrderMark(readBytes(path(name)), c.encoding),
                          withMark);
                closeAll(document);
            }
        }
    }
}

TEST_F(EncodingRoad, SettingsDecideTheMarkOfNewFilesAndOfAChangedEncoding)
{
    for (const bool settingsOn : {false, true}) {
        SCOPED_TRACE(settingsOn);
        setMarkSettings(settingsOn);
        // The expected marks depend on the settings alone, because neither file saved below has an
        // earlier mark in its new encoding.
        const QByteArray utf8Mark = settingsOn ? "\xEF\xBB\xBF" : "";
        const QByteArray beMark = settingsOn ? "\xFE\xFF" : "";

        defaults().setInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                              platform::numberOf(platform::StringEncodings::UTF8));
        Vx5Document *fresh = untitled(QStringLiteral("new\n"));
        const QString newPath = path(QStringLiteral("new-%1.txt").arg(settingsOn));
        // The answer has to be queued before the save that asks for it. It holds acceptance, the
        // target path and the chosen encoding.
        panelAnswers.push_back({true, newPath, platform::StringEncodings::UTF8});
        Done done;
        save(fresh, done);
        ASSERT_TRUE(done.saved);
        EXPECT_EQ(readBytes(newPath), utf8Mark + "new\n");
        closeAll(fresh);

        // A UTF-8 file with a mark saved as UTF-16BE: the settings decide for the new encoding.
        const QString name = QStringLiteral("marked-%1.txt").arg(settingsOn);
        // The source starts with a UTF-8 mark in both rounds. With the settings off, the UTF-16
        // copy must still come out without one, so a mark is not carried over to another encoding.
        Vx5Document *document = open(name, "\xEF\xBB\xBFmarked\n");
        ASSERT_TRUE(document);
        const QString asPath = path(QStringLiteral("as-be-%1.txt").arg(settingsOn));
        panelAnswers.push_back({true, asPath, platform::StringEncodings::UTF16BigEndian});
        document->saveDocumentAs();
        // The seven characters take 14 bytes in UTF-16, and 16 with the mark in front.
        EXPECT_EQ(readBytes(asPath),
                  beMark + encoded("marked\n", platform::StringEncodings::UTF16BigEndian));
        // The document now is that file, and keeps its mark from here on.
        setMarkSettings(!settingsOn);
        type(document, QStringLiteral("y"));
        chooseSave(document);
        EXPECT_EQ(readBytes(asPath),
                  beMark + encoded(document->string(), platform::StringEncodings::UTF16BigEndian));
        closeAll(document);
    }
}

// --- pure ASCII where the default is UTF-8

TEST_F(EncodingRoad, PureAsciiFileOpensAsUtf8AndTakesTypedAccents)
{
    // The setting has to be in place before the file is opened, since it decides how bytes that
    // are valid in many encodings are labelled.
    defaults().setInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                          platform::numberOf(platform::StringEncodings::UTF8));
    Vx5Document *document = open(QStringLiteral("ascii.txt"), "plain words\n");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->openNSEncoding(), platform::StringEncodings::UTF8);
    // ASCII could not hold this letter. Because the document was opened as UTF-8, it is saved as
    // C3 A9 without an alert or a panel.
    type(document, QStringLiteral("\u00e9"));
    chooseSave(document);
    settle();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(panels.empty());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(readBytes(path(QStringLiteral("ascii.txt"))), "\xC3\xA9plain words\n");
    closeAll(document);
}

TEST_F(EncodingRoad, PureAsciiFileStaysAsciiWhereTheDefaultIsAnother)
{
    // ShiftJIS as the default does not relabel the same bytes: they are reported as plain ASCII,
    // unlike in the UTF-8 case above.
    defaults().setInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                          platform::numberOf(platform::StringEncodings::ShiftJIS));
    Vx5Document *document = open(QStringLiteral("ascii.txt"), "plain words\n");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->openNSEncoding(), platform::StringEncodings::ASCII);
    closeAll(document);
}

// --- the encoding stored with the file

TEST_F(EncodingRoad, EncodingStoredWithTheFileComesBeforeTheAttributeAndTheBytes)
{
    const QByteArray shiftJIS("\x93\xFA\x96\x7B\x8C\xEA\n"); // 日本語, which detection finds
    // Latin-1 and CP1252 differ only between 0x80 and 0x9F. Three bytes of the sample lie there,
    // 93, 96 and 8C, so replacing those three characters turns the Latin-1 reading into the CP1252
    // one.
    const QString asLatin1 = QString::fromLatin1(shiftJIS.constData(), shiftJIS.size())
                                 .replace(QChar(0x93), QChar(0x201C))
                                 .replace(QChar(0x96), QChar(0x2013))
                                 .replace(QChar(0x8C), QChar(0x0152));
    // StaleFork writes the same record as Fork but with the digest of other contents, as if the
    // file had been changed after the record was stored.
    enum Store { None, Fork, Sidecar, StaleFork };
    struct Case
    {
        const char *name;
        Store store;
        bool attribute; // "com.apple.TextEncoding" says EUC-JP
        QString expected;
    };
    // Each source gives a different reading, so the resulting text tells which one won. A valid
    // record beats the attribute and detection; with no record, or a stale one, the Japanese text
    // comes from detection.
    const Case cases[] = {
        {"nothing", None, false, QStringLiteral("\u65e5\u672c\u8a9e\n")},
        {"fork", Fork, false, asLatin1},
        {"fork-and-attribute", Fork, true, asLatin1},
        {"sidecar", Sidecar, true, asLatin1},
        {"stale-fork", StaleFork, false, QStringLiteral("\u65e5\u672c\u8a9e\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(QString::fromLatin1(c.name) + ".txt", shiftJIS);
        OtherAttributeRecord record;
        record.encoding = platform::numberOf(platform::StringEncodings::WindowsCP1252);
        // The digest ties the record to the file's bytes. When it does not match them, the stored
        // encoding is to be ignored.
        record.md5Digest = digestMD5For(c.store == StaleFork ? QByteArray("other") : shiftJIS);
        if (c.store == Fork || c.store == StaleFork) {
            ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(file, record));
        } else if (c.store == Sidecar) {
            // The sidecar case builds by hand what the fork case gets from saveOtherAttribute: the
            // archived record under the same resource type and id, placed in a resource fork that
            // is wrapped in an AppleDouble file.
            platform::ResourceFile fork;
            fork.setResource(ResourceForkAttributes::OtherAttributeType,
                             ResourceForkAttributes::RecordId, record.toArchive());
            platform::AppleDouble sidecar;
            sidecar.resourceFork = fork.toBytes();
            ASSERT_FALSE(platform::SidecarFile::write(file, sidecar));
        }
        // Names a third encoding, neither the record's nor the one detection finds, so a wrong
        // order of precedence would change the text.
        if (c.attribute)
            setEncoding(platform::StringEncodings::JapaneseEUC, file, false);
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr);
        ASSERT_TRUE(document);
        EXPECT_TRUE(waitUntilOpened({document}));
        EXPECT_EQ(document->string(), c.expected);
        closeAll(document);
    }
}

// --- a file that cannot be decoded

TEST_F(EncodingRoad, UndecodableFileSaysWhyInTheOpenFailureAlert)
{
    // In UTF-8 the byte C3 opens a two-byte sequence and must be followed by a byte from 80 to BF.
    // The bracket is 28, so the text is illegal at that point.
    const QString file = makeFile(QStringLiteral("broken.txt"), "caf\xC3(\n");
    // Storing UTF-8 with the file fixes the encoding to decode with, so the bad byte leads to a
    // failure and not to a guess at another encoding.
    ASSERT_TRUE(setEncoding(platform::StringEncodings::UTF8, file, false));
    EXPECT_FALSE(Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr));
    // The failed open returns null at once, while the alert may come later, so the test waits up
    // to five seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.empty(); }, 5000));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().title, QStringLiteral("Vellox X Open Failed."));
    EXPECT_EQ(alerts.front().message,
              QStringLiteral("Couldn't open file broken.txt.\n\nFailed to convert to unicode.\n"
                             "Original text contains illegal codes that can't be converted to "
                             "unicode."));
}

TEST_F(EncodingRoad, SeveralFailuresNameTheReasonOfEach)
{
    const QString broken = makeFile(QStringLiteral("broken.txt"), "caf\xC3(\n");
    ASSERT_TRUE(setEncoding(platform::StringEncodings::UTF8, broken, false));
    const QString missing = temporaryFolder() + QStringLiteral("/missing.txt");
    // One file has illegal bytes, one is good and one does not exist. All failures are gathered in
    // a single alert, in the order given, with a short reason for each and no mention of the good
    // file.
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles(
        {broken, makeFile(QStringLiteral("good.txt")), missing});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.empty(); }, 5000));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().message,
              QStringLiteral("Couldn't open the following files:\n"
                             "  broken.txt (Failed to convert to unicode.)\n"
                             "  missing.txt (The file could not be read.)"));
}

// --- detection of half-width katakana

TEST_F(EncodingRoad, HalfWidthKatakanaInShiftJISIsReadAsKana)
{
    // Half-width katakana are single bytes from A1 to DF in Shift JIS, so U+FF83 U+FF9E is C3 DE.
    // The same two bytes also make a valid pair in EUC-JP, which is why detection has to choose
    // between readings here.
    Vx5Document *document = open(QStringLiteral("kana.txt"),
                                 readBytes(vxtest::dataPath("fileio/halfwidth-katakana-sjis.txt")));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(),
              QStringLiteral("\uff83\uff9e\uff70\uff80\uff8d\uff9e\uff70\uff7d\n"
                             "\uff76\uff80\uff76\uff85\n"));
    EXPECT_EQ(document->openNSEncoding(), platform::StringEncodings::ShiftJIS);
    closeAll(document);
}

TEST_F(EncodingRoad, JapaneseAndUnicodeFilesComeBackByteForByteFromSaveAs)
{
    // The samples vary encoding, line ending, mark and length, since a short or nearly ASCII file
    // gives detection little to go by.
    const char *files[] = {"long-cp932-crlf.txt",
                           "long-cp932-lf.txt",
                           "long-sjis-cr.txt",
                           "long-eucjp.txt",
                           "long-iso2022jp.txt",
                           "long-utf8.txt",
                           "long-utf8-bom.txt",
                           "long-utf16le-bom.txt",
                           "long-utf16le-nobom.txt",
                           "long-utf16be-nobom.txt",
                           "short-cp932.txt",
                           "ascii-eucjp.txt",
                           "halfwidth-katakana-sjis.txt"};
    for (const char *file : files) {
        SCOPED_TRACE(file);
        const QByteArray bytes = readBytes(vxtest::dataPath(QStringLiteral("fileio/") + file));
        const QString name = QString::fromLatin1(file);
        Vx5Document *document = open(name, bytes);
        ASSERT_TRUE(document);
        // Save As with what the panel proposes, so the bytes are surely written anew.
        const QString copy = path(QStringLiteral("copy-") + name);
        // No encoding is named in this answer, so the copy is written with the one the panel
        // proposes. A wrong detection or a lost line ending then shows as different bytes.
        panelAnswers.push_back({true, copy});
        QAction *saveAs = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kSaveAsTag);
        ASSERT_TRUE(saveAs);
        saveAs->trigger();
        EXPECT_EQ(panels.size(), 1u);
        // Emptied in each round, so the count of one above holds for every file and not just the
        // first.
        panels.clear();
        EXPECT_TRUE(alerts.empty());
        EXPECT_EQ(readBytes(copy), bytes);
        closeAll(document);
    }
}

// --- a file's format, made by iconv, survives open and Save As byte for byte

struct MadeFile
{
    const char *name;
    const char *iconvName;
    const char *lineEnding;
    // Kept apart from the text because iconv writes no mark when the target names its byte order,
    // as UTF-16LE and UTF-16BE do. It is put in front of the converted bytes.
    QByteArray byteOrderMark;
};

// Takes the helpers of the save tests and adds one file format as the parameter, so each format
// runs and is reported as a test of its own.
class FileFormatRoad : public EncodingRoad, public testing::WithParamInterface<MadeFile>
{
protected:
    static QByteArray madeByIconv(const QString &text, const MadeFile &file)
    {
        QString lines = text;
        // Line endings are replaced before the conversion, while the text is still characters. In
        // UTF-16LE a CRLF then correctly becomes 0D 00 0A 00.
        lines.replace(u'\n', QString::fromLatin1(file.lineEnding));
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"),
                    {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                     QString::fromLatin1(file.iconvName)});
        // An empty result stands for any failure to start or convert, and the test stops on it.
        if (!iconv.waitForStarted())
            return {};
        iconv.write(lines.toUtf8());
        // Closing the input tells iconv that the text is complete. Without that it would go on
        // waiting for more, and waitForFinished would run into its time limit.
        iconv.closeWriteChannel();
        if (!iconv.waitForFinished() || iconv.exitCode() != 0)
            return {};
        return file.byteOrderMark + iconv.readAllStandardOutput();
    }
};

TEST_P(FileFormatRoad, EncodingLineEndingsAndMarkComeBackFromSaveAs)
{
    // Every character must exist in all the target encodings, because iconv ends with an error on
    // one it cannot convert. Kana, common kanji and ASCII meet that condition.
    const QString text = QString::fromUtf16(
        u"\u543e\u8f29\u306f\u732b\u3067\u3042\u308b\u3002\u540d\u524d\u306f\u307e\u3060"
        u"\u7121\u3044\u3002\n\u3069\u3053\u3067\u751f\u308c\u305f\u304b\u3068\u3093"
        u"\u3068\u898b\u5f53\u304c\u3064\u304b\u306c\u3002\nABC 123 (x)\n"
        u"\u30ab\u30bf\u30ab\u30ca\u3068\u3072\u3089\u304c\u306a\u3001\u6f22\u5b57"
        u"\u3092\u542b\u3080\u884c\u3067\u3059\u3002\n");
    const QByteArray bytes = madeByIconv(text, GetParam());
    ASSERT_FALSE(bytes.isEmpty()) << "iconv is needed";
    const QString name = QString::fromLatin1(GetParam().name) + QStringLiteral(".txt");
    Vx5Document *document = open(name, bytes);
    ASSERT_TRUE(document);
    // The text is compared with plain line feeds even for CR and CRLF files, so the document holds
    // one form of line end in memory and has to restore the file's own when it saves.
    EXPECT_EQ(document->string(), text);
    const QString copy = path(QStringLiteral("copy-") + name);
    panelAnswers.push_back({true, copy});
    QAction *saveAs = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kSaveAsTag);
    ASSERT_TRUE(saveAs);
    saveAs->trigger();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(readBytes(copy), bytes);
    closeAll(document);
}

// The first field becomes part of the test's name, so it must be unique and made of letters and
// digits. The mark is listed only for formats that carry one; an empty string means that none is
// written.
INSTANTIATE_TEST_SUITE_P(
    MadeByIconv, FileFormatRoad,
    testing::Values(MadeFile{"Utf8Lf", "UTF-8", "\n", ""},
                    MadeFile{"Utf8MarkCrLf", "UTF-8", "\r\n", "\xEF\xBB\xBF"},
                    MadeFile{"Utf16LeMarkCrLf", "UTF-16LE", "\r\n", QByteArray("\xFF\xFE", 2)},
                    MadeFile{"Utf16BeMarkCr", "UTF-16BE", "\r", QByteArray("\xFE\xFF", 2)},
                    MadeFile{"Utf16LeNoMarkLf", "UTF-16LE", "\n", ""},
                    MadeFile{"Cp932CrLf", "CP932", "\r\n", ""},
                    MadeFile{"ShiftJisCr", "SHIFT_JIS", "\r", ""},
                    MadeFile{"EucJpLf", "EUC-JP", "\n", ""},
                    MadeFile{"Iso2022JpLf", "ISO-2022-JP", "\n", ""}),
    [](const testing::TestParamInfo<MadeFile> &info) { return std::string(info.param.name); });
