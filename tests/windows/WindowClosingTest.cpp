// Closing whole windows: a window without tabs still closes, and closing a window of several
// tabs asks about each edited document in turn, waiting for each answer; Cancel ends it.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {
constexpr int kClose = menutag::file::close;
constexpr int kCloseWindow = menutag::file::closeWindow;
constexpr int kCloseAll = menutag::file::closeAll;

// Counts the firings of the close-all sequence's step timer, wherever they go.
class ClosingTimerCounter : public QObject
{
public:
    // A filter on the application sees the events of the objects in its thread, so the timer needs
    // no pointer here and may be created later.
    ClosingTimerCounter() { qApp->installEventFilter(this); }
    ~ClosingTimerCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The timer is known by its object name alone; timer events of other objects pass
        // uncounted.
        if (event->type() == QEvent::Timer &&
            watched->objectName() == QLatin1String("closingTimer"))
            ++count;
        // Returning false lets the event go on to its receiver, so counting does not hold up the
        // sequence.
        return false;
    }
};

// Looks the action up by tag in this window's own menu bar. A failed ASSERT ends only this helper,
// not the test that called it.
void trigger(Vx6TabbedWindow *window, int tag)
{
    QAction *action = Vx5MainMenu::actionWithTag(window->menuBar(), tag);
    ASSERT_TRUE(action);
    action->trigger();
}
} // namespace

class WindowClosing : public EditorFixture
{
protected:
    // A shown window with n untitled tabs, those at the given indexes edited by typing.
    Vx6WindowController *windowWithTabs(int n, const QList<int> &edited = {})
    {
        Vx6WindowController *controller = newWindowController();
        QList<Vx5Document *> documents;
        for (int i = 0; i < n; ++i)
            documents.append(Vx5Document::openUntitled(false, controller));
        // Opening finishes in the event loop, so all tabs must be ready before one is looked up by
        // index and typed into.
        EXPECT_TRUE(waitUntilOpened(documents));
        for (int i : edited) {
            Vx5Document *document = documentAt(controller, i);
            // The keys go to the document's first text view, so the document takes the focus
            // first. Typing makes the edit the way a user does, instead of setting the flag.
            document->makeFirstResponder();
            QTest::keyClicks(document->firstTextView(), QStringLiteral("edit"));
            // The edited state may follow the keystrokes a little later, and a close begun before
            // that would treat the document as unedited.
            EXPECT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
        }
        // Typing may have left another tab in front; each test starts from the first one.
        controller->tabView()->selectTabViewItemAtIndex(0);
        return controller;
    }
    // The tab item's identifier is the document itself. The index must be that of an existing tab,
    // because the item is used without a null check.
    static Vx5Document *documentAt(Vx6WindowController *controller, int index)
    {
        return controller->tabView()->tabViewItemAtIndex(index)->identifier();
    }
};

TEST_F(WindowClosing, AWindowWithoutTabsCloses)
{
    struct Row
    {
        const char *what;
        std::function<void(Vx6TabbedWindow *)> close;
    };
    // Each row closes an empty window by another route; all three must end the same way, with the
    // window destroyed and no question asked.
    const Row rows[] = {
        {"Close command", [](Vx6TabbedWindow *window) { trigger(window, kClose); }},
        {"Close Window command", [](Vx6TabbedWindow *window) { trigger(window, kCloseWindow); }},
        {"title-bar button", [](Vx6TabbedWindow *window) { window->close(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Vx6WindowController *controller = newWindowController();
        // QPointer turns null when the window is destroyed, which tells a closed window from one
        // that is merely hidden.
        QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
        window->makeKeyAndOrderFront();
        ASSERT_EQ(controller->tabView()->numberOfTabViewItems(), 0);
        row.close(window);
        settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(alertTitles().isEmpty());
    }
}

TEST_F(WindowClosing, TheTitleBarButtonClosesAWindowOfOneUneditedTab)
{
    Vx6WindowController *controller = windowWithTabs(1);
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowClosing, CancelInTheSaveQuestionEndsTheSequence)
{
    // Tabs 0 and 2 are edited, 1 and 3 are not. The unedited ones close without a question, so 0
    // and 2 are what Cancel must leave.
    Vx6WindowController *controller = windowWithTabs(4, {0, 2});
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    QPointer<Vx5Document> first = documentAt(controller, 0);
    QPointer<Vx5Document> third = documentAt(controller, 2);
    // Installed before the command is triggered, so the zero expected below covers the whole
    // sequence, not just the time after Cancel.
    ClosingTimerCounter timers;
    // The answers are used up in the order the alerts appear. The third document is never asked
    // about, because the sequence has ended by then.
    answerAlerts({0, 2}); // Review Changes..., then Cancel for the first document
    trigger(window, kCloseWindow);
    // State 0 also holds while no sequence runs, so it is waited for together with the second
    // alert.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return alertTitles().size() == 2 && controller->closingState() == 0; }, 5000));
    // Gives a step that was wrongly left behind the chance to run before the checks.
    settle();

    EXPECT_EQ(alertTitles(),
              (QStringList{"You have 2 documents with unsaved changes. Do you want to review "
                           "these changes when closing?",
                           "Do you want to save changes to this document before closing?"}));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(controller->documents(), (QList<Vx5Document *>{first, third}))
        << "the unedited tabs closed, the edited ones stay";
    EXPECT_EQ(controller->closingState(), 0);
    EXPECT_EQ(timers.count, 0) << "nothing keeps running after Cancel";
}

TEST_F(WindowClosing, DontSaveForEachEditedDocumentClosesTheWindow)
{
    Vx6WindowController *controller = windowWithTabs(3, {0, 2});
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    // One review question and one save question for each of the two edited documents make the
    // three alerts counted below.
    answerAlerts({0, 1, 1}); // Review Changes..., Don't Save, Don't Save
    trigger(window, kCloseWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(alertTitles().size(), 3);
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowClosing, TheSequenceWaitsForTheAnswerOfTheSaveSheet)
{
    // With a single edited document there is no review question; the first thing shown is the save
    // question of tab 1.
    Vx6WindowController *controller = windowWithTabs(3, {1});
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    // Without a responder the alert comes up as a real message box, found below as a child of the
    // window.
    platform::Alert::setResponder(nullptr); // a real sheet, answered with a click
    trigger(window, kCloseWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QMessageBox *>(); }, 5000));

    QMessageBox *sheet = window->findChild<QMessageBox *>();
    ASSERT_TRUE(sheet);
    // Counting starts once the sheet is up, so the steps that closed the unedited tabs are left
    // out.
    ClosingTimerCounter timers;
    // Lets everything already queued run; a sequence that did not wait would move on here and fail
    // the next checks.
    eventloopwaits::queuedEventsHandled();
    EXPECT_TRUE(sheet->isVisible());
    // Tabs 0 and 2 were unedited and have closed already: 3 - 2 leaves the one being asked about.
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(controller->closingState(), 1) << "waiting for the answer";
    EXPECT_EQ(timers.count, 0) << "nothing runs while the question is up";

    QPushButton *dontSave = nullptr;
    // The button is picked by its text, so the test does not depend on the order of the buttons.
    // If none matches, the pointer stays null and the ASSERT below stops the test.
    for (QAbstractButton *button : sheet->buttons()) {
        if (button->text() == QStringLiteral("Don't Save"))
            dontSave = qobject_cast<QPushButton *>(button);
    }
    ASSERT_TRUE(dontSave);
    QTest::mouseClick(dontSave, Qt::LeftButton);
    // The answered document held the last tab, so the window goes with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

TEST_F(WindowClosing, CancelInARealSheetEndsTheSequence)
{
    Vx6WindowController *controller = windowWithTabs(3, {1});
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    // A QPointer, so that a document wrongly closed would show up as null in the comparison below
    // and not as a dangling pointer.
    QPointer<Vx5Document> edited = documentAt(controller, 1);
    platform::Alert::setResponder(nullptr);
    trigger(window, kCloseWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QMessageBox *>(); }, 5000));
    auto *sheet = window->findChild<QMessageBox *>();
    ASSERT_TRUE(sheet);
    ClosingTimerCounter timers;
    for (QAbstractButton *button : sheet->buttons()) {
        if (button->text() == QStringLiteral("Cancel"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The click is handled through the event loop; state 0 marks the end of the sequence.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->closingState() == 0; }, 5000));
    settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(controller->documents(), QList<Vx5Document *>{edited.data()});
    EXPECT_EQ(controller->closingState(), 0);
    EXPECT_EQ(timers.count, 0);

    // Closing the window again asks again.
    trigger(window, kCloseWindow);
    // The box of the first round could still be a child of the window, so a box alone proves
    // nothing; state 1 shows that a new sequence is waiting.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->findChild<QMessageBox *>() && controller->closingState() == 1; },
        5000));
    EXPECT_TRUE(window->findChild<QMessageBox *>());
    EXPECT_EQ(controller->closingState(), 1);
}

TEST_F(WindowClosing, TheCloseAllCommandEndsAtCancel)
{
    Vx6WindowController *first = windowWithTabs(2, {1});
    Vx6WindowController *second = windowWithTabs(2, {0});
    // Picked out before closing starts, while the indexes still hold: once the unedited tab 0 of
    // the first window goes, its edited document moves from 1 to 0.
    const QList<Vx5Document *> edited = {documentAt(first, 1), documentAt(second, 0)};
    ClosingTimerCounter timers;
    // One answer is enough: Cancel in one window must also stop the other, whose edited document
    // is then never asked about.
    answerAlerts({2}); // Cancel in the first save question
    trigger(second->tabbedWindow(), kCloseAll);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Both windows must be back at 0. The alert check keeps the wait from ending before
            // the sequence has begun.
            return !alertTitles().isEmpty() && first->closingState() == 0 &&
                   second->closingState() == 0;
        },
        5000));
    settle();

    EXPECT_EQ(alertTitles(),
              QStringList{"Do you want to save changes to this document before closing?"});
    // The lists are joined in the order of the windows, so the result does not depend on which
    // window was asked first.
    EXPECT_EQ(first->documents() + second->documents(), edited)
        << "the unedited documents closed, the edited ones stay";
    EXPECT_EQ(first->closingState(), 0);
    EXPECT_EQ(second->closingState(), 0);
    EXPECT_EQ(timers.count, 0);
}
