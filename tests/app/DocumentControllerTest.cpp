// The application controller: launch, document list, quitting with review, Close All, tiling.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QSet>
#include <QSignalSpy>

// Drives the shared application controller without its menus: launch steps, support folder,
// document list, quitting, Close All and tiling. Tests open untitled documents, queue alert
// answers by button index, call the controller and then let the event loop settle before counting
// what is left. Quitting has two ways to finish, an immediate reply or a later terminateNow
// signal, so the quit tests with edited documents check both. The controller is shared by the
// tests, so answers must be queued and signal spies attached before the call that uses them.
class DocumentController : public EditorFixture
{
protected:
    Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }
    // Marks the first `edited` documents as changed and leaves the rest clean. With count 3 and
    // edited 2, documents 0 and 1 are edited and document 2 is not. No window is passed, so each
    // document gets its own.
    QList<Vx5Document *> openUntitledDocuments(int count, int edited)
    {
        QList<Vx5Document *> docs;
        for (int i = 0; i < count; ++i) {
            docs.append(Vx5Document::openUntitled(false, nullptr));
            docs.last()->setDocumentEdited(i < edited);
        }
        return docs;
    }
};

TEST_F(DocumentController, LaunchRunsItsStepsInOrder)
{
    const QStringList expected = {"extensions",
                                  "modifierKeyMask",
                                  "characterSets",
                                  "createApplicationSupportDirectory",
                                  "initTemplates",
                                  "initDefaults",
                                  "initRecentMenu",
                                  "initCustumRulerUnit",
                                  "initExcludeFilesArray",
                                  "showFileDrawerAtRight"};
    // Only the first ten recorded steps are compared, so steps added after them do not break the
    // test, while one inserted among them does.
    EXPECT_EQ(controller()->launchSteps().mid(0, expected.size()), expected);
    EXPECT_EQ(gExcludeExtensionsArray.size(), 39);
    EXPECT_EQ(gExcludeExtensionsArray.first(), QStringLiteral("app"));
    // The apostrophes are part of the stored entry, not quoting added here.
    EXPECT_EQ(gExcludeExtensionsArray.last(), QStringLiteral("'clpp'"));
    EXPECT_EQ(gModifierKeyMask, 0x1E0000u);
    EXPECT_GT(gUnitConversionFactor[3], 0.0f);
    EXPECT_TRUE(gPlainTextExtensions.contains(QStringLiteral("php3")));
}

TEST_F(DocumentController, SupportFolderIsMadeWithItsSubFolders)
{
    ASSERT_TRUE(Vx5SupportFolder::create());
    EXPECT_TRUE(Vx5SupportFolder::path().endsWith(QStringLiteral("/.local/share/Vellox X")));
    for (const QString &name : Vx5SupportFolder::subFolderNames())
        EXPECT_TRUE(QFileInfo(Vx5SupportFolder::pathFor(name)).isDir()) << qPrintable(name);
}

TEST_F(DocumentController, FileInPlaceOfTheSupportFolderIsMovedAsideNotDeleted)
{
    const QString backups = Vx5SupportFolder::pathFor(QStringLiteral("backups"));
    // The folder has to go first, because a plain file cannot be created under a name that a
    // directory holds.
    QDir(backups).removeRecursively();
    QFile file(backups);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    // Closing writes the buffered bytes out, so the content is complete before create() moves the
    // file.
    file.close();
    ASSERT_TRUE(Vx5SupportFolder::create());
    EXPECT_TRUE(QFileInfo(backups).isDir());
    QFile aside(backups + QStringLiteral(".bak"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("keep me"));
    // Removed so that a later run does not find a leftover at the .bak name.
    aside.remove();
}

TEST_F(DocumentController, DocumentListIsDerivedFromTheWindows)
{
    EXPECT_TRUE(controller()->documents().isEmpty());
    EXPECT_EQ(controller()->countDocuments(), 0);
    EXPECT_FALSE(controller()->validateMenuItemTag(menutag::window::tileTwoWindowsHorizontally));
    EXPECT_EQ(controller()->currentDocumentOfNthWindow(1), nullptr);

    Vx6WindowController *window = newWindowController();
    // All three documents share one window, so the count below is of documents and not of windows,
    // and the tiling items must be valid even with a single window.
    for (int i = 0; i < 3; ++i)
        Vx5Document::openUntitled(false, window);
    EXPECT_EQ(controller()->countDocuments(), 3);
    for (int tag :
         {menutag::window::tileTwoWindowsHorizontally, menutag::window::tileTwoWindowsVertically,
          menutag::window::tileAllWindowsHorizontally, menutag::window::tileAllWindowsVertically,
          menutag::window::bringNextWindowToFront})
        EXPECT_TRUE(controller()->validateMenuItemTag(tag)) << tag;
    EXPECT_TRUE(controller()->validateMenuItemTag(menutag::file::newWindow));
    // Windows are numbered from one. With one window open, 0 and 2 both lie outside the range and
    // give null.
    EXPECT_EQ(controller()->currentDocumentOfNthWindow(0), nullptr);
    EXPECT_EQ(controller()->currentDocumentOfNthWindow(1), window->currentDocument());
    EXPECT_EQ(controller()->currentDocumentOfNthWindow(2), nullptr);
}

TEST_F(DocumentController, NewWindowAndNewTab)
{
    Vx5Document *first = controller()->createNewWindow();
    Vx5Document *tab = controller()->createNewTab();
    EXPECT_EQ(tab->windowController(), first->windowController());
    EXPECT_EQ(first->windowController()->currentDocument(), tab);
    Vx5Document *other = controller()->createNewWindow();
    EXPECT_NE(other->windowController(), first->windowController());
    // Three documents but two windows, since the tab joined the first window.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 2);
}

TEST_F(DocumentController, QuitWithoutEditedDocumentsClosesAllAtOnce)
{
    openUntitledDocuments(2, 0);
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateNow);
    // Closing may finish in queued events, so the count is read only after they have run.
    settle();
    EXPECT_EQ(controller()->countDocuments(), 0);
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(DocumentController, QuitWithOneEditedDocumentAsksOnlyItsOwnQuestion)
{
    openUntitledDocuments(2, 1);
    // Attached before the call, so a signal sent during it is counted too.
    QSignalSpy terminate(controller(), &Vx5DocumentController::terminateNow);
    answerAlerts({1}); // Don't Save
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    settle();
    // Comparing the whole list also proves that no summary question came first. With a single
    // edited document the user sees just that document's own alert.
    EXPECT_EQ(alertTitles(),
              QStringList{"Do you want to save changes to this document before closing?"});
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(DocumentController, QuitReviewOfSeveralEditedDocuments)
{
    struct Row
    {
        const char *what;
        std::initializer_list<int> answers;
        Vx5DocumentController::TerminateReply reply;
        int terminations;
        int documentsLeft;
    };
    // The first answer goes to the summary question: 0 reviews, 1 discards, 2 cancels. Later
    // answers go to the single documents. In the last row {0, 1, 2} starts the review, closes the
    // first edited document and cancels at the second, which leaves that one and the clean one: 2
    // documents and no termination.
    const Row rows[] = {
        {"cancel", {2}, Vx5DocumentController::TerminateCancel, 0, 3},
        {"discard", {1}, Vx5DocumentController::TerminateNow, 0, 0},
        {"review, don't save both", {0, 1, 1}, Vx5DocumentController::TerminateLater, 1, 0},
        {"review, cancel the second", {0, 1, 2}, Vx5DocumentController::TerminateLater, 0, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        openUntitledDocuments(3, 2);
        QSignalSpy terminate(controller(), &Vx5DocumentController::terminateNow);
        answerAlerts(row.answers);
        EXPECT_EQ(controller()->applicationShouldTerminate(), row.reply);
        settle();
        EXPECT_TRUE(alertTitles().first().startsWith(QStringLiteral("You have 2 documents")));
        // The signal belongs to the delayed reply alone. Discarding answers TerminateNow directly,
        // so its row expects 0 signals although the quit goes ahead.
        EXPECT_EQ(terminate.count(), row.terminations);
        EXPECT_EQ(controller()->countDocuments(), row.documentsLeft);
        // A cancelled review must also clear the pending state, or the next quit would start from
        // a stale one.
        EXPECT_FALSE(controller()->isTerminationPending());
        // Each row needs a fresh fixture, because a cancelled row leaves documents open and alert
        // titles would pile up. SetUp comes last so that the framework's own TearDown finds a
        // matching one.
        TearDown();
        SetUp();
    }
}

TEST_F(DocumentController, CloseAllReviewsWithoutQuitting)
{
    openUntitledDocuments(4, 2);
    QSignalSpy terminate(controller(), &Vx5DocumentController::terminateNow);
    // Two answers are enough for two edited documents: unlike quitting, Close All puts no summary
    // question before them.
    answerAlerts({1, 1}); // Don't Save, twice
    controller()->closeAll();
    settle();
    EXPECT_EQ(controller()->countDocuments(), 0);
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_FALSE(controller()->isTerminationPending());
    controller()->replyToApplicationShouldTerminate(true); // nothing pending: no effect
    EXPECT_EQ(terminate.count(), 0);
}

TEST_F(DocumentController, TilingPlacesEveryWindowInItsCell)
{
    controller()->tileDocWindow(0, false); // no documents: nothing happens
    openUntitledDocuments(3, 0);
    controller()->tileDocWindow(0, true);
    // Side by side, or in a second row where the screen is too narrow for three.
    QSet<QPair<int, int>> corners;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        corners.insert({window->geometry().left(), window->geometry().top()});
    // A set drops equal corners, so two windows placed on top of each other would give fewer than
    // 3.
    EXPECT_EQ(corners.size(), 3);
}
