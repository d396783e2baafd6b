// The untitled document of launch: a file opened after launch takes its place in its window,
// by whichever road the file comes; a file that cannot be opened leaves it where it was.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <unistd.h>

namespace {
// How a road is used: the file stays, or it disappears once chosen and before it is read.
enum class FileFate { Stays, Vanishes };

// Each road calls this at its own moment, after the files have been named and before the editor
// reads them, so that the failure comes from the reading and not from the choosing.
void vanish(const QStringList &paths, FileFate fate)
{
    if (fate == FileFate::Vanishes) {
        for (const QString &path : paths)
            QFile::remove(path);
    }
}

// A drag of the files from another application, dropped on the middle of the window.
void dropFiles(Vx6TabbedWindow *window, const QStringList &paths, FileFate fate)
{
    // Both events only point to this data, so it has to outlive them. It can live on the stack
    // because sendEvent returns after the event has been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint centre = window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // The files go between the two events: they still exist when the drag enters the window and
    // are gone when the drop is handled.
    vanish(paths, fate);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

// The File menu's Open command, with the file chosen in its panel.
void openWithOpenCommand(Vx6TabbedWindow *window, const QStringList &paths, FileFate fate)
{
    // The timer is set before the command is triggered because the panel is modal: trigger() does
    // not return until it closes, and this code runs inside the panel's own event loop.
    QTimer::singleShot(0, [paths, fate] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Removal waits for the panel's signal, so the file is still there while the panel checks
        // the chosen name.
        QObject::connect(dialog, &QFileDialog::filesSelected,
                         [paths, fate] { vanish(paths, fate); });
        // Only the first path is chosen, so this road opens one file however many it is given.
        dialog->selectFile(paths.first());
        // QFileDialog declares accept() protected, so it is invoked by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QAction *open = Vx5MainMenu::actionWithTag(window->menuBar(), menutag::file::open);
    ASSERT_TRUE(open);
    open->trigger();
}

// Another start of the editor handing its command line over on the session bus.
void handOverFromSecondStart(Vx6TabbedWindow *, const QStringList &paths, FileFate fate)
{
    // The process id keeps test runs that share a session bus from claiming the same name.
    const QString name = QStringLiteral("org.vellox.VelloxXTransient%1").arg(getpid());
    Vx5SingleInstance first(name);
    ASSERT_TRUE(first.becomePrimary());
    QObject::connect(&first, &Vx5SingleInstance::openRequested, controller(),
                     &Vx5DocumentController::applicationOpenFiles);
    // The bus tells its clients apart by connection, so a connection of its own lets the second
    // instance act as another process would.
    const QDBusConnection otherConnection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    Vx5SingleInstance second(name, otherConnection);
    vanish(paths, fate);
    // Slots run in the order they were connected. The spy comes after the controller, so once it
    // has counted the signal, applicationOpenFiles has already been called. Waiting for that also
    // keeps both local instances alive until the paths have arrived.
    QSignalSpy handedOver(&first, &Vx5SingleInstance::openRequested);
    ASSERT_TRUE(second.handOver(paths));
    // The files open once the call has been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() > 0; }));
}

struct Road
{
    // This also ends the generated test name, where GoogleTest accepts only letters, digits and
    // underscores, and it is compared with a literal in skipWithoutBus, so a renamed road has to
    // be renamed there too.
    const char *label;
    std::function<void(Vx6TabbedWindow *, const QStringList &, FileFate)> open;
};

const Road roads[] = {
    {"commandLineHandOver", handOverFromSecondStart},
    {"openCommand", openWithOpenCommand},
    {"drop", dropFiles},
};
} // namespace

class TransientDocument : public EditorFixture, public ::testing::WithParamInterface<Road>
{
protected:
    // Launch in start-up mode 0, and wait until opening has finished.
    Vx5Document *launchWithUntitledDocument()
    {
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5StartUpMode"), 0);
        controller()->applicationOpenUntitledFile();
        Vx5Document *untitled = controller()->currentDocument();
        if (!untitled)
            return nullptr;
        // The document exists as soon as the request returns, but its opening ends later in the
        // event loop. The spy has to be attached before control goes back to that loop, or the
        // signal would be missed and the wait would run its full 5 seconds.
        QSignalSpy opened(untitled, &Vx5Document::didOpen);
        EXPECT_TRUE(opened.wait(5000));
        settle();
        return untitled;
    }
    void skipWithoutBus()
    {
        if (std::string(GetParam().label) == "commandLineHandOver" &&
            !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }
};

TEST_P(TransientDocument, AFileOpenedAfterLaunchReplacesTheUntitledDocument)
{
    skipWithoutBus();
    // A QPointer turns null when its object is destroyed, which is how the test sees that the
    // document was released without touching freed memory.
    QPointer<Vx5Document> untitled = launchWithUntitledDocument();
    ASSERT_TRUE(untitled);
    QPointer<Vx6TabbedWindow> window = untitled->window();
    ASSERT_TRUE(Vx5Document::doesExistTransientDocument());

    const QString path = makeFile(QStringLiteral("notes.txt"), "first line\n");
    GetParam().open(window, {path}, FileFate::Stays);

    EXPECT_TRUE(QTest::qWaitFor([&] { return untitled.isNull(); }, 5000))
        << "the untitled document was released";
    ASSERT_FALSE(window.isNull());
    // One window, the same one as before, holding one tab: the file took the place of the untitled
    // document instead of being added beside it or given a new window.
    ASSERT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().first(), window.data());
    ASSERT_EQ(window->tabView()->numberOfTabViewItems(), 1);
    Vx5Document *opened = window->windowController()->currentDocument();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->documentName(), Vx5Document::cleanedUpPath(path));
    EXPECT_EQ(opened->string(), QStringLiteral("first line\n"));
    EXPECT_TRUE(alertTitles().isEmpty()) << qPrintable(alertTitles().join(", "));
}

TEST_P(TransientDocument, AFileThatCannotBeOpenedLeavesTheUntitledDocumentInItsWindow)
{
    skipWithoutBus();
    QPointer<Vx5Document> untitled = launchWithUntitledDocument();
    ASSERT_TRUE(untitled);
    QPointer<Vx6TabbedWindow> window = untitled->window();

    GetParam().open(window, {makeFile(QStringLiteral("gone.txt"))}, FileFate::Vanishes);
    // The failure is reported once the opening pass is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alertTitles().isEmpty(); }, 5000));
    // Pending events are run first, so that a late second alert or a late closing of the window
    // would show in the checks below.
    settle();

    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Vellox X Open Failed.")});
    ASSERT_FALSE(untitled.isNull());
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows(), QList<Vx6TabbedWindow *>{window.data()});
    // The list has to hold the untitled document alone, so the failed file left no half-opened
    // document behind in the window.
    EXPECT_EQ(window->windowController()->documents(), QList<Vx5Document *>{untitled.data()});
    EXPECT_TRUE(Vx5Document::doesExistTransientDocument()) << "still untouched";

    // The next file that opens still takes its place.
    GetParam().open(window, {makeFile(QStringLiteral("next.txt"))}, FileFate::Stays);
    EXPECT_TRUE(QTest::qWaitFor([&] { return untitled.isNull(); }, 5000));
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->tabView()->numberOfTabViewItems(), 1);
}

// Each test runs once per road, so two tests and three roads give six runs, told apart by the
// road's label.
INSTANTIATE_TEST_SUITE_P(Roads, TransientDocument, ::testing::ValuesIn(roads),
                         [](const auto &info) { return std::string(info.param.label); });

// A fixture without the road parameter, because what is tested here is the state of the untitled
// document and not how the file arrives.
class UntitledDocument : public EditorFixture
{
};

TEST_F(UntitledDocument, TypingIntoItEndsItsTransientRole)
{
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5StartUpMode"), 0);
    controller()->applicationOpenUntitledFile();
    QPointer<Vx5Document> untitled = controller()->currentDocument();
    ASSERT_TRUE(untitled);
    QSignalSpy opened(untitled.data(), &Vx5Document::didOpen);
    ASSERT_TRUE(opened.wait(5000));
    QTest::keyClicks(untitled->firstTextView(), QStringLiteral("x"));
    // The edit has to be registered before the file is opened, because an untouched document would
    // still be replaced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return untitled->isDocumentEdited(); }, 2000));

    controller()->applicationOpenFiles({makeFile(QStringLiteral("a.txt"))});
    EXPECT_TRUE(
        QTest::qWaitFor([] { return Vx6TabbedWindow::orderedWindows().size() == 2; }, 5000));
    settle();
    ASSERT_FALSE(untitled.isNull());
    EXPECT_EQ(untitled->string(), QStringLiteral("x"));
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 2) << "the file has a window of its own";
}
