// Autosave copies: typing past the interval and pausing writes a copy into "backups" and lists
// it in "backupList.data"; closing or freeing the document removes both.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Encodings.h"
#include "platform/TickClock.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Drives autosave from typing to the files on disk, with time under the test's control. A test
// opens a document, types into its view, moves the manual clock and runs the idle tick itself,
// then compares the document's backup record with the copy and the list in the backups folder. The
// shared document controller and the user defaults outlive a single test, so set-up and tear-down
// both reset the backups. Settings must be changed before the document is opened, because opening
// is where the controller takes them in.
class Autosave : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, so the settings below are applied on top of its
        // preparation and are not undone by it.
        EditorFixture::SetUp();
        resetBackups();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5PlainText"), true);
        defaults.setBool(QStringLiteral("Vx5AutoSaveMode"), true);
        // The interval counts edits, not seconds: with 5, the fifth edit writes nothing and the
        // sixth makes a copy due.
        defaults.setInteger(QStringLiteral("Vx5AutoSaveInterval"), 5);
        platform::TickClock::setManual(true);
        // From here the clock stands still until a test advances it, so a slow machine cannot make
        // a pause look longer than intended.
        platform::TickClock::set(10000);
    }
    void TearDown() override
    {
        // The base tears down while the clock is still manual. The backups are cleared last, so
        // files left by that step do not reach the next test.
        EditorFixture::TearDown();
        platform::TickClock::setManual(false);
        resetBackups();
    }

    static Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }
    // Clears both halves of the state, the controller's records in memory and the folder with the
    // copies and the list. Ownership of the list is restored too, since one test gives it up.
    static void resetBackups()
    {
        controller()->backupInfoArray().clear();
        controller()->setOwnsBackupList(true);
        QDir(Vx5BackupInfo::backupsFolderPath()).removeRecursively();
    }
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so callers that must tell a missing file
        // from an empty one check for existence separately.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static Vx5BackupInfo::List listedRecords()
    {
        // Reads the list from disk rather than from the controller, which proves that it was
        // written. A missing or unreadable list gives no records, the same as an empty one.
        return Vx5BackupInfo::unarchiveList(contentsOf(Vx5DocumentController::backupListPath()))
            .value_or(Vx5BackupInfo::List());
    }

    // A document opened from a file (or untitled for an empty name), past its opening step:
    // until that step has run the document writes no copy.
    Vx5Document *openDocument(const QString &name, const QByteArray &contents = "text\n")
    {
        // Makes the controller read the defaults again, so a setting changed earlier in the test
        // applies to this document.
        controller()->initPropertiesFromDefaults();
        Vx5Document *document =
            name.isEmpty() ? Vx5Document::openUntitled(false, nullptr)
                           : Vx5Document::openDocumentWithPath(makeFile(name, contents), nullptr);
        // A failed opening is passed on as null without waiting, and the caller's own check
        // reports it.
        if (document)
            EXPECT_TRUE(waitUntilOpened({document}));
        return document;
    }
    // Types at the end of the text, then lets three seconds pass and runs the idle tick.
    static void typeAndPause(Vx5Document *document, const QString &text)
    {
        Vx5TextView *view = document->splitView()->firstTextView();
        view->setFocus();
        // An empty range at the text's length puts the caret after the last character: for
        // "text\n" that is position 5, so typing continues on the second line.
        view->setSelectedRange(platform::Range{document->string().size(), 0});
        for (const QChar c : text) {
            // Each character goes in on its own, so six characters count as six edits whichever
            // way they are entered. Characters beyond ASCII, such as é, have no simulated key
            // press here.
            if (c.unicode() < 0x80)
                QTest::keyClicks(view, QString(c));
            else
                document->splitView()->insertText(QString(c)); // what an input method commits
        }
        // The jump replaces a real wait, and the tick is called directly instead of waiting for
        // its timer, so a due copy is written before this returns.
        platform::TickClock::advance(181);
        view->spendTime();
    }
};

// One file name and the extension its copy must have.
struct CopyCase
{
    const char *label;
    const char *fileName; // "" for an untitled document
    const char *extension;
};

class AutosaveCopy : public Autosave, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(AutosaveCopy, TypingPastTheIntervalWritesAListedCopy)
{
    const CopyCase &c = GetParam();
    Vx5Document *document = openDocument(QString::fromUtf8(c.fileName), "text\n");
    ASSERT_TRUE(document);
    // Six edits are one more than the interval of 5, the smallest number that leads to a copy.
    typeAndPause(document, QStringLiteral("abcdef"));

    ASSERT_TRUE(document->backupInfo());
    const QString copy = document->backupInfo()->backupName();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), Vx5BackupInfo::backupsFolderPath());
    EXPECT_EQ(QFileInfo(copy).suffix(), QString::fromUtf8(c.extension));
    EXPECT_EQ(contentsOf(copy), document->string().toUtf8());
    // The count starts again after a copy, so the next one needs another six edits.
    EXPECT_EQ(document->keyStrokesAfterBackup(), 0);
    // The edited mark may arrive a little later than the copy, hence the wait of up to two
    // seconds. A copy is not a save, so the mark must be there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000))
        << "the copy leaves the document edited";

    const Vx5BackupInfo::List listed = listedRecords();
    // The list on disk must tie this copy to the document's own name, since the record is what
    // links the two files.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->backupName(), copy);
    EXPECT_EQ(listed.first()->originlName(), document->documentName());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path() + "/" +
                                   QFileInfo(copy).completeBaseName() + ".BAK"));
}

// A name without an extension and an untitled document both fall back to "txt"; other extensions
// are kept.
INSTANTIATE_TEST_SUITE_P(Extensions, AutosaveCopy,
                         ::testing::Values(CopyCase{"plainText", "notes.txt", "txt"},
                                           CopyCase{"otherExtension", "script.py", "py"},
                                           CopyCase{"noExtension", "README", "txt"},
                                           CopyCase{"untitled", "", "txt"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(Autosave, NothingIsWrittenUpToTheInterval)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcde")); // five edits: not more than five
    EXPECT_FALSE(document->backupInfo());
    // The list file must be absent as well, not just empty, which shows that autosave did not
    // touch the folder.
    EXPECT_FALSE(QFileInfo::exists(Vx5DocumentController::backupListPath()));
}

TEST_F(Autosave, NothingIsWrittenWhenSwitchedOff)
{
    // Comes before the opening, which reads the defaults again. The eight characters typed would
    // otherwise be enough for a copy.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5AutoSaveMode"), false);
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdefgh"));
    EXPECT_FALSE(document->backupInfo());
}

TEST_F(Autosave, AnotherEditorsListIsLeftAlone)
{
    // Undoes the ownership that the set-up has just claimed. Without it neither a copy nor a list
    // may be written, even well past the interval.
    controller()->setOwnsBackupList(false);
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdefgh"));
    EXPECT_FALSE(document->backupInfo());
    EXPECT_FALSE(QFileInfo::exists(Vx5DocumentController::backupListPath()));
}

TEST_F(Autosave, ANextCopyReplacesTheFirst)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdef"));
    ASSERT_TRUE(document->backupInfo());
    const QString copy = document->backupInfo()->backupName();
    ASSERT_TRUE(QFileInfo::exists(copy)) << qPrintable(alertTitles().join(", "));
    // Six more edits after the count went back to 0 make a second copy due. It must reuse the
    // first copy's name and hold all twelve typed characters.
    typeAndPause(document, QStringLiteral("ghijkl"));
    EXPECT_EQ(document->backupInfo()->backupName(), copy);
    EXPECT_EQ(contentsOf(copy), document->string().toUtf8());
    // Counting every file in the folder would also reveal a first copy left behind under another
    // name.
    EXPECT_EQ(QDir(Vx5BackupInfo::backupsFolderPath()).entryList(QDir::Files).size(), 2)
        << "the copy and the list";
    EXPECT_EQ(listedRecords().size(), 1);
}

TEST_F(Autosave, CopyOfTextTheEncodingCannotHoldIsWrittenInUnicode)
{
    const QByteArray shiftJIS("\x93\xfa\x96\x7b\n", 5); // 日本 in Shift_JIS
    Vx5Document *document = openDocument(QStringLiteral("sjis.txt"), shiftJIS);
    // 8 is Cocoa's number for Shift_JIS. This makes sure the file was recognised as such, because
    // in a Unicode encoding the next step would prove nothing.
    ASSERT_EQ(platform::numberOf(document->openNSEncoding()), 8u);
    // Shift_JIS has no é, so the text can no longer be written in the document's own encoding.
    typeAndPause(document, QString::fromUtf8("éééééé"));
    ASSERT_TRUE(document->backupInfo());
    const platform::DecodeResult decoded = platform::Encodings::decode(
        contentsOf(document->backupInfo()->backupName()), platform::StringEncodings::Unicode);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.text, document->string());
    EXPECT_EQ(platform::numberOf(document->openNSEncoding()), 8u)
        << "the document keeps its own encoding";
}

// One way for a document to end, or to give up its copy, run on a document that already has one.
struct EndCase
{
    const char *label;
    std::function<void(Vx5Document *)> end;
};

class AutosaveEnd : public Autosave, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(AutosaveEnd, RemovesTheCopyAndItsRecord)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdef"));
    ASSERT_TRUE(document->backupInfo());
    // The name is kept in a local string because the document may be gone once the case has run.
    const QString copy = document->backupInfo()->backupName();
    ASSERT_TRUE(QFileInfo::exists(copy));

    GetParam().end(document);
    settle();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(controller()->backupInfoArray().isEmpty());
    // The list file itself stays and holds no records. Its existence is checked separately because
    // a missing file would also read as an empty list.
    EXPECT_TRUE(QFileInfo::exists(Vx5DocumentController::backupListPath()));
    EXPECT_TRUE(listedRecords().isEmpty());
}

// The last case deletes the window without closing the document first, so the clean-up must also
// work when the window is simply destroyed.
INSTANTIATE_TEST_SUITE_P(
    Ends, AutosaveEnd,
    ::testing::Values(
        EndCase{"close", [](Vx5Document *document) { document->close(); }},
        EndCase{"clearBackup", [](Vx5Document *document) { document->clearBackup(); }},
        EndCase{"windowFreed", [](Vx5Document *document) { delete document->window(); }}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(Autosave, DontSaveAtTheCloseQuestionDiscardsTheCopy)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdef"));
    ASSERT_TRUE(document->backupInfo());
    const QString copy = document->backupInfo()->backupName();
    // The answer is queued before the question is asked, so the alert finds it waiting.
    answerAlerts({1}); // Don't Save
    document->askToSave(nullptr);
    settle();
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The record must go together with the file, or the list would name a copy that no longer
    // exists.
    EXPECT_TRUE(listedRecords().isEmpty());
}

TEST_F(Autosave, ASaveThatTakesTheNameRemovesTheCopy)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    typeAndPause(document, QStringLiteral("abcdef"));
    ASSERT_TRUE(document->backupInfo());
    const QString copy = document->backupInfo()->backupName();
    bool saved = false;
    // The result comes through a callback that writes to a local variable. It is checked on the
    // next line, so the test also requires the save to finish before the call returns.
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_FALSE(document->backupInfo());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(listedRecords().isEmpty());
}

// What is typed, how the user leaves the document, and whether a copy must follow.
struct SwitchCase
{
    const char *label;
    const char *typed;
    // Takes the user away from the document: another window or another tab comes forward.
    std::function<void(Vx5Document *)> switchAway;
    bool copyWritten;
};

class AutosaveSwitch : public Autosave, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(AutosaveSwitch, SwitchingAwayRightAfterTypingWritesThePendingCopy)
{
    const SwitchCase &c = GetParam();
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    // The view's idle timer is expected to run while its window is active, so the test waits for
    // activation before it checks the timer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
    Vx5TextView *view = document->splitView()->firstTextView();
    ASSERT_TRUE(view->isSpendTimeTimerRunning());
    view->setSelectedRange(platform::Range{document->string().size(), 0});
    QTest::keyClicks(view, QString::fromUtf8(c.typed)); // no pause: the tick keeps waiting
    // The clock has not moved since the typing, so this tick finds no pause and must write
    // nothing. A copy found later is then due to the switch.
    view->spendTime();
    ASSERT_FALSE(document->backupInfo());

    c.switchAway(document);
    // The stopped timer is the sign that the view has noticed the switch. Events queued up to then
    // are handled next, so the folder is read after any write they bring.
    EXPECT_TRUE(eventually([&] { return !view->isSpendTimeTimerRunning(); }));
    eventloopwaits::queuedEventsHandled();

    // Checked again after the queued events, in case one of them started the timer anew.
    EXPECT_FALSE(view->isSpendTimeTimerRunning());
    // The pattern leaves out the list, which lies in the same folder but ends in ".data".
    const QStringList copies =
        QDir(Vx5BackupInfo::backupsFolderPath()).entryList({QStringLiteral("*.txt")}, QDir::Files);
    // When no copy is due, the folder and the document must agree that there is none, and the
    // checks on contents and records do not apply.
    if (!c.copyWritten) {
        EXPECT_TRUE(copies.isEmpty());
        EXPECT_FALSE(document->backupInfo());
        return;
    }
    ASSERT_EQ(copies.size(), 1);
    const QString copy = Vx5BackupInfo::backupsFolderPath() + QLatin1Char('/') + copies.first();
    // The copy must hold the file's original text followed by what was typed, such as
    // "text\nabcdef", even though the user did not pause.
    EXPECT_EQ(contentsOf(copy), QByteArray("text\n") + c.typed);
    const Vx5BackupInfo::List listed = listedRecords();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->backupName(), copy);
    EXPECT_EQ(listed.first()->originlName(), document->documentName());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, AutosaveSwitch,
    ::testing::Values(SwitchCase{"anotherWindow", "abcdef",
                                 [](Vx5Document *document) {
                                     Vx5Document *other = Vx5Document::openUntitled(false, nullptr);
                                     ASSERT_TRUE(QTest::qWaitForWindowActive(other->window()));
                                     // A failed assertion here leaves just the lambda, and the
                                     // test body goes on with its own checks.
                                     ASSERT_FALSE(document->window()->isActiveWindow());
                                 },
                                 true},
                      SwitchCase{"anotherTab", "abcdef",
                                 [](Vx5Document *document) {
                                     // Passing the document's own controller opens a tab in the
                                     // same window. The window stays in front and it is the text
                                     // view that gets hidden, a different route from losing
                                     // activation.
                                     Vx5Document::openUntitled(false, document->windowController());
                                     ASSERT_FALSE(document->firstTextView()->isVisible());
                                 },
                                 true},
                      SwitchCase{"notPastTheInterval", "abcde",
                                 [](Vx5Document *) {
                                     // Leaves the document the same way as the first case, but
                                     // after five edits, so the interval still decides and leaving
                                     // alone does not force a copy.
                                     Vx5Document *other = Vx5Document::openUntitled(false, nullptr);
                                     ASSERT_TRUE(QTest::qWaitForWindowActive(other->window()));
                                 },
                                 false}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(Autosave, AQuestionOnTheWindowHoldsTheCopyBackAndKeepsTheEditsCounted)
{
    Vx5Document *document = openDocument(QStringLiteral("a.txt"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
    Vx5TextView *view = document->splitView()->firstTextView();
    view->setSelectedRange(platform::Range{document->string().size(), 0});
    QTest::keyClicks(view, QStringLiteral("abcdef"));
    platform::Alert::setResponder(nullptr); // the close question as a real sheet
    document->askToSave(nullptr);
    // The sheet comes up through the event loop, so the test waits for it; asking for the copy too
    // early would miss the case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->hasSheet(); }, 5000));

    document->saveBackup(); // what the stopped tick asks for
    EXPECT_FALSE(document->backupInfo());
    EXPECT_FALSE(QFileInfo::exists(Vx5DocumentController::backupListPath()));
    // The six edits stay counted because nothing was written, so a copy is still due after the
    // question is answered. Resetting the count here would lose track of them.
    EXPECT_EQ(document->keyStrokesAfterBackup(), 6);
}
