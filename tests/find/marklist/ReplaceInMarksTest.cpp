// Replace in marks through its sheet: the find panel's strings and options, the scope, one
// undoable step in an open document, a closed file rewritten once and safely, and the files
// that must not be rewritten.
#include "MarkListTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/Vx6MarkListReplacePanel.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/FileTestHelpers.h"
#include "views/Vx5TextView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Range;

class ReplaceInMarks : public MarkListFixture
{
protected:
    void SetUp() override
    {
        MarkListFixture::SetUp();
        // The finder and the defaults are shared by all tests, so each one starts with empty
        // strings and no options.
        setFindPanel(QString(), QString(), 0);
    }
    void TearDown() override
    {
        setFindPanel(QString(), QString(), 0);
        // Set back because the closed file test turns backups on, and the setting outlives the
        // fixture.
        defaults().setBool(QStringLiteral("Vx5ReplaceSaveBackup"), false);
        MarkListFixture::TearDown();
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // What the find panel holds (without a panel, the finder and the stored option word).
    static void setFindPanel(const QString &find, const QString &replace, unsigned word)
    {
        // The option word is stored before the finder is asked for its conditions, and the strings
        // are set last, so that step cannot replace them.
        defaults().setInteger(QStringLiteral("Vx5FindOptions"), word);
        Vx5TextFinder::sharedInstance()->getFindConditions();
        Vx5TextFinder::sharedInstance()->setFind(find, replace);
    }
    Vx6MarkListReplacePanel *openSheet()
    {
        QTest::mouseClick(button(controller().MarkListPanel(), "Replace..."), Qt::LeftButton);
        return controller().replacePanel();
    }
    static QPushButton *button(QWidget *parent, const QString &title)
    {
        for (QPushButton *candidate : parent->findChildren<QPushButton *>()) {
            // The whole title has to match: "Replace..." on the list's panel opens the sheet,
            // while "Replace" on the sheet does the work. Without a match the result is null.
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }
    static void choose(Vx6MarkListReplacePanel *sheet, const QString &scopeTitle)
    {
        // A title that matches no button leaves the sheet's scope as it was, so the titles here
        // have to follow the sheet's wording.
        for (QRadioButton *scope : sheet->findChildren<QRadioButton *>()) {
            if (scope->text() == scopeTitle)
                scope->setChecked(true);
        }
    }
    // Opens the sheet, fills it in and clicks Replace.
    void replaceThroughSheet(const QString &find, const QString &replace, const QString &scope)
    {
        Vx6MarkListReplacePanel *sheet = openSheet();
        sheet->findChild<QLineEdit *>("findTextField")->setText(find);
        sheet->findChild<QLineEdit *>("replaceTextField")->setText(replace);
        choose(sheet, scope);
        // Callers check texts, files and messages right after this without waiting, so the replace
        // must be complete when the click returns.
        QTest::mouseClick(button(sheet, "Replace"), Qt::LeftButton);
    }
    void selectMark(Vx5Document *document, qsizetype mark)
    {
        outline().selectionModel()->select(
            model().indexOfMark(model().fileMarkForDocument(document), mark),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(ReplaceInMarks, TheSheetTakesTheFindPanelsStringsAndOptions)
{
    // Each row gives an option word and the controls it must set: 0x1 ignores case, 0x10 and 0x20
    // pick the second and third word mode, and 0x8 turns on regular expressions, which disables
    // the word mode box.
    const struct
    {
        unsigned word;
        bool ignoreCase, regularExpression;
        int wordMode;
        bool wordModeEnabled;
    } rows[] = {
        {0x0, false, false, 0, true},  {0x1, true, false, 0, true},
        {0x10, false, false, 1, true}, {0x20 | 0x1, true, false, 2, true},
        {0x8, false, true, 0, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.word);
        setFindPanel(QStringLiteral("find this"), QStringLiteral("with that"), row.word);
        Vx6MarkListReplacePanel *sheet = openSheet();
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->findChild<QLineEdit *>("findTextField")->text(), "find this");
        EXPECT_EQ(sheet->findChild<QLineEdit *>("replaceTextField")->text(), "with that");
        const QList<QCheckBox *> boxes = sheet->findChildren<QCheckBox *>();
        // The boxes are told apart by their order alone, ignore case first and regular expression
        // second, so a third box would make the checks below unreliable.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0]->isChecked(), row.ignoreCase);
        EXPECT_EQ(boxes[1]->isChecked(), row.regularExpression);
        QComboBox *wordMode = sheet->findChild<QComboBox *>();
        EXPECT_EQ(wordMode->currentIndex(), row.wordMode);
        EXPECT_EQ(wordMode->isEnabled(), row.wordModeEnabled);
        // Closed after each row, so that the next click opens the sheet anew and fills it from the
        // next option word.
        sheet->reject();
    }
}

TEST_F(ReplaceInMarks, SelectedMarksOfAnOpenDocumentAreOneUndoableStep)
{
    const QString text = QStringLiteral("beta beta beta beta");
    Vx5Document *document = openText(text);
    markAll(document, QStringLiteral("beta"));
    outline().selectionModel()->select(
        model().indexOfMark(model().fileMarkForDocument(document), 1),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Select without clearing adds the fourth mark to the second one already selected.
    outline().selectionModel()->select(
        model().indexOfMark(model().fileMarkForDocument(document), 3),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    replaceThroughSheet(QStringLiteral("beta"), QStringLiteral("gamma"), "Selected Marks");

    EXPECT_EQ(textOf(document), QStringLiteral("beta gamma beta gamma"));
    EXPECT_EQ(controller().messageText(), QStringLiteral("2 Replaced."));
    // The marks were at 0, 5, 10 and 15. The second and fourth are gone, and the third moved from
    // 10 to 11 because "gamma" is one character longer than "beta".
    EXPECT_EQ(marksOf(document), (QList<Range>{{0, 4}, {11, 4}})); // the replaced ones left
    EXPECT_TRUE(sounds.isEmpty());
    // A single undo has to take back both replacements.
    document->undoManager()->undo();
    EXPECT_EQ(textOf(document), text);
}

TEST_F(ReplaceInMarks, AClosedFileIsRewrittenOnceKeepingItsBytes)
{
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup);
        defaults().setBool(QStringLiteral("Vx5ReplaceSaveBackup"), backup);
        // Marks count characters of the text, where a line end is one character, but the file has
        // two bytes for it and two for the accented letter. The first "beta" of the third line is
        // at character 20 and at byte 23, so a rewrite that mixed up the two would damage the
        // file.
        const QString path = makeFile(QStringLiteral("closed.txt"),
                                      "one beta\r\ntwo beta\r\n\xc3\xa9 beta-beta\r\n");
        Vx5Document *document = openFile(path);
        ASSERT_TRUE(document);
        markAll(document, QStringLiteral("beta"));
        // Closed before the replace, so the change has to go into the file and not into an open
        // text.
        document->close();
        settle();
        replaceThroughSheet(QStringLiteral("beta"), QStringLiteral("delta"), "All Marks");
        EXPECT_EQ(filetest::readBytes(path),
                  QByteArray("one delta\r\ntwo delta\r\n\xc3\xa9 delta-delta\r\n"));
        // Four marks in one file: one on each of the first two lines and two on the third.
        EXPECT_EQ(controller().messageText(), QStringLiteral("4 Replaced."));
        // The backup stands beside the file, with a tilde between its name and its extension.
        const QString backupPath = temporaryFolder() + QStringLiteral("/closed~.txt");
        EXPECT_EQ(QFile::exists(backupPath), backup);
        QFile::remove(backupPath);
        // The next pass marks the same path again, so the old node has to go first.
        resetMarkList();
    }
}

TEST_F(ReplaceInMarks, FilesThatMustNotBeRewrittenAreNamed)
{
    const struct
    {
        const char *what;
        // Runs once the document is closed and before the replace, when the list still holds the
        // ranges of the old contents.
        std::function<void(const QString &path)> meanwhile;
        const char *problem;
    } rows[] = {
        {"changed since the search",
         [](const QString &path) { filetest::writeBytes(path, "beta moved beta\n"); },
         "\"file.txt\" has changed since it was searched."},
        {"deleted", [](const QString &path) { QFile::remove(path); },
         "\"file.txt\" cannot be read."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The recorder keeps adding to one list, so the beep of the row before would be counted
        // again.
        sounds.clear();
        const QString path = makeFile(QStringLiteral("file.txt"), "beta beta\n");
        Vx5Document *document = openFile(path);
        markAll(document, QStringLiteral("beta"));
        document->close();
        settle();
        const QByteArray before = filetest::readBytes(path);
        row.meanwhile(path);
        // Read after the change, so the comparison below is with what the replace found on disk.
        // The changed file still has "beta" at 0, where a mark lies, and must be refused all the
        // same.
        const QByteArray meanwhile = filetest::readBytes(path);
        replaceThroughSheet(QStringLiteral("beta"), QStringLiteral("X"), "All Marks");
        EXPECT_EQ(filetest::readBytes(path), meanwhile); // not rewritten
        // The problem is added to the plain "Not found." text, since nothing was replaced.
        EXPECT_EQ(controller().messageText(),
                  QStringLiteral("Not found. ") + QString::fromUtf8(row.problem));
        EXPECT_EQ(sounds, QStringList{"beep"});
        resetMarkList();
    }
}

TEST_F(ReplaceInMarks, AWriteThatFailsCountsNothing)
{
    const QString path = makeFile(QStringLiteral("locked.txt"), "beta\n");
    Vx5Document *document = openFile(path);
    markAll(document, QStringLiteral("beta"));
    document->close();
    settle();
    {
        // Held for the replace alone; the block ends before the file is read back.
        filetest::UnwritableGuard folder(temporaryFolder());
        // If the folder could still be written to, the replace would succeed and the test would
        // show nothing about failure.
        ASSERT_TRUE(folder.ok());
        replaceThroughSheet(QStringLiteral("beta"), QStringLiteral("gamma"), "All Marks");
    }
    EXPECT_EQ(filetest::readBytes(path), QByteArray("beta\n"));
    EXPECT_TRUE(controller().messageText().startsWith(QStringLiteral("Not found. ")));
    // The reason for the failure can differ between systems, so the test asks only that some text
    // follows.
    EXPECT_GT(controller().messageText().size(), QStringLiteral("Not found. ").size());
}

TEST_F(ReplaceInMarks, NothingToReplaceBeepsAndAnEmptyFindFieldDoesNothing)
{
    Vx5Document *document = openText(QStringLiteral("alpha"));
    markAll(document, QStringLiteral("alpha"));
    replaceThroughSheet(QStringLiteral("zeta"), QStringLiteral("x"), "All Marks");
    // No file had a problem, so the message ends here with nothing added.
    EXPECT_EQ(controller().messageText(), QStringLiteral("Not found."));
    EXPECT_EQ(sounds, QStringList{"beep"});

    sounds.clear();
    replaceThroughSheet(QString(), QStringLiteral("x"), "All Marks");
    EXPECT_TRUE(controller().replacePanel()->isVisible()); // the sheet stays, nothing happens
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(textOf(document), QStringLiteral("alpha"));
    // Closes the sheet that the empty find field left open, so it does not stay up after the test.
    controller().replacePanel()->reject();
}

TEST_F(ReplaceInMarks, MarksLeftByADocumentWithUnsavedEditsAreNotWrittenIntoItsFile)
{
    const QString path = makeFile(QStringLiteral("edited.txt"), "beta beta\n");
    Vx5Document *document = openFile(path);
    markAll(document, QStringLiteral("beta"));
    viewOf(document)->replaceCharacters({0, 0}, QStringLiteral("new "));
    // Makes sure the text now differs from the file, as the rest of the test depends on it.
    ASSERT_TRUE(document->isDocumentEdited());
    // The tab closes without saving: the ranges belong to a text the file never held.
    model().documentWillClose(document);
    // The insertion moved the marks from 0 and 5 to 4 and 9. In the file, position 4 is the space
    // between the words, so writing there would spoil it.
    replaceThroughSheet(QStringLiteral("beta"), QStringLiteral("X"), "All Marks");
    EXPECT_EQ(filetest::readBytes(path), QByteArray("beta beta\n"));
    // An unsaved edit is reported in the same words as a file changed on disk: in both cases the
    // ranges do not fit what the file holds.
    EXPECT_EQ(controller().messageText(),
              QStringLiteral("Not found. \"edited.txt\" has changed since it was searched."));
}
