// A new user's first session, in order and on real widgets, as one story: each step starts where
// the one before left the editor, so a fault that only shows after another step is caught.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5BackupInfo.h"
#include "document/Vx5Document.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/FileTestHelpers.h"
#include "support/TextViewInk.h"
#include "views/DocumentWidthUnits.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <unistd.h>

using platform::defaults;
using platform::Range;

namespace {

constexpr int kNew = menutag::file::newWindow;
constexpr int kCloseAll = menutag::file::closeAll;
constexpr int kSave = menutag::file::save;
constexpr int kShowInvisibles = menutag::view::showInvisibles;
// The width computed from five character cells later has to count the same padding as the text
// container, so it is taken from the container's own default.
constexpr qreal padding = platform::TextContainer::DefaultLineFragmentPadding;

// The lookup by tag comes first and a walk through the submenus second. The result is null when
// neither finds the tag, so callers must check it.
QAction *menuItem(Vx6TabbedWindow *window, int tag)
{
    for (QAction *menu : window->menuBar()->actions()) {
        // A bar entry may have no menu, and then there is nothing to announce. The signal goes to
        // the top menus, not to their submenus.
        if (menu->menu())
            emit menu->menu()->aboutToShow(); // validation sets titles and states
    }
    if (QAction *item = Vx5MainMenu::actionWithTag(window->menuBar(), tag))
        return item;
    // This walk looks at exactly one level below the top menus: bar entry, submenu, action. An
    // entry without a menu yields an empty list and is skipped.
    for (QAction *menu : window->menuBar()->actions()) {
        for (QAction *sub : menu->menu() ? menu->menu()->actions() : QList<QAction *>{}) {
            for (QAction *action : sub->menu() ? sub->menu()->actions() : QList<QAction *>{}) {
                if (action->data().toInt() == tag)
                    return action;
            }
        }
    }
    return nullptr;
}

// A failed assertion leaves this helper but not the test that called it, so the caller goes on to
// its own checks without the command having run.
void trigger(Vx6TabbedWindow *window, int tag)
{
    QAction *item = menuItem(window, tag);
    ASSERT_TRUE(item) << "menu item " << tag;
    item->trigger();
}

// Images of different size cannot be compared pixel by pixel, so the whole first image counts as
// different: 4 by 3 against 4 by 4 gives 12. Equal images give 0.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

// Text from an input method arrives in two steps: first as preedit, shown but not yet part of the
// document, then as a commit. The second event carries an empty preedit, which ends the
// composition, so the text is inserted once and not twice.
void commitFromInputMethod(QWidget *view, const QString &text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(view, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(view, &commit);
}

// Qt has no key code for characters such as 。, so the key is sent as unknown and the text alone
// says what was typed. This goes through the view's key handling, unlike the input method path
// above.
void typeKey(QWidget *view, const QString &character)
{
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, character, Qt::NoModifier);
}

// The bytes come back undecoded, so a test file in Shift_JIS with CRLF reaches the editor exactly
// as stored.
QByteArray fixture(const QString &name)
{
    return filetest::readBytes(QStringLiteral(VX_TEST_DATA_DIR "/app/") + name);
}

} // namespace

class NewUserSession : public EditorFixture
{
protected:
    // What the text view shows, without the caret.
    static QImage shot(Vx5TextView *view) { return textviewink::shotWithoutCaret(view); }

    // The title is picked by a click in the opened list, as a user would, so the pop-up's own
    // signals run. Setting the index from code could leave out those sent for a user's choice.
    static void choose(ScalePopUpButton *popUp, const QString &title)
    {
        const int item = popUp->findText(title);
        // findText gives -1 for a title that is not in the list, and no row could be clicked with
        // that.
        ASSERT_GE(item, 0) << title.toStdString();
        popUp->showPopup();
        QAbstractItemView *list = popUp->view();
        const QModelIndex index = list->model()->index(item, 0);
        // The row has to be scrolled into view first, because the click goes to the centre of its
        // visible rectangle.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return popUp->currentText() == title; }, 5000));
        settle();
    }

    // The settings are written after the base set-up and before the test body opens anything, so
    // the first document already sees plain text, the fixed font and size, and autosaving switched
    // on. The ink and line measurements further down rest on the font staying the same.
    void SetUp() override
    {
        EditorFixture::SetUp();
        resetBackups();
        defaults().setInteger(QStringLiteral("Vx5StartUpMode"), 0);
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setString(QStringLiteral("Vx5PlainFontName"),
                             QStringLiteral("Noto Sans Mono CJK JP"));
        defaults().setDouble(QStringLiteral("Vx5PlainFontSize"), 16.0);
        defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
        defaults().setBool(QStringLiteral("Vx5AutoSaveMode"), true);
        defaults().setInteger(QStringLiteral("Vx5AutoSaveInterval"), 3);
    }
    // Backups go last, so that one written while the base class tears down is removed too and
    // cannot greet the next test.
    void TearDown() override
    {
        EditorFixture::TearDown();
        resetBackups();
    }
    // The list in memory and the folder on disk are emptied together. Clearing one alone would
    // leave entries without files or files without entries.
    static void resetBackups()
    {
        controller()->backupInfoArray().clear();
        controller()->setOwnsBackupList(true);
        QDir(Vx5BackupInfo::backupsFolderPath()).removeRecursively();
    }

    // Another start of the editor handing its command line over on the session bus.
    static void handOverFromSecondStart(const QStringList &paths)
    {
        // The process id in the bus name keeps test runs going on at the same time from claiming
        // each other's name.
        const QString name = QStringLiteral("org.vellox.VelloxXSession%1").arg(getpid());
        Vx5SingleInstance first(name);
        // The first instance must own the name before the second tries to hand over, as otherwise
        // nobody would answer the call.
        ASSERT_TRUE(first.becomePrimary());
        QObject::connect(&first, &Vx5SingleInstance::openRequested, controller(),
                         &Vx5DocumentController::applicationOpenFiles);
        // Within one process the session bus connection is shared, so a second, separately named
        // connection is opened to make the second start a different peer on the bus.
        const QDBusConnection otherConnection = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("secondStart"));
        Vx5SingleInstance second(name, otherConnection);
        QSignalSpy handedOver(&first, &Vx5SingleInstance::openRequested);
        // The paths travel over the bus and come out of the first instance's signal, which is
        // connected to the controller as in a running editor. Both instances are local, so the
        // function must not return before the signal has been seen.
        ASSERT_TRUE(second.handOver(paths));
        // The files open once the call has been answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() > 0; }));
        // A request that has arrived is not yet an open file, so this waits until each path has
        // its document.
        ASSERT_TRUE(eventually([&] {
            return std::all_of(paths.begin(), paths.end(), [](const QString &path) {
                return Vx5Document::documentForPath(path) != nullptr;
            });
        }));
        eventloopwaits::queuedEventsHandled();
    }

    static Vx5SingleTextView *firstPane(Vx5Document *document)
    {
        return document->splitView()->textViewArray().first();
    }

    // Returns the laid-out lines as text, from the given character to the end of the document, so
    // that a test can compare line breaks as plain strings.
    static QStringList linesFrom(Vx5Document *document, qsizetype start)
    {
        QStringList lines;
        const QString text = document->string();
        document->splitView()->firstTextView()->layoutManager()->enumerateLineFragments(
            Range{start, text.size() - start}, [&](const platform::LineFragment &fragment) {
                // The layout may also report the line that contains the start. A fragment
                // beginning before it is left out: with start 20, one at 15 is skipped and one at
                // 20 is kept.
                if (fragment.characterRange.location >= start)
                    lines << text.mid(fragment.characterRange.location,
                                      fragment.characterRange.length);
                return true;
            });
        return lines;
    }

    // Columns of the painted view right of the text container's line end that are not
    // background.
    static int inkColumnsPastTheLineEnd(Vx5TextView *view)
    {
        view->setSelectedRange(Range{0, 0}); // the caret away from the line ends
        return textviewink::columnsPastTheLineEnd(view, shot(view));
    }
};

// The blocks share the untitled document, the window, the Japanese document with its view, and the
// second document, so their order cannot be changed freely. Assertions end the whole story where a
// later step could not go on, while expectations let it continue. Without a session bus the test
// is skipped, since the second step could not run.
TEST_F(NewUserSession, FromLaunchToSavingAFileWithAMark)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus for the command-line hand-over";

    // These pointers turn null when their object is deleted. That is how the next step sees the
    // untitled document go, and it keeps later checks from touching a dead object.
    QPointer<Vx5Document> untitled;
    QPointer<Vx6TabbedWindow> window;
    {
        SCOPED_TRACE("launch in start-up mode 0 shows an untitled window");
        controller()->applicationOpenUntitledFile();
        controller()->applicationDidFinishLaunching();
        untitled = controller()->currentDocument();
        ASSERT_TRUE(untitled);
        window = untitled->window();
        // Watched from here: the did-open step may run while the window becomes active.
        QSignalSpy opened(untitled.data(), &Vx5Document::didOpen);
        window->show();
        window->activateWindow(); // the user clicks into it
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0; }, 5000));
        // The user looks at it for a while: its idle work runs.
        untitled->splitView()->firstTextView()->spendTime();
        eventloopwaits::queuedEventsHandled();
        // The next step depends on this: a transient document is one whose place an opened file
        // may take.
        ASSERT_TRUE(Vx5Document::doesExistTransientDocument());
    }

    QPointer<Vx5Document> japanese;
    const QString japanesePath = makeFile(QStringLiteral("日本語.txt"),
                                          fixture(QStringLiteral("session-shift_jis-crlf.txt")));
    {
        SCOPED_TRACE("a Shift_JIS CRLF file from the command line takes the untitled one's place");
        handOverFromSecondStart({japanesePath});
        ASSERT_TRUE(QTest::qWaitFor([&] { return untitled.isNull(); }, 5000))
            << "the untitled document stays beside the file";
        // Comparing with the same window pointer shows that the window survived and just its
        // document changed. A new window in place of the old one would fail here.
        ASSERT_EQ(Vx6TabbedWindow::orderedWindows(), QList<Vx6TabbedWindow *>{window.data()});
        ASSERT_EQ(window->tabView()->numberOfTabViewItems(), 1);
        // The document is taken from the window, not looked up by path, which also proves that the
        // file landed in this window.
        japanese = window->windowController()->currentDocument();
        ASSERT_TRUE(japanese);
        ASSERT_TRUE(eventually([&] { return !japanese->isFinishingOpening(); }));
        // The file has CRLF line ends but the text holds plain \n. The original kind is kept
        // beside the text, as the next check shows, so that it is not lost.
        EXPECT_EQ(japanese->string(),
                  QStringLiteral("日本語のテキスト\nかな　カナ ｶﾅ\n最後の行\n"));
        EXPECT_EQ(japanese->openLineEndings(), LineEndingCRLF);
        EXPECT_NE(japanese->openNSEncoding(), platform::StringEncodings::UTF8);
        EXPECT_TRUE(alertTitles().isEmpty()) << qPrintable(alertTitles().join(", "));
    }
    // This is a plain pointer used by several steps below. It holds while the Japanese document
    // and its first pane stay open.
    Vx5TextView *view = japanese->splitView()->firstTextView();
    ASSERT_TRUE(view);

    {
        SCOPED_TRACE("200 % in the zoom pop-up paints the text twice as large");
        view->setSelectedRange(Range{0, 0});
        // The size at 100 % is measured before the zoom, because it is the yardstick for both the
        // enlarged and the restored text.
        const QRect original = textviewink::inkBox(shot(view));
        ASSERT_FALSE(original.isEmpty());
        ScalePopUpButton *popUp = firstPane(japanese)->textScrollView()->scaleMenu();
        choose(popUp, QStringLiteral("200%"));
        EXPECT_EQ(popUp->currentText(), QStringLiteral("200%"));
        // Zooming can move the visible part, so the start of the text is brought back before the
        // second measurement.
        view->scrollRangeToVisible(Range{0, 0});
        const QRect zoomed = textviewink::inkBox(shot(view));
        // The limits stay below a full doubling: ink 60 pixels high must grow beyond 96, and ink
        // 100 wide beyond 130.
        EXPECT_GT(zoomed.height(), original.height() * 1.6);
        EXPECT_GT(zoomed.width(), original.width() * 1.3);
        choose(popUp, QStringLiteral("100%"));
        EXPECT_NEAR(textviewink::inkBox(shot(view)).height(), original.height(), 3);
    }

    {
        SCOPED_TRACE("Prevent Editing through the pane's button refuses a typed key");
        QToolButton *toggle = firstPane(japanese)->textScrollView()->editingButton();
        ASSERT_TRUE(toggle);
        // The answer has to be waiting before the click, because the question is asked and
        // answered while the click is being handled.
        answerAlerts({0}); // OK in the question locks
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 1);
        ASSERT_FALSE(japanese->isEditable());
        const QString before = japanese->string();
        view->setFocus();
        // A letter and Backspace are both tried, since inserting and deleting are separate ways to
        // change the text.
        QTest::keyClicks(view, QStringLiteral("z"));
        QTest::keyClick(view, Qt::Key_Backspace);
        EXPECT_EQ(japanese->string(), before);
        QTest::mouseClick(toggle, Qt::LeftButton); // unlocking asks nothing
        EXPECT_TRUE(japanese->isEditable());
        // The count is still the 1 from locking, which shows that unlocking raised no second
        // question.
        EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 1);
    }

    {
        SCOPED_TRACE("Show Them paints the invisible characters");
        view->setSelectedRange(Range{0, 0});
        // The picture without invisible characters is the reference for both comparisons: the next
        // one must differ from it by more than 20 pixels, and the last must match it exactly.
        // Selection and scroll position must therefore not change between the shots.
        const QImage hidden = shot(view);
        trigger(window, kShowInvisibles);
        EXPECT_NE(japanese->showsInvisibles(), 0);
        const QImage shown = shot(view);
        EXPECT_GT(differingPixels(hidden, shown), 20);
        trigger(window, kShowInvisibles); // hidden again for the line ends that follow
        EXPECT_EQ(differingPixels(hidden, shot(view)), 0);
    }

    // The pieces typed below, letters from the input method and two 。 from the keyboard, must join
    // to exactly this string. The backup step looks for it as well.
    const QString typed = QStringLiteral("あいうえお。かきくけこさ。たち「つ」くカーキ");
    {
        SCOPED_TRACE("Japanese typed in mode 1 at five characters keeps the hanging cell inside");
        window->activateWindow(); // back from the pop-up, the user clicks into the text
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        japanese->setWordWrappingMode(1);
        // The old text ends with a line break, so what is typed from here starts a line of its own
        // and old characters cannot shift the breaks.
        const qsizetype start = japanese->string().size();
        view->setFocus();
        view->setSelectedRange(Range{start, 0});
        // Five characters go in before the width is set, because the width is derived from a
        // character cell that has been laid out.
        commitFromInputMethod(view, QStringLiteral("あいうえお"));
        const QVector<QRectF> first =
            view->layoutManager()->rectsForCharacterRange(Range{start, 1});
        ASSERT_EQ(first.size(), 1);
        // The cell width is measured from the first typed character, not assumed from the font
        // size, so the five-character width fits whatever the layout really uses.
        const views::DocumentWidthUnits units{padding, first[0].width(), 3, 1};
        const float width = float(units.storedWidth(5));
        // The split view and the document are given the same width. Setting one alone would leave
        // the shown width and the document's own value apart.
        japanese->splitView()->changeDocumentWidth(width, 0);
        japanese->setDocWidth(width);
        settle();
        view->setFocus();
        typeKey(view, QStringLiteral("。"));
        commitFromInputMethod(view, QStringLiteral("かきくけこさ"));
        typeKey(view, QStringLiteral("。"));
        commitFromInputMethod(view, QStringLiteral("たち「つ」くカーキ"));
        settle();
        ASSERT_TRUE(japanese->string().endsWith(typed));
        // Five cells fit on a line. The first 。 may not start a line, so it hangs as a sixth cell.
        // Line three stops at four, because 「 may not end a line and moves down. Line four stops
        // at four as well: カ would fit, but then ー would start the next line, so both move.
        EXPECT_EQ(linesFrom(japanese, start).join(u'|'),
                  QStringLiteral("あいうえお。|かきくけこ|さ。たち|「つ」く|カーキ"));
        // The hanging 。 is the character that could be painted beyond the line end, so not a
        // single column of ink may show there.
        EXPECT_EQ(inkColumnsPastTheLineEnd(view), 0);
    }

    QPointer<Vx5Document> second;
    {
        SCOPED_TRACE("switching to a new window writes the autosave copy into backups");
        // The command returns no document, so the list from before is kept and the new one is
        // found as the entry it lacks.
        const QList<Vx5Document *> before = controller()->documents();
        trigger(window, kNew);
        for (Vx5Document *document : controller()->documents()) {
            if (!before.contains(document))
                second = document;
        }
        ASSERT_TRUE(second);
        ASSERT_TRUE(waitUntilOpened({second.data()}));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return controller()->currentDocument() == second; }, 5000));
        ASSERT_NE(second.data(), japanese.data());
        ASSERT_NE(second->window(), window.data());
        ASSERT_TRUE(QTest::qWaitForWindowActive(second->window()));
        // The copy is written some time after the switch, so the test waits for the backup record
        // before it asks for the file's name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return japanese->backupInfo() != nullptr; }, 3000));
        const QString copy = japanese->backupInfo()->backupName();
        // The folder of the copy and the backups folder both go through QFileInfo, so that they
        // are compared as absolute paths in the same form.
        EXPECT_EQ(
            QFileInfo(copy).absolutePath(),
            QFileInfo(Vx5SupportFolder::pathFor(QStringLiteral("backups"))).absoluteFilePath());
        const QByteArray bytes = filetest::readBytes(copy);
        // The copy is in the document's own encoding, so the typed text is encoded the same way
        // before the search. The rest of the file stands before it, hence a search and not a
        // comparison.
        const QByteArray typedBytes =
            encodings::encode(typed, japanese->openNSEncoding(), false).bytes;
        // Any byte array contains an empty one, so without this guard a failed encoding would let
        // the next check pass.
        ASSERT_FALSE(typedBytes.isEmpty());
        EXPECT_TRUE(bytes.contains(typedBytes)) << "the copy holds what was typed";
    }

    {
        SCOPED_TRACE("Close All then Cancel in the save question closes nothing");
        Vx5TextView *secondView = second->splitView()->firstTextView();
        secondView->setFocus();
        QTest::keyClicks(secondView, QStringLiteral("draft"));
        // Both documents must be edited before Close All. With unsaved changes in both, a Cancel
        // that stopped just one of them would show up as a second question or a closed window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return second->isDocumentEdited(); }, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return japanese->isDocumentEdited(); }, 2000));
        const QString question =
            QStringLiteral("Do you want to save changes to this document before closing?");
        answerAlerts({2}); // Cancel
        trigger(second->window(), kCloseAll);
        // The closing state is also 0 before anything starts, so it proves nothing alone. Together
        // with the question having been asked, it means that closing began and was called off in
        // both windows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return alertTitles().contains(question) &&
                       japanese->windowController()->closingState() == 0 &&
                       second->windowController()->closingState() == 0;
            },
            5000));
        // The checks are repeated after the event loop has settled, so that a close or a question
        // still on its way is caught too.
        settle();
        EXPECT_EQ(alertTitles().count(question), 1);
        ASSERT_FALSE(japanese.isNull());
        ASSERT_FALSE(second.isNull());
        EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 2);
        EXPECT_EQ(japanese->windowController()->closingState(), 0);
        EXPECT_EQ(second->windowController()->closingState(), 0);
    }

    {
        SCOPED_TRACE("a UTF-8 file with a mark keeps it through Save");
        // A hex escape runs on as long as hex digits follow. It ends here because m is not one;
        // text starting with a letter from a to f would be swallowed into the escape.
        const QString path = makeFile(QStringLiteral("marked.txt"), "\xEF\xBB\xBFmarked text\n");
        controller()->applicationOpenFiles({path});
        Vx5Document *marked = Vx5Document::documentForPath(path);
        ASSERT_TRUE(marked);
        ASSERT_TRUE(waitUntilOpened({marked}));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return controller()->currentDocument() == marked; }, 5000));
        // The mark belongs to the file, not to the text: the document begins with the m.
        ASSERT_EQ(marked->string(), QStringLiteral("marked text\n"));
        Vx5TextView *markedView = marked->splitView()->firstTextView();
        markedView->setFocus();
        // Typing at position 0 is the case most likely to disturb the mark, as the new text has to
        // land directly behind it in the file.
        markedView->setSelectedRange(Range{0, 0});
        QTest::keyClicks(markedView, QStringLiteral("new "));
        ASSERT_TRUE(QTest::qWaitFor([&] { return marked->isDocumentEdited(); }, 2000));
        trigger(marked->window(), kSave);
        // The edited state clears once the save is through, so the file is read after this wait
        // and not before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !marked->isDocumentEdited(); }, 5000));
        EXPECT_EQ(filetest::readBytes(path), QByteArray("\xEF\xBB\xBFnew marked text\n"));
    }
}
