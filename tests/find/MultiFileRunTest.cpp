// Multi-file runs over a real folder tree, started from the find panel's buttons: find all into
// the mark list and the log, replace without opening (bytes kept but for the replacements),
// replace by opening, Stop, multi-replace from a pairs file, and the failures each file can meet.
#include "MultiFileRunFixture.h"

#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/multifile/MultiReplacePairList.h"
#include "find/multifile/MultiReplacePairsFile.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "support/BinaryPropertyListBuilder.h"
#include "support/FileTestHelpers.h"
#include "support/MarkListProbe.h"
#include "views/Vx5TextView.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <map>

namespace {

// The same kind of text in two Japanese encodings. The tests count on two hits of "alpha" in each,
// and on finding it there as plain ASCII bytes.
const QByteArray kShiftJis = QByteArray::fromHex(
    "93fa967b8cea82cc8365834c8358836782c582b78142616c7068612082cd8dc58f8982cc95b68e9a82c582b781420a"
    "93f18d7396da82c982e020616c7068612082aa82a082e882dc82b781420a");
const QByteArray kEucJp = QByteArray::fromHex(
    "c6fccbdcb8eca4cea5c6a5ada5b9a5c8a4c7a4b9a1a3616c70686120a4cfbac7bde9a4cecab8bbfaa4c7a4b9a1a30a"
    "c6f3b9d4ccdca4cba4e220616c70686120a4aca4a2a4eaa4dea4b9a1a30a");

// The log's colours as the tests expect them: black for a file with hits, light grey for one
// without, red for one that failed.
QColor black()
{
    return QColor(Qt::black);
}

QColor grey()
{
    return QColor(Qt::lightGray);
}

QColor runRed()
{
    return QColor(Qt::red);
}

} // namespace

// Tests over a small folder tree. The helpers path(), line() and lineOf() build on m_root, which
// is empty until makeTree() has run, so tests that make their own folder spell out their paths
// themselves.
class MultiFileRun : public MultiFileRunFixture
{
protected:
    // A tree of files in several encodings and line endings, a backup file, a subfolder and a
    // link from the subfolder back to the top (a cycle). Names map to their bytes.
    std::map<QString, QByteArray> makeTree()
    {
        // Returns the bytes as written, so that a test can work out the expected contents after a
        // replace. "alpha" occurs nine times: twice each in utf8, sjis and euc, once each in crlf,
        // a~ and deep, and not at all in none.txt.
        m_root = temporaryFolder() + QStringLiteral("/tree");
        // Makes the top folder along with the subfolder; both must exist before the files are
        // written.
        QDir().mkpath(m_root + QStringLiteral("/sub"));
        const std::map<QString, QByteArray> files{
            {QStringLiteral("utf8.txt"), QByteArray("\xc3\x9cnic\xc3\xb6"
                                                    "de alpha and alpha\n")},
            {QStringLiteral("sjis.txt"), kShiftJis},
            {QStringLiteral("euc.txt"), kEucJp},
            {QStringLiteral("crlf.txt"), QByteArray("one alpha\r\ntwo\r\n")},
            {QStringLiteral("none.txt"), QByteArray("nothing here\n")},
            {QStringLiteral("a~.txt"), QByteArray("alpha in a backup\n")},
            {QStringLiteral("sub/deep.txt"), QByteArray("deep alpha\n")},
        };
        for (const auto &[name, bytes] : files)
            filetest::writeBytes(path(name), bytes);
        QFile::link(m_root, path(QStringLiteral("sub/loop")));
        request.targetPaths = {m_root};
        return files;
    }

    QString path(const QString &name) const { return m_root + u'/' + name; }
    QString line(const QString &message, const QString &name) const
    {
        return message + displayFileName(path(name));
    }
    // Finds a file's line by its ending, so tests need not know the order of the list. This works
    // because no file name in the tree is the ending of another; -1 means that the file has no
    // line.
    int lineOf(const QString &name)
    {
        const QStringList lines = logLines();
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).endsWith(displayFileName(path(name))))
                return i;
        }
        return -1;
    }

    QString m_root;
};

// Checks one find from the click to Done: totals, titles, each log line with its colour and link,
// the marks, and what Done shows. The total of 9 is 2 + 2 + 2 + 1 + 1 + 1 over the six files that
// hold "alpha".
TEST_F(MultiFileRun, FindAllFillsTheMarkListAndTheColouredLinkedLog)
{
    makeTree();
    typeStrings(QStringLiteral("alpha"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(endings, QStringList{QStringLiteral("9 Found.")});
    EXPECT_EQ(status(), QStringLiteral("9 Found."));
    EXPECT_EQ(progress()->titleText(), QStringLiteral("Multi-File Search"));
    EXPECT_EQ(progress()->remainsText(), QStringLiteral("9 Found."));
    // Each file once: the link back to the top is not walked again.
    const QStringList lines = logLines();
    // Seven files were written, and none.txt gets a line too although it has no hit.
    EXPECT_EQ(lines.size(), 7);
    const std::map<QString, QString> expected{
        {QStringLiteral("utf8.txt"), QStringLiteral("2 Found in ")},
        {QStringLiteral("sjis.txt"), QStringLiteral("2 Found in ")},
        {QStringLiteral("euc.txt"), QStringLiteral("2 Found in ")},
        {QStringLiteral("crlf.txt"), QStringLiteral("1 Found in ")},
        {QStringLiteral("a~.txt"), QStringLiteral("1 Found in ")},
        {QStringLiteral("sub/deep.txt"), QStringLiteral("1 Found in ")},
        {QStringLiteral("none.txt"), QStringLiteral("Not found in ")},
    };
    for (const auto &[name, message] : expected) {
        const int at = lineOf(name);
        // Stops here when the line is missing, since the -1 would be an invalid index just below.
        ASSERT_GE(at, 0) << qPrintable(name);
        EXPECT_EQ(lines.at(at), line(message, name));
        EXPECT_EQ(logLineColor(at), name == QStringLiteral("none.txt") ? grey() : black());
        EXPECT_EQ(logLineLink(at), QUrl::fromLocalFile(path(name)).toString());
    }
    // The marks point into the files at their places.
    const QList<MarkListEntry> marks = markListEntries();
    ASSERT_EQ(marks.size(), 9);
    QSet<QString> marked;
    for (const MarkListEntry &mark : marks) {
        // The run read the files without opening them, so the marks carry a path and no document.
        EXPECT_FALSE(mark.document);
        marked.insert(QFileInfo(mark.path).fileName());
    }
    // Six names for nine marks; none.txt is absent because a file without hits leaves no mark.
    EXPECT_EQ(marked,
              (QSet<QString>{"utf8.txt", "sjis.txt", "euc.txt", "crlf.txt", "a~.txt", "deep.txt"}));

    // Busy until Done, which brings the mark list forward after hits.
    EXPECT_TRUE(run()->isBusy());
    EXPECT_FALSE(progress()->stopButton()->isEnabled());
    EXPECT_FALSE(markListShown());
    clickDone();
    EXPECT_FALSE(run()->isBusy());
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_TRUE(markListShown());
}

// Rewrites the files on disk and compares them byte for byte, so a changed encoding or a CRLF
// turned into LF would show up. One file also carries an extended attribute and another a mode of
// its own, and both have to survive the rewrite.
TEST_F(MultiFileRun, ReplaceWithoutOpeningChangesOnlyTheMatchedBytes)
{
    const std::map<QString, QByteArray> files = makeTree();
    ASSERT_TRUE(filetest::setAttribute(path("sjis.txt"), "user.vx.note", "kept"));
    ::chmod(QFile::encodeName(path("euc.txt")).constData(), 0640);
    request.replaceWithoutOpen = true;
    typeStrings(QStringLiteral("alpha"), QStringLiteral("omega"));
    clickReplaceAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(endings, QStringList{QStringLiteral("9 Replaced.")});
    EXPECT_EQ(progress()->titleText(), QStringLiteral("Multi-File Replace"));
    for (const auto &[name, bytes] : files) {
        QByteArray expected = bytes;
        // Replacing in the raw bytes gives the right expectation for each file because ASCII
        // letters have the same bytes in UTF-8, Shift_JIS and EUC-JP.
        expected.replace("alpha", "omega");
        EXPECT_EQ(filetest::readBytes(path(name)), expected) << qPrintable(name);
    }
    EXPECT_EQ(filetest::attribute(path("sjis.txt"), "user.vx.note"), QByteArray("kept"));
    // The mask drops the file type bits, leaving the permissions set above.
    EXPECT_EQ(filetest::fileStatus(path("euc.txt")).st_mode & 0777, 0640u);
    EXPECT_EQ(logLines().at(lineOf("sjis.txt")), line("2 Replaced in ", "sjis.txt"));
    EXPECT_EQ(logLines().at(lineOf("none.txt")), line("Not found in ", "none.txt"));
    EXPECT_EQ(logLineColor(lineOf("none.txt")), grey());
    // Nothing was opened.
    EXPECT_EQ(Vx5Document::documentForPath(path("utf8.txt")), nullptr);
}

// With saveBackup on, a~.txt is where the backup of a.txt goes, so it is not searched itself,
// although it holds "alpha" as well. Its earlier contents give way to the old text of a.txt, and
// the log has a line for a.txt alone. Without saveBackup, as in the find test above, such a file
// is searched like the others.
TEST_F(MultiFileRun, BackupsKeepTheOldFileAndBackupFilesAreLeftOut)
{
    const QString folder = temporaryFolder() + QStringLiteral("/backups");
    QDir().mkpath(folder);
    filetest::writeBytes(folder + "/a.txt", "alpha\n");
    filetest::writeBytes(folder + "/a~.txt", "an old backup with alpha\n");
    request.targetPaths = {folder};
    request.replaceWithoutOpen = true;
    request.saveBackup = true;
    typeStrings(QStringLiteral("alpha"), QStringLiteral("omega"));
    clickReplaceAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(filetest::readBytes(folder + "/a.txt"), QByteArray("omega\n"));
    EXPECT_EQ(filetest::readBytes(folder + "/a~.txt"), QByteArray("alpha\n"));
    EXPECT_EQ(logLines(), QStringList{"1 Replaced in " + displayFileName(folder + "/a.txt")});
}

// Each file holds two hits, so four finished files make the 8 in the final status, with four log
// lines and eight marks. A fifth file would raise all three numbers.
TEST_F(MultiFileRun, StopWhileTheFourthOfTenIsSearchedFinishesItAndTouchesNoFifth)
{
    const QString folder = temporaryFolder() + QStringLiteral("/ten");
    QDir().mkpath(folder);
    for (int i = 0; i < 10; ++i)
        filetest::writeBytes(folder + QStringLiteral("/f%1.txt").arg(i), "alpha alpha\n");
    request.targetPaths = {folder};
    // The click lands while the fourth file is worked: as its marks go into the list.
    clickStopWhenFileCountShown(4);
    typeStrings(QStringLiteral("alpha"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(endings, QStringList{QStringLiteral("8 Found and Canceled.")});
    EXPECT_EQ(logLines().size(), 4);
    EXPECT_EQ(markListEntries().size(), 8);
    EXPECT_FALSE(progress()->stopButton()->isEnabled());
    EXPECT_TRUE(progress()->doneButton()->isEnabled());
}

// Pairs work on the result of the pairs before them: the first turns "alpha" into "omega", the
// second turns that into "sigma". Each of the two steps replaces 9 times and "here" is replaced
// once in none.txt, which makes 19.
TEST_F(MultiFileRun, MultiReplaceFromAPairsFileAppliesThePairsInOrderToEachFile)
{
    const std::map<QString, QByteArray> files = makeTree();
    const QString pairsPath = temporaryFolder() + QStringLiteral("/pairs.txt");
    filetest::writeBytes(pairsPath, "alpha\tomega\nomega\tsigma\nhere\tthere\n");
    const MultiReplacePairsRead pairs = MultiReplacePairsFile::read(pairsPath);
    ASSERT_TRUE(pairs.ok);
    MultiReplacePairList table;
    table.fillWith(pairs.pairs);
    request.replaceWithoutOpen = true;
    run()->startMultiFileMultiReplace(table.replacePairsArray());
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(progress()->titleText(), QStringLiteral("Multi-File Multi-Replace"));
    EXPECT_EQ(endings, QStringList{QStringLiteral("19 Replaced.")});
    for (const auto &[name, bytes] : files) {
        QByteArray expected = bytes;
        // Goes straight from "alpha" to "sigma", which equals the two steps because no file held
        // "omega" to begin with.
        expected.replace("alpha", "sigma").replace("here", "there");
        EXPECT_EQ(filetest::readBytes(path(name)), expected) << qPrintable(name);
    }
    EXPECT_EQ(logLines().at(lineOf("none.txt")), line("1 Replaced in ", "none.txt"));
}

// The count adds up the steps, not the places changed in the end: two "alpha", two "omega" and one
// "beta" give 5, though only three words differ. The pair with an empty find string adds nothing.
// A single undo must take back all the steps together.
TEST_F(MultiFileRun, MultiReplaceInAnOpenDocumentIsOneUndoableChange)
{
    Vx5Document *document = openDocument(QStringLiteral("alpha beta alpha"));
    ASSERT_TRUE(document);
    // The targets are the open documents here, so no paths are set.
    request.searchCurrentDocuments = true;
    run()->startMultiFileMultiReplace(
        {{"alpha", "omega"}, {"omega", "sigma"}, {"beta", "gamma"}, {"", "unused"}});
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(textOf(document), QStringLiteral("sigma gamma sigma"));
    EXPECT_EQ(endings, QStringList{QStringLiteral("5 Replaced.")});
    EXPECT_EQ(logLines(), QStringList{"5 Replaced in " + document->displayName()});
    EXPECT_EQ(logLineLink(0), QString()); // untitled: no path, no link
    document->undoManager()->undo();
    EXPECT_EQ(textOf(document), QStringLiteral("alpha beta alpha"));
}

// With replaceWithoutOpen left off, a file with hits becomes an open document holding the change,
// while the file on disk keeps its old bytes until someone saves. A file without hits is not left
// open.
TEST_F(MultiFileRun, ReplaceOpensTheFilesThatMatchAsEditedDocuments)
{
    const std::map<QString, QByteArray> files = makeTree();
    typeStrings(QStringLiteral("alpha"), QStringLiteral("omega"));
    clickReplaceAll();
    ASSERT_TRUE(waitForEnd());

    Vx5Document *crlf = Vx5Document::documentForPath(path("crlf.txt"));
    ASSERT_TRUE(crlf);
    // The document's text has LF where the file has CRLF, so the expected string has no carriage
    // returns.
    EXPECT_EQ(textOf(crlf), QStringLiteral("one omega\ntwo\n"));
    EXPECT_EQ(Vx5Document::documentForPath(path("none.txt")), nullptr);
    EXPECT_EQ(filetest::readBytes(path("crlf.txt")), files.at("crlf.txt"));
    EXPECT_EQ(logLines().at(lineOf("none.txt")), line("Not found in ", "none.txt"));
    // Waits for the edited state, which need not be set yet at the moment the run ends.
    ASSERT_TRUE(eventually([&] { return crlf->isDocumentEdited(); }));
}

// The replacement contains the search string, so a second pass over the file would show: "a"
// becomes "aa" after one pass and would be "aaaa" after two.
TEST_F(MultiFileRun, AFileReachedTwiceIsReplacedOnce)
{
    const QString folder = temporaryFolder() + QStringLiteral("/twice");
    QDir().mkpath(folder);
    filetest::writeBytes(folder + "/a.txt", "a\n");
    QFile::link(folder + "/a.txt", folder + "/link.txt");
    // Three ways to the same file: the link named directly, then the link and the file itself
    // inside the folder.
    request.targetPaths = {folder + "/link.txt", folder};
    request.replaceWithoutOpen = true;
    typeStrings(QStringLiteral("a"), QStringLiteral("aa"));
    clickReplaceAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(filetest::readBytes(folder + "/a.txt"), QByteArray("aa\n"));
    EXPECT_EQ(endings, QStringList{QStringLiteral("1 Replaced.")});
}

// The file can be read and matched, but its folder is locked when the result has to be written.
// The file must keep its old contents, and the replacement that was not saved must not count,
// hence "Not found." at the end.
TEST_F(MultiFileRun, AFailedWriteBackIsARedLineWithTheWritersReason)
{
    const QString folder = temporaryFolder() + QStringLiteral("/locked");
    QDir().mkpath(folder);
    filetest::writeBytes(folder + "/a.txt", "alpha\n");
    request.targetPaths = {folder};
    request.replaceWithoutOpen = true;
    typeStrings(QStringLiteral("alpha"), QStringLiteral("omega"));
    {
        // The inner block limits the guard to the run, so it is gone before the file is read back.
        filetest::UnwritableGuard locked(folder);
        ASSERT_TRUE(locked.ok());
        clickReplaceAll();
        ASSERT_TRUE(waitForEnd());
    }
    EXPECT_EQ(filetest::readBytes(folder + "/a.txt"), QByteArray("alpha\n"));
    ASSERT_EQ(logLines().size(), 1);
    const QString expected = "Failed to save " + displayFileName(folder + "/a.txt") + "  ";
    EXPECT_TRUE(logLines().first().startsWith(expected)) << qPrintable(logLines().first());
    EXPECT_GT(logLines().first().size(), expected.size()); // the reason follows
    EXPECT_EQ(logLineColor(0), runRed());
    EXPECT_EQ(endings, QStringList{QStringLiteral("Not found.")});
}

// One file over the size limit, one just under it and one whose search fails, in a single run.
// Only small.txt adds to the total: its whole run of letters up to the end is one match.
TEST_F(MultiFileRun, FailuresOfEachFileAreRedLinesAndTheRunGoesOn)
{
    const QString folder = temporaryFolder() + QStringLiteral("/mixed");
    QDir().mkpath(folder);
    filetest::writeBytes(folder + "/big.txt", QByteArray(1 << 20, 'a'));
    filetest::writeBytes(folder + "/small.txt", QByteArray((1 << 20) - 1, 'a'));
    // The closing "!" keeps the pattern from reaching the end of the text after the letters. Forty
    // letters can be split into ones and twos in 165,580,141 ways, so a backtracking engine runs
    // into its limit before it can rule out a match.
    filetest::writeBytes(folder + "/hard.txt", QByteArray(40, 'a') + '!');
    request.targetPaths = {folder};
    request.excludeHugeFiles = true;
    request.hugeFileLimit = 1;
    finder().changeFindOptions(0x8);
    typeStrings(QStringLiteral("(a|aa)+$"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    const struct
    {
        const char *name;
        const char *message;
        QColor color;
    } expected[] = {
        {"big.txt", "File size exceeds 1MB ", runRed()}, // 1,048,576 bytes: skipped unread
        {"small.txt", "1 Found in ", black()},           // one byte less: read
        {"hard.txt", "Regular expression too complex for ", runRed()}, // the engine gave up
    };
    for (const auto &row : expected) {
        const QString path = folder + u'/' + QLatin1String(row.name);
        // Looks for the complete line, message and name together, so the order of the files does
        // not matter.
        const qsizetype at = lines.indexOf(row.message + displayFileName(path));
        ASSERT_GE(at, 0) << row.name << ": " << qPrintable(lines.join(u'|'));
        EXPECT_EQ(logLineColor(int(at)), row.color) << row.name;
    }
    EXPECT_EQ(endings, QStringList{QStringLiteral("1 Found.")});
}

// The file has 6 + 1,048,576 bytes, over the limit that makes the run skip big.txt in the test
// above. Since it is open, its text is searched all the same.
TEST_F(MultiFileRun, AnOpenDocumentIsNeverSizeTested)
{
    const QString folder = temporaryFolder() + QStringLiteral("/open");
    QDir().mkpath(folder);
    const QString big = folder + "/big.txt";
    filetest::writeBytes(big, "alpha\n" + QByteArray(1 << 20, 'b'));
    Vx5Document *document = Vx5Document::openDocumentWithPath(big, nullptr);
    ASSERT_TRUE(document);
    request.targetPaths = {folder};
    request.excludeHugeFiles = true;
    request.hugeFileLimit = 1;
    typeStrings(QStringLiteral("alpha"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(endings, QStringList{QStringLiteral("1 Found.")});
    ASSERT_EQ(markListEntries().size(), 1);
    // The mark refers to the open document, not just to the path.
    EXPECT_EQ(markListEntries().first().document, document);
}

// Both documents are in the run when it starts, and the second is closed before its turn. Its line
// must report the failure instead of the run using a document that is gone.
TEST_F(MultiFileRun, ADocumentClosedWhileTheRunHoldsItIsARedLine)
{
    Vx5Document *first = openDocument(QStringLiteral("alpha"));
    // A QPointer turns null once the document is deleted, so the action below can test it before
    // calling close().
    QPointer<Vx5Document> second = openDocument(QStringLiteral("alpha alpha"));
    ASSERT_TRUE(first && second);
    // Taken now because the document cannot be asked for its name after it is closed.
    const QString secondName = second->displayName();
    request.searchCurrentDocuments = true;
    // Closed while the first is searched, as its marks go into the list.
    whenFileCountShown(1, [&] {
        if (second)
            second->close();
    });
    typeStrings(QStringLiteral("alpha"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    ASSERT_EQ(logLines().size(), 2);
    EXPECT_EQ(logLines().at(1), "Failed to open " + secondName);
    EXPECT_EQ(logLineColor(1), runRed());
}

// Closes the only document between the start of a multi-replace and its end. The whole document
// counts as failed, so the total is "Not found." and the log has one line instead of one for each
// pair.
TEST_F(MultiFileRun, ADocumentClosedDuringItsPairStepsEndsThem)
{
    QPointer<Vx5Document> document = openDocument(QStringLiteral("a b c"));
    ASSERT_TRUE(document);
    const QString name = document->displayName();
    request.searchCurrentDocuments = true;
    run()->startMultiFileMultiReplace({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"1", "4"}});
    // The test rests on this: were the run already over when the start returned, closing the
    // document would come too late to matter.
    ASSERT_TRUE(run()->isRunning());
    document->close();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(logLines(), QStringList{"Failed to open " + name});
    EXPECT_EQ(endings, QStringList{QStringLiteral("Not found.")});
}

// SetUp leaves the request without paths or open documents, so each of the three kinds of start is
// refused with one beep, and neither busy state nor progress sheet follows.
TEST_F(MultiFileRun, NoTargetsOnlyBeeps)
{
    typeStrings(QStringLiteral("alpha"), QStringLiteral("omega"));
    const quint64 beeps = platform::Alert::beepCount();
    clickFindAll();
    clickReplaceAll();
    run()->startMultiFileMultiReplace({{"a", "b"}});
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 3);
    EXPECT_FALSE(run()->isBusy());
    EXPECT_FALSE(progress()->isVisible());
}

// A run over a folder without files still ends in the normal way and stays busy until Done. Until
// then the three kinds of start each beep once and change nothing, which is why endings still has
// one entry.
TEST_F(MultiFileRun, AnEmptyListEndsAtOnceAndEveryStartBeepsUntilDone)
{
    const QString empty = temporaryFolder() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    request.targetPaths = {empty};
    typeStrings(QStringLiteral("alpha"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(endings, QStringList{QStringLiteral("Not found.")});
    EXPECT_EQ(progress()->remainsText(), QStringLiteral("Not found."));
    EXPECT_TRUE(progress()->doneButton()->isEnabled());

    const quint64 beeps = platform::Alert::beepCount();
    clickFindAll();
    clickReplaceAll();
    run()->startMultiFileMultiReplace({{"a", "b"}});
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 3);
    EXPECT_EQ(endings.size(), 1);

    // Done after no hits leaves the mark list where it was; a new start works at once.
    clickDone();
    // Unlike after a run with hits, where Done brings the mark list forward.
    EXPECT_FALSE(markListShown());
    clickFindAll();
    ASSERT_TRUE(waitForEnd());
    // The second entry shows that the start after Done was a real run and not another beep.
    EXPECT_EQ(endings.size(), 2);
}

// A broken pattern is found before any file is touched: the run never becomes busy, and an alert
// names the position of the pair. The unclosed "(" is in the last row, after a row without a find
// string.
TEST_F(MultiFileRun, APairWithABadPatternStopsTheStartWithItsPosition)
{
    finder().changeFindOptions(0x8);
    request.targetPaths = {temporaryFolder()};
    QList<Vx5MultiReplacePair> rows{{"a", "b"}, {"", ""}, {"(", "x"}};
    // QString() is null, whereas the literal in the list above gives a string that is empty but
    // not null.
    rows[1].findString = QString(); // a row never filled in
    run()->startMultiFileMultiReplace(rows);
    settle();
    EXPECT_FALSE(run()->isBusy());
    ASSERT_FALSE(alertMessages().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Regular Expression Error!"));
    EXPECT_EQ(alertMessages().last(), QStringLiteral("An error was found at the 2th pair."));

    // No usable pair: nothing at all.
    const quint64 beeps = platform::Alert::beepCount();
    // The only row has an empty find string, so the start returns silently, without the beep that
    // missing targets cause.
    run()->startMultiFileMultiReplace({{"", "x"}});
    EXPECT_FALSE(run()->isBusy());
    EXPECT_EQ(platform::Alert::beepCount(), beeps);
}

// Runs a find and then a replace over two odd web archives and a plain text file. One archive
// nests arrays 100,000 deep and must be refused with a log line; the other has a U+0000 inside its
// encoding name and must still give its one hit. The plain file has to get its line in both
// passes.
TEST_F(MultiFileRun, HostileWebArchivesAreReadThroughTheGuardedReaderAndTheRunGoesOn)
{
    const QString folder = temporaryFolder() + QStringLiteral("/archives");
    QDir().mkpath(folder);
    const QByteArray page("<html><body><p>alpha</p></body></html>");
    BinaryPropertyListBuilder deep;
    deep.beginWebArchive();
    filetest::writeBytes(
        folder + "/deep.webarchive",
        deep.bytes(deep.webArchive(page, deep.ascii("UTF-8"),
                                   {{deep.ascii("WebSubresources"), deep.nestedArrays(100'000)}})));
    BinaryPropertyListBuilder zero;
    filetest::writeBytes(
        folder + "/zero.webarchive",
        zero.bytes(zero.webArchive(page, zero.utf16(QStringLiteral("UTF-8\u0000\u00e9")))));
    filetest::writeBytes(folder + "/plain.txt", "alpha\n");
    request.targetPaths = {folder};
    // Find comes first because it leaves the files as they are, so the replace pass meets the same
    // contents.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace all" : "find all");
        typeStrings(QStringLiteral("alpha"), QStringLiteral("beta"));
        replace ? clickReplaceAll() : clickFindAll();
        ASSERT_TRUE(waitForEnd());
        // The one nested too deeply is refused; the one whose string holds U+0000 is read.
        const QString log = logLines().join(u'|');
        EXPECT_TRUE(log.contains(QLatin1String("Failed to open deep.webarchive")))
            << qPrintable(log);
        EXPECT_TRUE(log.contains(QLatin1String("1 Found in zero.webarchive")) ||
                    log.contains(QLatin1String("1 Replaced in zero.webarchive")))
            << qPrintable(log);
        EXPECT_TRUE(log.contains(QLatin1String("plain.txt"))) << qPrintable(log);
        // The run stays busy until Done, so without this click the second pass would only beep.
        clickDone();
    }
}
