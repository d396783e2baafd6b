// The preferences window as the user meets it: the Preferences... item, the toolbar's Show All,
// Previous and Next, the overview, the commit of typed values and the panes' refresh.
#include "PrefsFixture.h"

#include "find/Vx5PreferencesLink.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefOverview.h"
#include "prefs/Vx6PrefPane.h"
#include "prefs/Vx6PrefPaneView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A pane for the rows whose view another subsystem supplies, with a field on a second tab
// page and the Auto Index pane's two refresh messages.
class StubPaneView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    // The key names the settings this stub writes: the text goes under the key itself and the
    // number under the key plus "Number". Each stub is given a different key, so two stubs never
    // overwrite each other's values.
    explicit StubPaneView(const QString &key) : Vx6PrefPaneView(nullptr), m_key(key)
    {
        auto *tabs = new QTabWidget(this);
        // The first page stays empty on purpose of the layout: with both fields on the second
        // page, a test can switch to page one and leave typed text in widgets that are not
        // visible.
        auto *first = new QWidget;
        auto *second = new QWidget;
        auto *inner = new QVBoxLayout(second);
        field = new QLineEdit;
        spinBox = new QSpinBox;
        inner->addWidget(field);
        inner->addWidget(spinBox);
        tabs->addTab(first, "One");
        tabs->addTab(second, "Two");
        (new QVBoxLayout(this))->addWidget(tabs);
        // Storing happens on editingFinished, not on each keystroke, so typed text reaches the
        // settings only once something ends the edit. The counter tells a test whether that
        // happened at all, even when the stored text would be the same.
        connect(field, &QLineEdit::editingFinished, this, [this] {
            ++commits;
            storeSetting(m_key, field->text());
        });
        connect(spinBox, &QSpinBox::editingFinished, this,
                [this] { storeSetting(m_key + "Number", spinBox->value()); });
    }
    // Left empty, so a refresh from the settings cannot replace text that a test has typed but not
    // yet committed.
    void dispCurrentStates() override {}
    // Q_INVOKABLE lets a caller reach these two by name through the meta-object, without knowing
    // this class. They only count their calls.
    Q_INVOKABLE void setupIndexPopupButton() { ++indexRebuilds; }
    Q_INVOKABLE void updateIndexTable() { ++tableRebuilds; }

    QLineEdit *field = nullptr;
    QSpinBox *spinBox = nullptr;
    int commits = 0;
    int indexRebuilds = 0;
    int tableRebuilds = 0;

private:
    QString m_key;
};

// A Qt message handler is a plain function pointer and cannot capture anything, so the messages
// are gathered in a global. Clear it before installing the handler, or messages from an earlier
// use remain in it.
QStringList gLogged;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gLogged.append(message);
}

} // namespace

// The helpers read the panes through prefsWindow(), so they may be called only after
// openPreferences() has built the window. Which panes get stubs is found out at run time by asking
// each for its view, so a pane that has its own view is left as it is.
class PrefsWindow : public PrefsFixture
{
protected:
    // Gives every pane without a view of its own a stub, so all thirteen can be walked.
    void giveStubsToPanesWithoutView(const QStringList &except = {})
    {
        for (const QString &identifier : prefsWindow()->identifiers()) {
            Vx6PrefPane *pane = prefsWindow()->pane(identifier);
            if (pane->mainView() || except.contains(identifier))
                continue;
            auto *stub = new StubPaneView("StubPane " + identifier);
            // The parent gives the stub an owner and keeps it from being a top-level window of its
            // own. It is hidden explicitly so that it stays out of sight until its pane is
            // selected.
            stub->setParent(prefsWindow());
            stub->hide();
            pane->setMainView(stub);
        }
    }
    // The first pane still without a view of its own, or none.
    QString paneWithoutView() const
    {
        // The search follows the order of identifiers(). An empty result means that no pane lacks
        // a view, and the tests that need a stub then skip themselves.
        for (const QString &identifier : prefsWindow()->identifiers()) {
            if (!prefsWindow()->pane(identifier)->mainView())
                return identifier;
        }
        return {};
    }
    StubPaneView *stubOf(const QString &identifier) const
    {
        // The cast gives null when the pane has a view of another class or none, so callers assert
        // the result before using it.
        return qobject_cast<StubPaneView *>(prefsWindow()->pane(identifier)->mainView());
    }
};

TEST_F(PrefsWindow, PreferencesItemOpensTheOverviewOfThirteenPanesInThreeCategories)
{
    Vx6PrefsWindow *window = openPreferences();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences"));
    // The order matters as well as the names: Previous and Next walk the panes in this sequence.
    EXPECT_EQ(
        window->identifiers(),
        QStringList({"General", "New Document", "Open", "Print", "Save", "Key Bindings", "Find",
                     "Completion", "Wordwrap", "Encoding", "HTML", "Coloring", "AutoIndex"}));
    // Identifier and label differ here: the pane is looked up as "AutoIndex" but shown as "Auto
    // Index". Code that looks up a pane must not mix the two.
    EXPECT_EQ(window->pane("AutoIndex")->label(), QStringLiteral("Auto Index"));
    EXPECT_FALSE(window->previousAction()->isEnabled());
    EXPECT_FALSE(window->nextAction()->isEnabled());
    EXPECT_EQ(window->overview()->findChildren<QToolButton *>().size(), 13);
    QStringList headings;
    for (QLabel *label : window->overview()->findChildren<QLabel *>())
        headings.append(label->text());
    EXPECT_EQ(headings, QStringList({"Application", "Edit", "View"}));
    QStringList items;
    // Separators are turned into a bar so that their place in the toolbar is compared too. Only
    // the first four panes have a button there; the others are reached from the overview or
    // through their actions.
    for (QAction *action : window->prefsToolBar()->actions())
        items.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(items, QStringList({"Show All", "Previous", "Next", "|", "General", "New Document",
                                  "Open", "Print"}));
    EXPECT_FALSE(window->pane("General")->icon().isNull());
}

TEST_F(PrefsWindow, ATallerPaneOrAFrameFromALargerScreenStaysOnTheScreen)
{
    // The stored frame starts 100 pixels left of the right edge but is 300 wide, so taken
    // literally it would run about 200 pixels off the screen. It has to be stored before the
    // window is opened, because the overview's position is checked straight after that.
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    platform::UserDefaults::standard().setString(
        QStringLiteral("NSWindow Frame Vx6PrefsPanel"),
        QStringLiteral("%1 %2 300 200").arg(available.right() - 100).arg(available.bottom() - 60));
    Vx6PrefsWindow *window = openPreferences();
    ASSERT_TRUE(window);
    EXPECT_TRUE(available.contains(window->frameGeometry())) << "the overview";
    for (const QString pane : {"General", "New Document", "Key Bindings"}) {
        SCOPED_TRACE(pane.toStdString());
        Vx6PrefController::sharedPrefsController()->selectPrefItemByLabel(pane);
        // The height is asserted first because a frame taller than the available area could not
        // lie inside it wherever it was moved, and the position check would then say nothing
        // useful.
        ASSERT_LE(window->frameGeometry().height(), available.height());
        EXPECT_TRUE(available.contains(window->frameGeometry()));
    }
}

TEST_F(PrefsWindow, NextWrapsFromTheLastPaneToGeneralAndPreviousBack)
{
    openPreferences();
    giveStubsToPanesWithoutView();
    clickToolBarItem(prefsWindow()->paneAction("General"));
    EXPECT_EQ(windowTitle(), QStringLiteral("General"));
    EXPECT_TRUE(prefsWindow()->paneAction("General")->isChecked());
    EXPECT_TRUE(prefsWindow()->nextAction()->isEnabled());
    QStringList walked;
    // Thirteen steps from General make one full round: step 1 reaches New Document, step 12 (index
    // 11) AutoIndex, and step 13 wraps to General. One step back from there must wrap the other
    // way, to AutoIndex.
    for (int i = 0; i < 13; ++i) {
        clickToolBarItem(prefsWindow()->nextAction());
        walked.append(prefsWindow()->activePane()->identifier());
    }
    EXPECT_EQ(walked.first(), QStringLiteral("New Document"));
    EXPECT_EQ(walked.at(11), QStringLiteral("AutoIndex"));
    EXPECT_EQ(walked.last(), QStringLiteral("General"));
    clickToolBarItem(prefsWindow()->previousAction());
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("AutoIndex"));
    EXPECT_EQ(windowTitle(), QStringLiteral("Auto Index"));
}

TEST_F(PrefsWindow, OnTheOverviewPreviousAndNextAreDisabledAndDoNothing)
{
    openPreferences();
    // A pane is opened first so that Show All has something to undo: the active pane, the window
    // title and the checked toolbar item.
    clickToolBarItem(prefsWindow()->paneAction("Open"));
    clickToolBarItem(prefsWindow()->showAllAction());
    EXPECT_EQ(prefsWindow()->activePane(), nullptr);
    EXPECT_EQ(windowTitle(), QStringLiteral("Preferences"));
    EXPECT_FALSE(prefsWindow()->paneAction("Open")->isChecked());
    for (QAction *navigation : {prefsWindow()->previousAction(), prefsWindow()->nextAction()}) {
        EXPECT_FALSE(navigation->isEnabled());
        // The action and its toolbar button are checked separately, and then the button is clicked
        // as well, so that a click on the overview is shown to select nothing.
        auto *button =
            qobject_cast<QToolButton *>(prefsWindow()->prefsToolBar()->widgetForAction(navigation));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled());
        clickToolBarItem(navigation);
        EXPECT_EQ(prefsWindow()->activePane(), nullptr);
    }
}

TEST_F(PrefsWindow, ReselectingTheActivePaneSendsNothing)
{
    openPreferences();
    const QString stubbed = paneWithoutView();
    if (stubbed.isEmpty())
        GTEST_SKIP() << "every pane has its own view";
    giveStubsToPanesWithoutView();
    openPaneFromOverview(stubbed);
    StubPaneView *print = stubOf(stubbed);
    ASSERT_TRUE(print);
    // setText() does not emit editingFinished, so the text is present but uncommitted. If
    // selecting the pane again ended the edit as a real switch does, the counter would rise to 1.
    print->field->setText("typed");
    QAction *item = prefsWindow()->paneAction(stubbed);
    if (prefsWindow()->prefsToolBar()->widgetForAction(item))
        clickToolBarItem(item);
    else
        item->trigger(); // the pane's item is not in the toolbar: its menu item
    settle();
    EXPECT_EQ(print->commits, 0);
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), stubbed);
    EXPECT_TRUE(prefsWindow()->paneAction(stubbed)->isChecked());
}

TEST_F(PrefsWindow, TypedValuesOnAnyTabPageAreWrittenOnPaneSwitchCloseAndQuit)
{
    auto &defaults = platform::UserDefaults::standard();
    openPreferences();
    const QString stubbed = paneWithoutView();
    if (stubbed.isEmpty())
        GTEST_SKIP() << "every pane has its own view";
    giveStubsToPanesWithoutView();
    openPaneFromOverview(stubbed);
    StubPaneView *print = stubOf(stubbed);
    // These must match the keys that giveStubsToPanesWithoutView() and the stub's constructor put
    // together, including the space after "StubPane".
    const QString textKey = "StubPane " + stubbed, numberKey = textKey + "Number";
    auto *tabs = print->findChild<QTabWidget *>();
    // The second page has to be in front before the field can take the keyboard focus.
    tabs->setCurrentIndex(1);
    print->field->setFocus();
    QTest::keyClicks(print->field, "switch");
    // Selecting first makes the typed digits replace the spin box's initial 0 instead of being
    // added to it.
    print->spinBox->selectAll();
    QTest::keyClicks(print->spinBox, "42");
    tabs->setCurrentIndex(0); // the fields now sit on a hidden page
    clickToolBarItem(prefsWindow()->nextAction());
    EXPECT_EQ(defaults.stringForKey(textKey), QStringLiteral("switch"));
    EXPECT_EQ(defaults.integerForKey(numberKey), 42);

    // Going back shows the same stub again, still on its first tab page, so this edit too is made
    // in a field on a hidden page. The earlier "switch" is selected so that the new text replaces
    // it.
    clickToolBarItem(prefsWindow()->previousAction());
    print->field->selectAll();
    QTest::keyClicks(print->field, "close");
    prefsWindow()->close();
    EXPECT_EQ(defaults.stringForKey(textKey), QStringLiteral("close"));

    // The stub pointer is used again after the close, so this part relies on closing the window
    // keeping its panes alive: reopening brings back the same view and not a new one.
    openPreferences();
    print->field->selectAll();
    QTest::keyClicks(print->field, "quit");
    // quit() has no effect before the event loop runs, so it is queued with a zero timer and
    // carried out once exec() has started.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    EXPECT_EQ(defaults.stringForKey(textKey), QStringLiteral("quit"));
    // The settings store is shared, so the two keys made up for this test are taken out again.
    for (const QString &key : {textKey, numberKey})
        defaults.removeObject(key);
}

TEST_F(PrefsWindow, SelectingBeforeTheWindowExistsDoesNothing)
{
    auto *controller = Vx6PrefController::sharedPrefsController();
    // The fixture throws the window away after each test, which makes this hold. Were a window
    // left over, the calls below would act on it and the test would prove nothing.
    ASSERT_EQ(controller->prefsWindow(), nullptr);
    Vx5PreferencesLink::selectPrefItemByLabel("Find");
    controller->selectPrefItemByLabel("General");
    controller->updatePrefItemByLabel("General");
    EXPECT_EQ(controller->prefsWindow(), nullptr);
    // The controller's pointer alone would miss a window that was created but not recorded there,
    // so the application's top-level widgets are searched too.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Vx6PrefsWindow *>(widget));
}

TEST_F(PrefsWindow, APaneWithoutAViewHasItsItemsDisabledAndStaysUnselected)
{
    openPreferences();
    if (prefsWindow()->pane("Print")->mainView())
        GTEST_SKIP() << "the Print pane has its own view";
    // The overview's buttons carry the pane's identifier as their object name.
    auto *overviewButton = prefsWindow()->overview()->findChild<QToolButton *>("Print");
    ASSERT_TRUE(overviewButton);
    EXPECT_FALSE(overviewButton->isEnabled());
    // General is made active first, so there is a selection that the refused click on Print must
    // leave in place.
    clickToolBarItem(prefsWindow()->paneAction("General"));
    QAction *print = prefsWindow()->paneAction("Print");
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(prefsWindow()->prefsToolBar()->widgetForAction(print)->isEnabled());
    clickToolBarItem(print);
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("General"));
    EXPECT_TRUE(prefsWindow()->paneAction("General")->isChecked());
    EXPECT_FALSE(print->isChecked());

    gLogged.clear();
    // The earlier handler is put back right after the one call under test, so that messages from
    // the rest of the run go where they did before. The check uses contains(), so other messages
    // logged during the call do no harm.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    EXPECT_FALSE(prefsWindow()->selectPaneWithIdentifier("Print"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gLogged.contains(QStringLiteral("Preference Pane \"Print\" has no view")));
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("General"));
}

// The panes as they are built today: Previous and Next walk those that show something, in the
// registry's order, round and round.
TEST_F(PrefsWindow, PreviousAndNextWalkEveryPaneWithAViewInOrderAndWrap)
{
    openPreferences();
    // The expected walk is worked out from the panes that have a view at this moment, so the test
    // needs no change when another pane gains one.
    QStringList withView;
    for (const QString &identifier : prefsWindow()->identifiers()) {
        if (prefsWindow()->pane(identifier)->mainView())
            withView.append(identifier);
    }
    // With a single pane the walk could not show any order. General must come first because the
    // walk starts there and both expected lists are built on that.
    ASSERT_GE(withView.size(), 2);
    ASSERT_EQ(withView.first(), QStringLiteral("General"));
    clickToolBarItem(prefsWindow()->paneAction("General"));

    QStringList forward;
    for (int i = 0; i < withView.size(); ++i) {
        clickToolBarItem(prefsWindow()->nextAction());
        forward.append(prefsWindow()->activePane()->identifier());
        EXPECT_EQ(windowTitle(), prefsWindow()->activePane()->label());
        EXPECT_EQ(activeView(), prefsWindow()->pane(forward.last())->mainView());
        EXPECT_TRUE(activeView()->isVisible());
    }
    // With views for General, Open and Find, say, forward gives Open, Find, General. Since that
    // walk ends on General, going backward gives Find, Open, General, which is the list reversed.
    EXPECT_EQ(forward, withView.mid(1) + QStringList{withView.first()});

    QStringList backward;
    for (int i = 0; i < withView.size(); ++i) {
        clickToolBarItem(prefsWindow()->previousAction());
        backward.append(prefsWindow()->activePane()->identifier());
    }
    QStringList reversed(withView.rbegin(), withView.rend());
    EXPECT_EQ(backward, reversed);

    for (const QString &identifier : prefsWindow()->identifiers())
        EXPECT_EQ(prefsWindow()->paneAction(identifier)->isEnabled(), withView.contains(identifier))
            << identifier.toStdString();
}

TEST_F(PrefsWindow, APaneThatGetsItsViewJoinsTheWalkAndItsItemIsEnabled)
{
    openPreferences();
    if (prefsWindow()->pane("Print")->mainView())
        GTEST_SKIP() << "the Print pane has its own view";
    // Open is the pane just before Print in the order, so a single Next shows whether Print has
    // joined the walk.
    clickToolBarItem(prefsWindow()->paneAction("Open"));
    EXPECT_FALSE(prefsWindow()->paneAction("Print")->isEnabled());
    // The stubs arrive while the window is already open and another pane is showing. The five
    // panes named here stay without a view; none of them lies between Open and Save, so they do
    // not affect the two steps below.
    giveStubsToPanesWithoutView({"Completion", "Wordwrap", "HTML", "Coloring", "AutoIndex"});
    clickToolBarItem(prefsWindow()->nextAction());
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("Print"));
    EXPECT_TRUE(prefsWindow()->paneAction("Print")->isEnabled());
    EXPECT_TRUE(prefsWindow()->paneAction("Print")->isChecked());
    clickToolBarItem(prefsWindow()->nextAction());
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("Save"));
}

TEST_F(PrefsWindow, FindOpensItsPaneThroughTheLinkAndTheOverviewSortsByName)
{
    openPreferences();
    giveStubsToPanesWithoutView();
    Vx5PreferencesLink::showPrefPanel();
    Vx5PreferencesLink::selectPrefItemByLabel("Find");
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("Find"));
    Vx6PrefController::sharedPrefsController()->sortByAlphabet();
    // Sorting leads back to the overview, so the Find pane chosen just before is no longer active.
    EXPECT_EQ(prefsWindow()->activePane(), nullptr);
    QStringList order;
    for (QToolButton *button : prefsWindow()->overview()->findChildren<QToolButton *>())
        order.append(button->text());
    // Sorting goes by the shown label. The category headings are gone, since one alphabetical list
    // runs across all categories.
    EXPECT_EQ(order.first(), QStringLiteral("Auto Index"));
    EXPECT_EQ(order.last(), QStringLiteral("Wordwrap"));
    EXPECT_TRUE(prefsWindow()->overview()->findChildren<QLabel *>().isEmpty());
}

TEST_F(PrefsWindow, AlertsAreSheetsOnTheWindowWithTheirTexts)
{
    openPreferences();
    auto *controller = Vx6PrefController::sharedPrefsController();
    controller->AlertNextDoc();
    controller->AlertNextLaunch();
    controller->AlertNextLaunchAndDoc();
    // The count is asserted before at() is used, because at() must not be called with an index
    // beyond the end of the list. The messages are kept in the order of the calls.
    ASSERT_EQ(alertMessages().size(), 3);
    EXPECT_TRUE(alertMessages().at(0).contains("next document"));
    EXPECT_TRUE(alertMessages().at(1).contains("next time"));
    EXPECT_TRUE(alertMessages().at(2).contains("starts again"));
    EXPECT_TRUE(prefsWindow()->isVisible());
}

#include "PrefsWindowTest.moc"
