// The Completion and Auto Index panes and the completion editor, used through their controls:
// switches and pop-ups under the factory rule, the dictionary overview, word lists and index
// rows exported and imported as text files, and a file that is not UTF-8 refused.
#include "PrefsFixture.h"

#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6AutoIndexPrefView.h"
#include "prefs/Vx6CompletionEditor.h"
#include "prefs/Vx6CompletionPrefView.h"
#include "prefs/Vx6PrefPane.h"
#include "prefs/Vx6TextListFilePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// A file that cannot be opened gives an empty array, so an export that was not written fails the
// byte comparison in the test rather than stopping it here.
QByteArray exportedBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The window is open before each test body starts, so a test only has to pick a pane with
// openPaneFromOverview and cast activeView to the view it expects.
class CompletionPanes : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // window that did not open.
        ASSERT_TRUE(openPreferences());
    }
    void TearDown() override
    {
        // The responder is set through a static call and its lambda holds this fixture's pointer.
        // It has to go before the fixture is destroyed, or a file panel in a later test would call
        // into a dead object.
        Vx6TextListFilePanel::setResponder({});
        PrefsFixture::TearDown();
    }
    // The answer stays in force for every file request until the next call. Path and merge are
    // captured by value, so the caller's strings may go out of scope; exports leave merge at its
    // default.
    void answerFilePanel(const QString &path, bool merge = true)
    {
        Vx6TextListFilePanel::setResponder(
            [this, path, merge](const Vx6TextListFileRequest &request) {
                proposedNames.append(request.fileName);
                return Vx6TextListFileAnswer{path, merge};
            });
    }
    // The ASSERT needs a function returning void, and it leaves only this helper: the calling test
    // carries on after a missing button.
    void clickButton(QWidget *in, const char *name)
    {
        auto *button = in->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Runs the body while the editor of the overview's row is open, then closes it.
    void withEditorOfRow(int row, const std::function<void(Vx6CompletionEditor *)> &body)
    {
        auto *pane = qobject_cast<Vx6CompletionPrefView *>(activeView());
        ASSERT_TRUE(pane);
        QTimer::singleShot(0, pane, [pane, body] {
            Vx6CompletionEditor *editor = pane->completionEditor();
            if (editor) {
                body(editor);
                // Closing by reject does not undo the edits: the word test below finds its four
                // words stored after this call.
                editor->reject();
            }
        });
        pane->editDictionaryOfRow(row);
    }
    // Opens the sample pull-down and chooses the item with the keyboard.
    void chooseSample(QWidget *in, const QString &title)
    {
        auto *pullDown = in->findChild<QToolButton *>(QStringLiteral("samplePulldownButton"));
        ASSERT_TRUE(pullDown);
        QMenu *menu = pullDown->menu();
        // popup returns at once, which lets the helper go on to drive the menu; exec would block
        // here until somebody closed it.
        menu->popup(pullDown->mapToGlobal(QPoint(0, pullDown->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        for (QAction *action : menu->actions()) {
            if (action->text() == title) {
                menu->setActiveAction(action);
                // Return triggers the active action, and its handler runs inside this key click.
                // An alert raised by the sample therefore appears before chooseSample returns, and
                // its answer must be set beforehand.
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no sample " << title.toStdString();
    }
    QStringList proposedNames;
};

TEST_F(CompletionPanes, SamplesJoinTheWordsAndTheRows)
{
    openPaneFromOverview("AutoIndex");
    auto *pane = qobject_cast<Vx6AutoIndexPrefView *>(activeView());
    ASSERT_TRUE(pane);
    chooseSample(pane, QStringLiteral("Markdown Headings"));
    EXPECT_EQ(pane->indexTable()->rowCount(), 5); // the two factory rows and three samples
    // Samples are appended: rows 0 and 1 are the factory's, so row 2 is the first sample. The cell
    // holds a backslash and a t, the regex escape, and not a real tab, which is the field
    // separator in the exported text.
    EXPECT_EQ(pane->indexTable()->item(2, 0)->text(), QStringLiteral("^#[ \\t]+(.+)$"));

    openPaneFromOverview("Completion");
    withEditorOfRow(0, [this](Vx6CompletionEditor *editor) {
        // Set before the sample is chosen, since the question comes up while chooseSample is still
        // running.
        answerAlerts({2}); // "Replace"
        chooseSample(editor, QStringLiteral("C Library"));
        EXPECT_EQ(alertMessages().value(0), QStringLiteral("How to import this dictionary?"));
        EXPECT_TRUE(editor->words().contains(QStringLiteral("printf")));
        EXPECT_EQ(editor->words().first(), QStringLiteral("assert"));
    });
}

// The factory rule is that a setting equal to its factory value is removed rather than stored.
// Choosing a delay of 1.0 writes the key, and going back to 0.5 makes hasUserValue false again.
TEST_F(CompletionPanes, SwitchesAndPopUpsFollowTheFactoryRule)
{
    openPaneFromOverview("Completion");
    auto *automatic = control<QCheckBox>("chkboxAutoCompletion");
    auto *delay = control<QComboBox>("popupCompletionDelay");
    auto *start = control<QComboBox>("popupStartCharNumber");
    ASSERT_TRUE(automatic && delay && start);
    EXPECT_EQ(delay->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(start->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(delay->isEnabled()); // automatic completion is off at the factory
    click(automatic);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx6AutoCompletion")));
    EXPECT_TRUE(delay->isEnabled() && start->isEnabled());
    // The item is looked up by its text, so the test does not depend on the order of the delays in
    // the pop-up.
    choose(delay, delay->findText(QStringLiteral("1.0")));
    EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Vx6CompletionDelay")), 1.0);
    choose(delay, delay->findText(QStringLiteral("0.5")));
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx6CompletionDelay")));
    click(automatic);
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx6AutoCompletion")));
    EXPECT_FALSE(delay->isEnabled() || start->isEnabled());
}

TEST_F(CompletionPanes, TheOverviewShowsTheCommonDictionaryAndFollowsTheMenuToggle)
{
    openPaneFromOverview("Completion");
    auto *table = control<QTableWidget>("dictionaryTable");
    ASSERT_TRUE(table);
    // The row is titled "General Documents", although the dictionary behind it carries the set
    // name "Common Dictionary".
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("General Documents"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("-")); // not in use at the factory
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("-"));
    // This writes to the defaults behind the pane's back. The table is read again only after the
    // toggle below, so the new cells show that the toggle refreshes the open pane.
    defaults().setDictionary(QStringLiteral("Vx6CommonCompletionDict"),
                             {{"Vx6CompletionSetNameKey", "Common Dictionary"},
                              {"Vx6CompletionUseGeneralDic", true},
                              {"Vx6CompletionAutoLearn", true},
                              {"Vx6CompletionSetWordsKey", QVariantList{"one", "two"}}});
    document->toggleCompletionMode(nullptr);
    EXPECT_TRUE(control<QCheckBox>("chkboxAutoCompletion")->isChecked());
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("✓"));
    // The third column counts the words: "one" and "two" give 2.
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("2"));
}

TEST_F(CompletionPanes, TheEditorAddsImportsAndExportsWords)
{
    // Stored before the pane and editor open, so that the editor starts from these three words.
    // The one-letter "b" is there to show what a merge drops.
    defaults().setDictionary(QStringLiteral("Vx6CommonCompletionDict"),
                             {{"Vx6CompletionSetNameKey", "Common Dictionary"},
                              {"Vx6CompletionUseGeneralDic", true},
                              {"Vx6CompletionSetWordsKey", QVariantList{"apple", "b", "cherry"}}});
    openPaneFromOverview("Completion");
    // Unsorted, with one word already in the dictionary, one single letter and no final line feed,
    // so one import covers all four cases.
    const QString import = makeFile(QStringLiteral("words.txt"), "cherry\nx\ndate\nbanana");
    // In UTF-8 the byte E9 opens a three-byte sequence, and the line feed after it is no
    // continuation byte, so the file cannot be decoded.
    const QString latin1 = makeFile(QStringLiteral("latin1.txt"), "caf\xe9\n");
    const QString exported = temporaryFolder() + QStringLiteral("/out.txt");
    // Without this check, finding "banana" in the document at the end would not prove that the
    // import brought it there.
    ASSERT_FALSE(document->mergedCompletionWords().contains(QStringLiteral("banana")));
    withEditorOfRow(0, [&](Vx6CompletionEditor *editor) {
        editor->itemTable()->setCurrentRow(0);
        clickButton(editor, "addButton");
        EXPECT_EQ(editor->words(), QStringList({"apple", "???", "b", "cherry"}));
        // Backspace removes the selected rows, so the selection is cut down to the placeholder at
        // index 1 first. The list needs the focus to receive the key.
        editor->itemTable()->clearSelection();
        editor->itemTable()->item(1)->setSelected(true);
        editor->itemTable()->setFocus();
        QTest::keyClick(editor->itemTable(), Qt::Key_Backspace);
        EXPECT_EQ(editor->words(), QStringList({"apple", "b", "cherry"}));

        answerFilePanel(latin1);
        answerAlerts({0});
        clickButton(editor, "importButton");
        EXPECT_EQ(alertTitles().value(0), QStringLiteral("Failed to Loading..."));
        // A refused file leaves the list as it was, with no part of it taken over.
        EXPECT_EQ(editor->words(), QStringList({"apple", "b", "cherry"}));

        // The lists join to apple, b, banana, cherry, date and x, sorted and with "cherry" once.
        // Dropping b and x leaves four words; "b" goes although it was in the dictionary before
        // the import.
        answerFilePanel(import, true);
        clickButton(editor, "importButton");
        // Merged: one "cherry", one-letter words dropped, the last line without LF taken.
        EXPECT_EQ(editor->words(), QStringList({"apple", "banana", "cherry", "date"}));

        answerFilePanel(exported);
        clickButton(editor, "exportButton");
    });
    // The name is built from the stored set name and not from the row title. The imports have
    // added names to the list too, so the export's is the last one.
    EXPECT_EQ(proposedNames.last(), QStringLiteral("Completion Dict for Common Dictionary.txt"));
    EXPECT_EQ(exportedBytes(exported), QByteArray("apple\nbanana\ncherry\ndate\n"));
    const QVariantList stored = defaults()
                                    .dictionaryForKey(QStringLiteral("Vx6CommonCompletionDict"))
                                    .value(QStringLiteral("Vx6CompletionSetWordsKey"))
                                    .toList();
    EXPECT_EQ(stored.size(), 4);
    // Open documents take the saved words at once.
    EXPECT_TRUE(document->mergedCompletionWords().contains(QStringLiteral("banana")));
}

TEST_F(CompletionPanes, IndexRowsRoundTripThroughATextFile)
{
    openPaneFromOverview("AutoIndex");
    auto *pane = qobject_cast<Vx6AutoIndexPrefView *>(activeView());
    ASSERT_TRUE(pane);
    QTableWidget *table = pane->indexTable();
    ASSERT_EQ(table->rowCount(), 2); // the factory chapter and section rows
    // Kept for comparison with the array after the round trip.
    const QVariantList factory = defaults().arrayForKey(QStringLiteral("Vx6GeneralAutoIndexArray"));

    // A file where a folder should be: the export cannot be written and says so.
    const QString notAFolder = makeFile(QStringLiteral("plain.txt"), "keep\n");
    answerAlerts({0});
    // The path runs through a regular file, so opening it for writing must fail on any platform,
    // whatever the user's rights.
    answerFilePanel(notAFolder + QStringLiteral("/rows.txt"));
    clickButton(pane, "exportButton");
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("The file could not be written."));
    EXPECT_EQ(exportedBytes(notAFolder), QByteArray("keep\n"));

    const QString exported = temporaryFolder() + QStringLiteral("/rows.txt");
    answerFilePanel(exported);
    clickButton(pane, "exportButton");
    EXPECT_EQ(proposedNames.last(), QStringLiteral("SmartIndexData for General Documents.txt"));
    EXPECT_TRUE(exportedBytes(exported).contains("\tBold\n"));

    // With nothing selected the new row comes last, at index 2, where the next lines edit it.
    table->clearSelection();
    clickButton(pane, "addButton");
    ASSERT_EQ(table->rowCount(), 3);
    table->item(2, 0)->setText(QStringLiteral("^#+ (.*)$"));
    // Editing the cell is enough to store the rows; no button confirms it.
    EXPECT_EQ(defaults().arrayForKey(QStringLiteral("Vx6GeneralAutoIndexArray")).size(), 3);

    // The extra line has no tab and so is no index row. Appending keeps the two exported rows
    // before it, and close flushes the text before the pane reads the file.
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("a line without a tab\n");
    file.close();
    // With merge false the imported rows replace the three in the table. The two that remain equal
    // the factory rows, so by the factory rule the key disappears instead of holding a copy.
    answerFilePanel(exported, false);
    clickButton(pane, "importButton");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx6GeneralAutoIndexArray")));
    EXPECT_EQ(defaults().arrayForKey(QStringLiteral("Vx6GeneralAutoIndexArray")), factory);
}

TEST_F(CompletionPanes, TheIndexPaneShowsEachSetsRowsAndTakesNewSetsAfterItsFlag)
{
    Vx5SyntaxColoringStore &store = Vx5SyntaxColoringStore::sharedInstance();
    // The store is shared by the whole process, so it is reloaded here and reverted at the end to
    // keep sets and edits from passing between tests.
    store.reload();
    openPaneFromOverview("AutoIndex");
    auto *pane = qobject_cast<Vx6AutoIndexPrefView *>(activeView());
    ASSERT_TRUE(pane);
    QComboBox *sets = pane->indexPopupButton();
    EXPECT_EQ(sets->itemText(0), QStringLiteral("General Documents"));
    choose(sets, sets->findText(QStringLiteral("C")));
    ASSERT_EQ(pane->indexTable()->rowCount(), 2); // the C set's own rows
    pane->indexTable()->item(0, 1)->setText(QStringLiteral("mark: \\1"));
    // The edit of column 1 goes to the rows of the set chosen in the pop-up, under the display
    // name key, and not to the general array in the defaults.
    EXPECT_EQ(store.autoIndexRows(QStringLiteral("C"))
                  ->first()
                  .toMap()
                  .value(QStringLiteral("Vx6AutoIndexDispNameKey")),
              QStringLiteral("mark: \\1"));

    store.setSyntaxSet(QStringLiteral("Zeta"), QVariantMap());
    // The pane looks at this flag when it is shown again, hence the detour through the Completion
    // pane. It then fills its pop-up anew and clears the flag. The sets pointer is used across the
    // switch, so the pane's view has to survive it.
    gNeedUpdateAutoIndex = true;
    openPaneFromOverview("Completion");
    openPaneFromOverview("AutoIndex");
    EXPECT_GE(sets->findText(QStringLiteral("Zeta")), 0);
    EXPECT_FALSE(gNeedUpdateAutoIndex);
    store.revertToDefault();
}
