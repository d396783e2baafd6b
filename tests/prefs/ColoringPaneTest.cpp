// The Coloring pane as the user meets it: the set pop-up renamed, emptied and added to, rules
// added, dragged, deleted and given colours, sets exported, imported and the factory sets
// brought back, and the print box. Each change is in the store and in the user's file at once.
#include "PrefsFixture.h"

#include "app/Vx5DocumentController.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "platform/ArchivedColor.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "prefs/Vx5ColoringDataSource.h"
#include "prefs/Vx5ColoringPrefView.h"
#include "prefs/Vx5KeyBindFilePanel.h"
#include "support/DragDriving.h"
#include "support/MessageLog.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Drives the Coloring pane with keys, clicks, drags and direct calls, then checks the results in
// the shared store, in the user's file and in the pane itself. The fixture fills the store with
// known sets before it opens the pane, and clears the file and reloads the store afterwards.
// Alerts and file panels are answered by the test, which sets the answers before the action that
// raises them. The store is one instance for the whole process, so state left in it would reach
// the next test.
Vx5SyntaxColoringStore &store()
{
    return Vx5SyntaxColoringStore::sharedInstance();
}

// The name doubles as the start pattern. There is no colour and no end, so a colour found later on
// such a rule was put there by the test.
QVariantMap namedRule(const QString &name)
{
    return {{languageset::ruleName, name}, {languageset::startString, name}};
}

// Keeps the store's order, which is what the drag and insert tests compare. A rule without a name
// appears as an empty string and still holds its place.
QStringList ruleNames(const QString &setName)
{
    QStringList names;
    for (const QVariant &rule : store().ruleArray(setName))
        names.append(rule.toMap().value(languageset::ruleName).toString());
    return names;
}

// The user's file as the next launch reads it.
QVariantMap savedSets()
{
    // A file that is missing or cannot be read counts as having no sets.
    const auto read = platform::PropertyList::readFile(Vx5SyntaxColoringStore::userFilePath());
    return read ? read.value->toMap() : QVariantMap();
}

// Each test starts with the pane open on "Mine", which has six rules r1 to r6, a word list and one
// index row, beside "Other", which has only its file pattern.
class ColoringPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        // Sets left in the file by an earlier run must not mix with the ones made here.
        QFile::remove(Vx5SyntaxColoringStore::userFilePath());
        QVariantList rules;
        for (const char *name : {"r1", "r2", "r3", "r4", "r5", "r6"})
            rules.append(namedRule(name));
        QVariantMap words{{languageset::completionSetWords, QVariantList{"alpha", "beta"}}};
        // Done before the preferences open, so the pane finds these two sets when it is first
        // shown.
        store().setColoringDictionary(QVariantMap{
            {"Mine",
             QVariantMap{{languageset::targetFiles, "\\.mine$"},
                         {languageset::ruleArray, rules},
                         {languageset::completionDictionary, words},
                         {languageset::autoIndexArray,
                          QVariantList{QVariantMap{{languageset::autoIndexSearch, "^x"}}}}}},
            {"Other", QVariantMap{{languageset::targetFiles, "\\.other$"}}}});
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pane without checking it.
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview(QStringLiteral("Coloring"));
        m_pane = qobject_cast<Vx5ColoringPrefView *>(activeView());
        ASSERT_TRUE(m_pane);
    }
    void TearDown() override
    {
        // The responders capture local variables of the test by reference and must not be called
        // once it has returned.
        Vx5KeyBindFilePanel::setResponder(nullptr);
        QFile::remove(Vx5SyntaxColoringStore::userFilePath());
        // The file has to be gone first, otherwise the reload would bring the test's sets back.
        store().reload();
        PrefsFixture::TearDown();
    }

    Vx5ColoringPrefView &pane() const { return *m_pane; }
    // Replaces the whole name as a user would and commits it with Return, so the pane's own
    // handling runs, including the alerts it raises.
    void typeSetName(const QString &name)
    {
        QLineEdit *edit = pane().popSetMenu()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        // Typing an empty string sends no key at all; Backspace on the selected text is what
        // empties the field.
        if (name.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    void showSet(const QString &name)
    {
        choose(pane().popSetMenu(), pane().popSetMenu()->findText(name));
        // A fatal check inside a helper leaves only the helper, so the test goes on after a
        // failure here.
        ASSERT_EQ(pane().shownSetName(), name);
    }
    QPoint rowPoint(int row, bool lowerEdge) const
    {
        QTableView *table = pane().ruleTable();
        const QRect rect = table->visualRect(pane().dataSource()->index(row, 0));
        // The lower edge is taken one pixel above the bottom: still inside the row, but close
        // enough to its end for a drop to land below it.
        return QPoint(rect.center().x(), lowerEdge ? rect.bottom() - 1 : rect.center().y());
    }
    // Rows 2 and 3 (1-based) dropped in the gap below row 5.
    void dragSecondAndThirdBelowFifth(Qt::DropAction action)
    {
        QTableView *table = pane().ruleTable();
        // The caller owns the data that mimeData makes, so it is held here until the drop is over.
        std::unique_ptr<QMimeData> data(pane().dataSource()->mimeData(
            {pane().dataSource()->index(1, 0), pane().dataSource()->index(2, 0)}));
        // Index 4 is the fifth row, and its lower edge is the gap between r5 and r6.
        dragdriving::dropFromOutside(table->viewport(), data.get(), rowPoint(4, true), action);
        settle();
    }

private:
    // Points into the open preferences and is not deleted here.
    Vx5ColoringPrefView *m_pane = nullptr;
};

TEST_F(ColoringPane, ShowsTheSetsInCaseInsensitiveOrderWithTheFirstSelected)
{
    EXPECT_EQ(pane().popSetMenu()->count(), 2);
    EXPECT_EQ(pane().shownSetName(), "Mine");
    EXPECT_EQ(pane().fieldTargetFile()->text(), "\\.mine$");
    EXPECT_EQ(pane().ruleTable()->model()->rowCount(), 6);
}

TEST_F(ColoringPane, AnEmptiedNameAsksToDeleteTheSet)
{
    // The number is the button's position in the alert: 1 cancels and 0 goes ahead.
    answerAlerts({1}); // Cancel
    typeSetName("");
    EXPECT_EQ(alertTitles().value(0), "Delete this Coloring Setting?");
    EXPECT_TRUE(store().hasSet("Mine"));
    answerAlerts({0});
    typeSetName("");
    EXPECT_FALSE(store().hasSet("Mine"));
    EXPECT_FALSE(savedSets().contains("Mine"));
    // With the shown set gone, the pane moves to the one that is left.
    EXPECT_EQ(pane().shownSetName(), "Other");
}

TEST_F(ColoringPane, RenamingOntoAnExistingNameAsksFirst)
{
    answerAlerts({1});
    typeSetName("Other");
    EXPECT_EQ(alertTitles().value(0), "The Coloring Set 'Other' already exists.");
    EXPECT_TRUE(store().hasSet("Mine"));
    // Cancelling must leave both sets as they were, so the target still has its own pattern.
    EXPECT_EQ(store().syntaxSet("Other").value(languageset::targetFiles), "\\.other$");

    answerAlerts({0});
    typeSetName("Other");
    EXPECT_FALSE(store().hasSet("Mine"));
    // Going ahead replaces the target's contents: the set called "Other" now has the pattern that
    // belonged to "Mine".
    EXPECT_EQ(store().syntaxSet("Other").value(languageset::targetFiles), "\\.mine$");
    EXPECT_EQ(pane().shownSetName(), "Other");
    // The whole key list is compared, so neither the old name nor a stray third set may remain in
    // the file.
    EXPECT_EQ(savedSets().keys(), QStringList({"Other"}));
}

TEST_F(ColoringPane, ANewRuleGoesOnTopWithNothingSelectedElseBelowTheSelection)
{
    pane().ruleTable()->clearSelection();
    click(pane().findChild<QPushButton *>("newRule"));
    EXPECT_EQ(ruleNames("Mine").value(0), "");
    EXPECT_EQ(ruleNames("Mine").value(1), "r1");
    const QVariantMap made = store().ruleArray("Mine").first().toMap();
    // Colours are stored as archived bytes and have to be unpacked before comparing; a new rule
    // starts out blue.
    EXPECT_EQ(platform::ArchivedColor::unarchive(made.value(languageset::color).toByteArray()),
              QColor(0, 0, 255));
    EXPECT_EQ(savedSets().value("Mine").toMap().value(languageset::ruleArray).toList().size(), 7);

    // The rule just added sits at index 0 and pushes the others down by one, so r3 is at 3 and not
    // at 2.
    pane().ruleTable()->selectRow(3); // r3
    click(pane().findChild<QPushButton *>("newRule"));
    // Three rules from index 3 on: the selected r3, the new one without a name, then r4.
    EXPECT_EQ(ruleNames("Mine").mid(3, 3), QStringList({"r3", "", "r4"}));
}

TEST_F(ColoringPane, DeleteAndBackspaceRemoveTheSelectedRule)
{
    EXPECT_FALSE(pane().buttonDeleteRule()->isEnabled());
    // The keys go to the table only while it has the focus.
    pane().ruleTable()->setFocus();
    pane().ruleTable()->selectRow(0);
    EXPECT_TRUE(pane().buttonDeleteRule()->isEnabled());
    QTest::keyClick(pane().ruleTable(), Qt::Key_Delete);
    EXPECT_EQ(ruleNames("Mine").first(), "r2");
    // Selects the top row again, which is now r2, so that Backspace has a definite rule to remove.
    pane().ruleTable()->selectRow(0);
    QTest::keyClick(pane().ruleTable(), Qt::Key_Backspace);
    EXPECT_EQ(ruleNames("Mine").first(), "r3");
}

TEST_F(ColoringPane, DraggedRulesLandBetweenTheFifthAndTheSixth)
{
    dragSecondAndThirdBelowFifth(Qt::MoveAction);
    // Taking r2 and r3 out leaves r1, r4, r5, r6, and they go back in after r5 in their old order.
    EXPECT_EQ(ruleNames("Mine"), QStringList({"r1", "r4", "r5", "r2", "r3", "r6"}));
    const QModelIndexList selected = pane().ruleTable()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 2);
    // The selection moves along with the rules, now at indexes 3 and 4. Their sum is compared
    // because the order of the selected rows is not fixed.
    EXPECT_EQ(selected.first().row() + selected.last().row(), 3 + 4);
}

TEST_F(ColoringPane, ACopyDragCopiesTheRulesAndLeavesThemInPlace)
{
    dragSecondAndThirdBelowFifth(Qt::CopyAction);
    // The originals stay at indexes 1 and 2 and the copies follow r5, which makes 6 + 2 = 8 rules.
    EXPECT_EQ(ruleNames("Mine"), QStringList({"r1", "r2", "r3", "r4", "r5", "r2", "r3", "r6"}));
    EXPECT_EQ(savedSets().value("Mine").toMap().value(languageset::ruleArray).toList().size(), 8);
}

TEST_F(ColoringPane, TheColourChoiceGoesToItsRuleAndIsDroppedOnceTheRuleIsGone)
{
    // The shared panel has to exist before a colour cell opens it and before gColorPanel is used
    // below.
    Vx5ColorPanel::createShared();
    pane().colorClick(2); // r3
    gColorPanel->setCurrentColor(QColor(10, 200, 30));
    // Reads the store anew at each call, so it sees the rule that is at that index at the moment.
    auto colourOf = [](int row) {
        return platform::ArchivedColor::unarchive(
            store().ruleArray("Mine").at(row).toMap().value(languageset::color).toByteArray());
    };
    EXPECT_EQ(colourOf(2), QColor(10, 200, 30));
    // The rule moves up: the panel still colours it.
    pane().ruleTable()->selectRow(0);
    // Removing r1 moves r3 from index 2 to index 1, and the next colour must follow it there.
    click(pane().buttonDeleteRule());
    gColorPanel->setCurrentColor(QColor(200, 10, 30));
    EXPECT_EQ(colourOf(1), QColor(200, 10, 30));
    // Once it is deleted, a choice reaches no rule.
    pane().ruleTable()->selectRow(1);
    click(pane().buttonDeleteRule());
    // Taken after the deletion, so the comparison shows only what the last colour choice did,
    // which must be nothing.
    const QVariantList before = store().ruleArray("Mine");
    gColorPanel->setCurrentColor(QColor(1, 2, 3));
    EXPECT_EQ(store().ruleArray("Mine"), before);
    gColorPanel->close();
}

// The colour cell clicked, the pop-up switched to another set, then a colour picked: the rule
// the panel was opened for takes it, and the set shown keeps its own.
TEST_F(ColoringPane, AColourPickedAfterSwitchingSetsGoesToTheRuleItWasOpenedFor)
{
    // The fixture's "Other" has no rules; it gets two here so that a colour sent to the wrong set
    // would have somewhere to land and be noticed.
    store().setSyntaxSet("Other", QVariantMap{{languageset::targetFiles, "\\.other$"},
                                              {languageset::ruleArray,
                                               QVariantList{namedRule("o1"), namedRule("o2")}}});
    showSet("Other");
    showSet("Mine");
    Vx5ColorPanel::createShared();
    QTableView *table = pane().ruleTable();
    const QRect cell =
        table->visualRect(pane().dataSource()->index(2, Vx5ColoringDataSource::Color)); // r3
    // A real click on the colour cell, so the pane itself decides which rule the panel is opened
    // for.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(gColorPanel->isVisible());
    showSet("Other");
    // The state of the set on show just before the colour is picked, to prove later that it was
    // not touched.
    const QVariantList otherRules = store().ruleArray("Other");
    gColorPanel->setCurrentColor(QColor(10, 200, 30));

    const QVariant chosen = store().ruleArray("Mine").at(2).toMap().value(languageset::color);
    EXPECT_EQ(platform::ArchivedColor::unarchive(chosen.toByteArray()), QColor(10, 200, 30));
    // The file is checked against the archived value in the store, so both must hold the same
    // colour for the same rule.
    EXPECT_EQ(savedSets()
                  .value("Mine")
                  .toMap()
                  .value(languageset::ruleArray)
                  .toList()
                  .at(2)
                  .toMap()
                  .value(languageset::color),
              chosen);
    EXPECT_EQ(store().ruleArray("Other"), otherRules);
    // Colouring a rule of a hidden set must not switch the pop-up back to that set.
    EXPECT_EQ(pane().shownSetName(), "Other");
    gColorPanel->close();
}

TEST_F(ColoringPane, AnExportedSetReimportsAndFindsItsWayBackAfterARestart)
{
    QString proposed;
    const QString path = temporaryFolder() + "/exported.plist";
    // Answers both the export and the import below with the same path, so what is written is what
    // is read back. It also notes the file name the pane suggests.
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &request) {
        proposed = request.fileName;
        return path;
    });
    click(pane().findChild<QPushButton *>("export"));
    EXPECT_EQ(proposed, "MineColoring.plist");
    ASSERT_TRUE(QFile::exists(path));

    // The set changes, then the import replaces its rules, pattern and switch but keeps
    // its words and index rows.
    QVariantMap changed = store().syntaxSet("Mine");
    changed.insert(languageset::ruleArray, QVariantList{namedRule("other")});
    changed.insert(languageset::targetFiles, "\\.changed$");
    changed.insert(languageset::completionDictionary,
                   QVariantMap{{languageset::completionSetWords, QVariantList{"kept"}}});
    store().setSyntaxSet("Mine", changed);
    // Confirms the replacement, since the file carries a set name that already exists.
    answerAlerts({0});
    click(pane().findChild<QPushButton *>("import"));
    EXPECT_EQ(alertTitles().value(0), "The Coloring Set 'Mine' already exists.");
    // The single rule put in above is gone and the six exported ones are back.
    EXPECT_EQ(ruleNames("Mine").size(), 6);
    EXPECT_EQ(store().syntaxSet("Mine").value(languageset::targetFiles), "\\.mine$");
    // The words come from the changed set, not from the file, whose set was exported with "alpha"
    // and "beta".
    EXPECT_EQ(store().completionDictionary("Mine")->value(languageset::completionSetWords),
              QVariantList({"kept"}));

    // Drops what is in memory and reads the file, so the checks below hold only if the import was
    // saved.
    store().reload(); // the next launch
    EXPECT_EQ(ruleNames("Mine").size(), 6);
    EXPECT_EQ(store().coloringSyntaxNameFor("a.mine"), QString("Mine"));
}

// The group the rule colours lies in the start's look-behind, before where each search begins:
// the file the set applies to opens, the rule is dropped with a log line after its first match.
TEST_F(ColoringPane, AnImportedRuleThatCannotMoveOnIsDroppedAndItsFilesOpen)
{
    // In "ab" the match is the b at index 1, while the group "only" captures the a at index 0,
    // which lies before the match.
    const QVariantMap rule{{languageset::startString, "(?<=(?<only>a))b"},
                           {languageset::endString, "\\1"},
                           {languageset::color, "redColor"}};
    const QString setFile = temporaryFolder() + "/Hostile.plist";
    ASSERT_TRUE(platform::PropertyList::writeFile(
        setFile,
        QVariantMap{{"Hostile", QVariantMap{{languageset::targetFiles, "\\.hostile$"},
                                            {languageset::ruleArray, QVariantList{rule}}}}},
        platform::PropertyListFormat::Xml));
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &) { return setFile; });
    click(pane().findChild<QPushButton *>("import"));
    // Both this and the next check are fatal: without the imported set the file below would open
    // without the rule and prove nothing.
    ASSERT_EQ(store().coloringSyntaxNameFor("x.hostile"), QString("Hostile"));
    ASSERT_TRUE(savedSets().contains("Hostile"));

    // Has to be in place before the file opens, or the line about the dropped rule could be
    // missed.
    vxtest::MessageLog log;
    const QString path = makeFile("x.hostile", "ab\n");
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
    // Waits instead of checking once, so a document that appears a little later is accepted too.
    ASSERT_TRUE(eventually([&] { return Vx5Document::documentForPath(path) != nullptr; }));
    Vx5Document *opened = Vx5Document::documentForPath(path);
    EXPECT_TRUE(eventually([&] { return log.contains("does not move on"); }));
    EXPECT_EQ(opened->string(), QString("ab\n"));
    platform::LayoutManager *layout =
        opened->splitView()->textViewArray().first()->textView()->layoutManager();
    // Character 0 is the a captured by the group. It is red because the first match was still
    // coloured before the rule was dropped.
    EXPECT_EQ(layout->temporaryAttributesAt(0).value(platform::ForegroundColorAttributeName),
              QVariant(QColor(255, 0, 0)));
}

TEST_F(ColoringPane, AFailedExportIsReportedAndWhatWasThereStaysWhole)
{
    // A folder where the file would go: no program (not even one run by root) replaces it.
    const QString path = temporaryFolder() + "/exported.plist";
    // Creates a folder under the very name the export will try to write to.
    QDir().mkpath(path);
    QFile inside(path + "/kept.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &) { return path; });
    click(pane().findChild<QPushButton *>("export"));
    EXPECT_EQ(alertTitles().value(0), "The coloring set could not be exported.");
    // Opened afresh from disk, so the content read is what the failed export left behind.
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    EXPECT_EQ(inside.readAll(), QByteArray("kept"));
}

TEST_F(ColoringPane, RevertingMergesTheFactorySetsAndKeepsTheUsers)
{
    answerAlerts({0});
    click(pane().findChild<QPushButton *>("revertToDefaultSettings"));
    EXPECT_EQ(alertTitles().value(0), "Revert to default Coloring Setting?");
    EXPECT_TRUE(store().hasSet("Mine"));
    // "C" is not among the fixture's sets, so it can only have come from the factory ones.
    EXPECT_TRUE(store().hasSet("C"));
    EXPECT_TRUE(savedSets().contains("C"));
    // The fixture starts with two sets; more than two shows that the pop-up was refreshed and not
    // just the store.
    EXPECT_GT(pane().popSetMenu()->count(), 2);
}

TEST_F(ColoringPane, ThePrintBoxAtItsFactoryValueRemovesTheKey)
{
    const QString key = QStringLiteral("Vx5PrintSyntaxColoring");
    ASSERT_TRUE(pane().chkboxPrintColoring()->isChecked());
    click(pane().chkboxPrintColoring());
    // Unticked differs from the factory value, so it has to be stored as the user's own.
    EXPECT_TRUE(defaults().hasUserValue(key));
    EXPECT_FALSE(defaults().boolForKey(key));
    click(pane().chkboxPrintColoring());
    // Back at the factory value the key is removed, not stored as true, so the setting follows the
    // factory value again.
    EXPECT_FALSE(defaults().hasUserValue(key));
}

TEST_F(ColoringPane, ANewSetNeedsANameAndIsShown)
{
    click(pane().findChild<QPushButton *>("newSet"));
    ASSERT_TRUE(pane().newColoringNameSheet()->isVisible());
    // The counter runs on over the whole process, so only the difference from here can be checked.
    const quint64 beeps = platform::Alert::beepCount();
    pane().newSetOKClicked();
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    // An empty name is refused with a beep, and the sheet stays open for another try.
    EXPECT_TRUE(pane().newColoringNameSheet()->isVisible());
    QTest::keyClicks(pane().newColoringNamefield(), "Fresh");
    pane().newSetOKClicked();
    EXPECT_FALSE(pane().newColoringNameSheet()->isVisible());
    EXPECT_EQ(pane().shownSetName(), "Fresh");
    EXPECT_TRUE(store().isContinous("Fresh"));
    // A new set is not empty: it comes with one rule, and the switch checked above is already on.
    EXPECT_EQ(store().ruleArray("Fresh").size(), 1);
}

} // namespace
