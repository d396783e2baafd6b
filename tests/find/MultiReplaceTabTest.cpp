// The multi-replace tab of the find panel, used as a person uses it: pairs typed into the table,
// Replace run over the selection or the whole text as one change (Cancel between pairs), the
// pair check, Clear, dragged rows, + and the pairs files of the Load and Save buttons.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5MultiReplaceController.h"
#include "find/Vx5MultiReplaceRun.h"
#include "find/Vx5MultiReplaceTab.h"
#include "find/Vx5MultiReplaceTableView.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/MultiReplacePairArchive.h"
#include "find/multifile/Vx5MultiReplaceDataSource.h"
#include "names/Vx5MenuTags.h"
#include "platform/ModalDialog.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/DragDriving.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using platform::Range;
using TabPairs = QList<Vx5MultiReplacePair>;

namespace {
// SetUp triggers the item with this tag and then expects the find panel to be visible.
constexpr int kFindMenuTag = menutag::find::findPanel;
}

// Drives the multi-replace tab through real clicks and keys, with one open document as the target.
// SetUp opens the panel from its menu item, switches to the tab and empties the pairs, the file
// history and the options; a test then types pairs with typePairs(), sets the option word, puts
// the text in with setText() and runs clickReplace(). That order matters, because setText() also
// clears the undo stack, which lets a test check that a run is a single undo step. Finder, panel
// and pair table are reached through the shared finder, so what one test leaves there could reach
// the next.
class MultiReplaceTab : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        document = openInActiveWindow();
        ASSERT_TRUE(document);
        QAction *item = menudriving::shownItem(document->window()->menuBar(), kFindMenuTag);
        ASSERT_TRUE(item);
        item->trigger();
        settle();
        panel = Vx5FindPanelController::findPanel(Vx5TextFinder::sharedInstance());
        ASSERT_TRUE(panel && panel->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
        QTabBar *bar = panel->tabView()->tabBar();
        // The tab bar counts from 0 while the panel answers 2 for this same second tab, so the two
        // indexes must not be mixed.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ASSERT_EQ(panel->selectedTabViewIndex(), 2);
        // The table, last path, pair files and option word can outlive a test, so each one starts
        // from a known empty state.
        dataSource()->clearAll();
        dataSource()->setLastPathName(QString());
        Vx5FindPanelController::of(Vx5TextFinder::sharedInstance())->history()->clearPairFiles();
        panel->showOptionWord(0);
        panel->showStatus(QString());
    }
    void TearDown() override
    {
        // A responder set by a test must not answer dialogs that open later. The panel may be null
        // here if SetUp stopped early at one of its assertions.
        platform::ModalDialog::setResponder(nullptr);
        if (panel)
            panel->hide();
        // Finders of later tests make no panel of their own.
        Vx5TextFinder::setPanelLoader({});
        FindFixture::TearDown();
    }

    Vx5MultiReplaceController *controller() const
    {
        return Vx5FindPanelController::of(Vx5TextFinder::sharedInstance())->multiReplace();
    }
    Vx5MultiReplaceTab *tab() const { return panel->multiReplaceTab(); }
    Vx5MultiReplaceTableView *table() const { return tab()->tableView(); }
    Vx5MultiReplaceDataSource *dataSource() const
    {
        return Vx5TextFinder::sharedInstance()->multiReplaceDataSource();
    }
    Vx5TextView *view() const { return viewOf(document); }

    void setText(const QString &text, Range selection)
    {
        // Replacing the text is an undoable edit itself. Clearing the stack afterwards leaves the
        // coming run as the only thing to undo.
        view()->replaceCharacters(Range{0, view()->string().size()}, text);
        view()->setSelectedRange(selection);
        document->undoManager()->removeAllActions();
    }
    // Clicks the cell, opens it for editing with F2, types the text and presses Return.
    void typeCell(int row, int column, const QString &text)
    {
        const QModelIndex cell = dataSource()->index(row, column);
        // A row outside the visible part has no usable rectangle to click, so the cell is scrolled
        // into view before visualRect() is asked.
        table()->scrollTo(cell);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualRect(cell).center());
        QTest::keyClick(table(), Qt::Key_F2);
        auto *editor = table()->viewport()->findChild<QLineEdit *>();
        // A failed assertion leaves this helper only, not the test that called it.
        ASSERT_TRUE(editor) << row << " " << column;
        editor->selectAll();
        const bool ascii =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            QTest::keyClicks(editor, text);
        else
            editor->insert(text); // as an input method puts it in
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on a later turn of the event loop; without this the data source
        // would still hold the old string.
        settle();
    }
    void typePairs(const TabPairs &pairs)
    {
        for (int row = 0; row < pairs.size(); ++row) {
            // Null and empty differ here: a null string leaves the cell untouched, while "" opens
            // the cell and commits an empty string.
            if (!pairs.at(row).findString.isNull())
                typeCell(row, 1, pairs.at(row).findString);
            if (!pairs.at(row).replaceString.isNull())
                typeCell(row, 2, pairs.at(row).replaceString);
        }
    }
    // Clicks Replace and waits for the run to end; answers the status line.
    QString clickReplace()
    {
        QTest::mouseClick(tab()->multiReplaceButton(), Qt::LeftButton);
        // A refused run never counts as running, so the wait ends at once and the status is read
        // as the refusal left it.
        eventually([this] { return !controller()->isMultiReplaceRunning(); });
        settle();
        return panel->statusField()->text();
    }
    QStringList findColumn(int rows) const
    {
        QStringList strings;
        for (int row = 0; row < rows; ++row)
            strings << dataSource()->replacePairsArray().at(row).findString;
        return strings;
    }

    Vx5Document *document = nullptr;
    Vx5TextFinderPanel *panel = nullptr;
};

TEST_F(MultiReplaceTab, ReplaceRunsThePairsInTurnAsOneChange)
{
    // Option bits as the rows use them: 0x40 works on the whole text whatever the selection, 0x1
    // ignores case, 0x8 takes find strings as regular expressions. Without 0x40 the run stays
    // inside the selection.
    struct Case
    {
        const char *name;
        TabPairs pairs;
        unsigned word;
        QString text;
        Range selection;
        QString expected;
        QString status;
    };
    // Each pair works on the result of the one before, and the counts add up. In the first row "a
    // b a" becomes "b b b" with 2 changes, then "c c c" with 3 more, giving 5. In the second the
    // selected "xx" grows to six x, so the range must grow along for the next pair to change all
    // six: 2 + 6 = 8. The x outside the brackets stay, as do the brackets, which are plain text.
    const Case cases[] = {
        {"chained over the whole text",
         {{"a", "b"}, {"b", "c"}},
         0x40,
         "a b a",
         {0, 1},
         "c c c",
         "5 Replaced."},
        {"growing selection",
         {{"x", "xxx"}, {"x", "y"}},
         0,
         "x[xx]x",
         {2, 2},
         "x[yyyyyy]x",
         "8 Replaced."},
        {"rows without find string skipped",
         {{}, {"q", QString()}, {"", "z"}},
         0x40,
         "aqa",
         {},
         "aa",
         "1 Replaced."},
        {"ignore case", {{"A", "b"}}, 0x1 | 0x40, "aA", {}, "bb", "2 Replaced."},
        {"regular expression",
         {{"(\\w)-(\\w)", "\\2-\\1"}},
         0x8 | 0x40,
         "a-b c-d",
         {},
         "b-a d-c",
         "2 Replaced."},
        {"none found", {{"zz", "y"}, {"q", "r"}}, 0x40, "abc", {}, "abc", "Not found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because typePairs() skips null strings; cells of the previous case would
        // otherwise stay in use.
        dataSource()->clearAll();
        typePairs(c.pairs);
        panel->showOptionWord(c.word);
        setText(c.text, c.selection);
        EXPECT_EQ(clickReplace(), c.status);
        EXPECT_EQ(view()->string(), c.expected);
        EXPECT_TRUE(tab()->multiReplaceButton()->isEnabled());
        // A run that finds nothing must not leave an empty undo step behind.
        if (c.expected == c.text) {
            EXPECT_FALSE(document->undoManager()->canUndo());
            continue;
        }
        // One undo brings back the text and leaves nothing more to undo, so all pairs were grouped
        // into one change.
        ASSERT_TRUE(document->undoManager()->undo());
        EXPECT_EQ(view()->string(), c.text);
        EXPECT_FALSE(document->undoManager()->canUndo());
    }
}

TEST_F(MultiReplaceTab, CancelAfterTwoOfFivePairsKeepsThemApplied)
{
    typePairs({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
    panel->showOptionWord(0x40);
    setText("abcde", {});
    bool cancelShown = false;
    QObject context;
    // The run object exists only once Replace is clicked, so the test waits for this signal to
    // reach it. The local context object cuts the connection when the test ends, before the
    // captured locals become invalid.
    QObject::connect(controller(), &Vx5MultiReplaceController::multiReplaceStarted, &context,
                     [&](Vx5MultiReplaceRun *run) {
                         QObject::connect(
                             run, &Vx5MultiReplaceRun::stepped, run, [&, run](int index) {
                                 // At index 2 two pairs are done and the third has not started, so
                                 // a cancel here keeps a and b replaced and leaves c, d and e.
                                 if (index != 2)
                                     return;
                                 Vx5ProgressSheet *sheet = run->progressSheet();
                                 cancelShown = sheet->isCancelButtonShown();
                                 auto *cancel = sheet->progressWindow()->findChild<QPushButton *>();
                                 QTest::mouseClick(cancel, Qt::LeftButton);
                             });
                     });
    EXPECT_EQ(clickReplace(), QStringLiteral("2 Replaced and Canceled."));
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(view()->string(), QStringLiteral("12cde"));
    // A cancelled run is still one change: a single undo takes back both applied pairs.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(view()->string(), QStringLiteral("abcde"));
}

TEST_F(MultiReplaceTab, OnePairShowsNoCancel)
{
    typePairs({{"a", "b"}});
    panel->showOptionWord(0x40);
    setText("aa", {});
    // Optional, so that a run which never signals a step fails the test instead of passing as "no
    // button shown".
    std::optional<bool> cancelShown;
    QObject context;
    QObject::connect(controller(), &Vx5MultiReplaceController::multiReplaceStarted, &context,
                     [&](Vx5MultiReplaceRun *run) {
                         QObject::connect(run, &Vx5MultiReplaceRun::stepped, run, [&, run](int) {
                             cancelShown = run->progressSheet()->isCancelButtonShown();
                         });
                     });
    EXPECT_EQ(clickReplace(), QStringLiteral("2 Replaced."));
    ASSERT_TRUE(cancelShown.has_value());
    EXPECT_FALSE(*cancelShown);
}

TEST_F(MultiReplaceTab, RefusalsChangeNothing)
{
    // A bad pattern is named by its place among the rows that have a find string.
    typePairs({{"a", "b"}, {}, {"(", "x"}});
    QTest::mouseClick(panel->regExpressionChkBox(), Qt::LeftButton);
    panel->showOptionWord(0x8 | 0x40);
    setText("aaa", {});
    const quint64 beeps = platform::Alert::beepCount();
    clickReplace();
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Regular Expression Error!"));
    EXPECT_EQ(alertMessages().last(), QStringLiteral("An error was found at the 2th pair."));
    EXPECT_EQ(view()->string(), QStringLiteral("aaa"));

    // A selection of several ranges is refused with its alert.
    dataSource()->clearAll();
    typePairs({{"a", "b"}});
    panel->showOptionWord(0);
    // Two separate ranges stand in for a rectangular selection. The option word is 0 here, since
    // 0x40 would make the run ignore the selection.
    view()->setSelectedRanges({{0, 1}, {2, 1}});
    clickReplace();
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Rectangular Selection is not allowed."));
    EXPECT_EQ(view()->string(), QStringLiteral("aaa"));

    // Nothing selected: the whole text only when the user agrees.
    view()->setSelectedRange(Range{1, 0});
    const qsizetype asked = alertTitles().size();
    // Answer 1 declines and answer 0 agrees. The count taken before shows that exactly one
    // question was asked.
    answerAlerts({1});
    clickReplace();
    ASSERT_EQ(alertTitles().size(), asked + 1);
    EXPECT_EQ(
        alertTitles().last(),
        QStringLiteral("'Replace All' will be carried out for the whole document. Are you sure?"));
    EXPECT_EQ(view()->string(), QStringLiteral("aaa"));
    answerAlerts({0});
    EXPECT_EQ(clickReplace(), QStringLiteral("3 Replaced."));
    EXPECT_EQ(view()->string(), QStringLiteral("bbb"));

    // A text that can't be edited: the status is emptied and the bell rings.
    view()->setEditable(false);
    const quint64 before = platform::Alert::beepCount();
    // The status still read "3 Replaced." from the run before, so an empty string shows that it
    // was really cleared.
    EXPECT_EQ(clickReplace(), QString());
    EXPECT_EQ(platform::Alert::beepCount(), before + 1);
    view()->setEditable(true);
}

TEST_F(MultiReplaceTab, ClearAsksFirstAndKeepsTheRows)
{
    typePairs({{"a", "b"}});
    const int rows = dataSource()->rowCount();
    answerAlerts({1});
    QTest::mouseClick(tab()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("All data will be cleared. Are you sure?"));
    EXPECT_EQ(
        alertMessages().last(),
        QStringLiteral("If not, push Cancel button. Use [-] button to clear the selected rows."));
    EXPECT_EQ(dataSource()->actualFindStrings(), QStringList{"a"});
    // Agreeing empties the cells but removes no rows; the row count stays what it was before.
    answerAlerts({0});
    QTest::mouseClick(tab()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(dataSource()->actualFindStrings().isEmpty());
    EXPECT_EQ(dataSource()->rowCount(), rows);
}

TEST_F(MultiReplaceTab, DraggedRowsLandBeforeTheDropRow)
{
    typePairs(
        {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}, {"e", {}}, {"f", {}}, {"g", {}}, {"h", {}}});
    // A point just inside the top left corner of the cell counts as a drop above that row, not
    // onto it or below it.
    const auto dropBeforeRow = [this](const QMimeData *data, int row) {
        const QRect cell = table()->visualRect(dataSource()->index(row, 1));
        return dragdriving::dropFromOutside(table()->viewport(), data,
                                            cell.topLeft() + QPoint(4, 2));
    };
    // Rows 2 and 3, as the table puts them on the drag, dropped before row 7.
    table()->selectRow(2);
    // selectRow() replaces the selection, so the second row is added through the selection model,
    // with the Rows flag to cover all its columns.
    table()->selectionModel()->select(dataSource()->index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // mimeData() hands ownership to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> dragged(
        dataSource()->mimeData(table()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(dropBeforeRow(dragged.get(), 7));
    // Taking c and d out moves h from row 7 to row 5, so the two rows land at 5 and 6, where the
    // selection follows them.
    EXPECT_EQ(findColumn(8).join(QString()), QStringLiteral("abefgcdh"));
    EXPECT_EQ(table()->selectedRowNumbers(), (QList<qsizetype>{5, 6}));
    // The order is stored at once.
    Vx5MultiReplaceDataSource reloaded(platform::UserDefaults::standard());
    EXPECT_EQ(reloaded.replacePairsArray(), dataSource()->replacePairsArray());

    // Data that doesn't decode, or rows that don't exist, move nothing.
    QMimeData garbage;
    garbage.setData(Vx5MultiReplaceDataSource::pboardType, "not an archive");
    dropBeforeRow(&garbage, 0);
    QMimeData missing;
    // Row 1 exists and row 5000 doesn't. One bad number must void the whole drop; moving row 1
    // alone would give "baefgcdh".
    missing.setData(Vx5MultiReplaceDataSource::pboardType,
                    MultiReplacePairArchive::archiveRowNumbers({1, 5000}));
    dropBeforeRow(&missing, 0);
    EXPECT_EQ(findColumn(8).join(QString()), QStringLiteral("abefgcdh"));
}

TEST_F(MultiReplaceTab, PlusOpensANewRowAndMinusRemovesTheSelected)
{
    const int rows = dataSource()->rowCount();
    table()->clearSelection();
    QTest::mouseClick(tab()->plusButton(), Qt::LeftButton);
    settle();
    // With nothing selected the new row goes to the end. The old row count is therefore its index,
    // and its find cell is opened for typing without F2.
    ASSERT_EQ(dataSource()->rowCount(), rows + 1);
    EXPECT_EQ(table()->selectedRowNumbers(), (QList<qsizetype>{rows}));
    auto *editor = table()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(table()->currentIndex(), dataSource()->index(rows, 1));
    QTest::keyClicks(editor, "new");
    QTest::keyClick(editor, Qt::Key_Return);
    settle(); // the delegate commits on the next turn of the event loop
    EXPECT_EQ(dataSource()->replacePairsArray().at(rows).findString, QStringLiteral("new"));

    // The new row is still selected after the edit, so minus removes it and the table is back to
    // its former size.
    QTest::mouseClick(tab()->minusButton(), Qt::LeftButton);
    EXPECT_EQ(dataSource()->rowCount(), rows);
    EXPECT_TRUE(dataSource()->actualFindStrings().isEmpty());
}

// Adds what the load and save tests need: an answer for the file dialog, a lookup in the load menu
// and a view of the stored history. The rest, including the removal of the dialog responder, comes
// from MultiReplaceTab.
class MultiReplacePairsFiles : public MultiReplaceTab
{
protected:
    // The next file panel chooses the path.
    void choosePath(const QString &path)
    {
        // The path is captured by value because the responder runs later, when the dialog opens,
        // and stays set until TearDown.
        platform::ModalDialog::setResponder([path](QDialog *dialog) {
            auto *panel = qobject_cast<QFileDialog *>(dialog);
            ASSERT_TRUE(panel);
            panel->selectFile(path);
            dialog->accept(); // QFileDialog::accept checks the chosen name
        });
    }
    QAction *loadItem(const QString &title) const
    {
        QMenu *menu = tab()->multiReplaceLoadPullDown()->menu();
        // Matches only the start of the title, and answers null when no item fits. The menu is
        // searched afresh on each call, so items added by a load are found.
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(title))
                return action;
        }
        return nullptr;
    }
    QStringList pairFiles() const
    {
        // Reads the history back from the user defaults, so a test sees what was saved and not
        // just what the panel's own history object holds.
        Vx5FindHistory history(platform::UserDefaults::standard());
        history.load();
        return history.pairFiles();
    }
};

TEST_F(MultiReplacePairsFiles, LoadFillsTheRowsAndRecordsTheFile)
{
    QByteArray lines;
    for (int i = 0; i < 250; ++i)
        lines += "f" + QByteArray::number(i) + "\tr\n";
    const QString path = makeFile("many.txt", lines);
    choosePath(path);
    ASSERT_TRUE(loadItem("Other..."));
    loadItem("Other...")->trigger();
    // The table has grown to hold the 250 pairs and keeps blank rows after them. Index 249 is the
    // last pair, and from 250 on the find string is null, not merely empty.
    EXPECT_EQ(dataSource()->rowCount(), 300);
    EXPECT_EQ(dataSource()->actualFindStrings().size(), 250);
    EXPECT_EQ(dataSource()->replacePairsArray().at(249).findString, QStringLiteral("f249"));
    EXPECT_TRUE(dataSource()->replacePairsArray().at(250).findString.isNull());
    EXPECT_EQ(pairFiles(), QStringList{path});
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("Vx5MultiReplaceFolder"),
              temporaryFolder());
    ASSERT_TRUE(loadItem("many.txt"));

    // A line with two TABs splits at the last; a file that is gone changes nothing.
    const QString other = makeFile("other.txt", "a\tb\tc\n");
    // Loading replaces the old pairs instead of adding to them: of the 250 rows only the one new
    // pair is left.
    EXPECT_TRUE(controller()->loadFromPath(other));
    EXPECT_EQ(dataSource()->actualReplacePairs(), (TabPairs{{"a\tb", "c"}}));
    QFile::remove(path);
    // The menu still offers the deleted file. The failed load must raise an alert and keep the
    // pair that was loaded before it.
    loadItem("many.txt")->trigger();
    EXPECT_TRUE(alertTitles().last().startsWith(QStringLiteral("Failed to open ")));
    EXPECT_EQ(dataSource()->actualReplacePairs(), (TabPairs{{"a\tb", "c"}}));
}

TEST_F(MultiReplacePairsFiles, SaveWritesTabSeparatedLinesThroughTheSafeReplace)
{
    typePairs({{"a", QString()}, {}, {"", "x"}, {"\u00e9", "b"}});
    const QString path = QDir(temporaryFolder()).filePath("pairs.txt");
    choosePath(path);
    QTest::mouseClick(tab()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(filetest::readBytes(path), QByteArray("a\t\n\xc3\xa9\tb\n"));
    EXPECT_EQ(pairFiles(), QStringList{path});

    // A failed write names the reason and leaves the history as it was.
    const QString nowhere = QDir(temporaryFolder()).filePath("missing/pairs.txt");
    EXPECT_FALSE(controller()->savePairsToPath(nowhere));
    EXPECT_TRUE(alertTitles().last().startsWith(QStringLiteral("Failed to save ")));
    EXPECT_FALSE(alertMessages().last().isEmpty());
    EXPECT_EQ(pairFiles(), QStringList{path});
}

TEST_F(MultiReplaceTab, TheScriptEntryFillsTheTableAndReplacesInTheSelection)
{
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    setText("xaa-ab-a", {1, 5});
    // Lists of different length are refused with 0 and leave the text alone.
    EXPECT_EQ(finder->multiReplace({"a", "b"}, {"b"}, 0, document), 0);
    EXPECT_EQ(view()->string(), QStringLiteral("xaa-ab-a"));
    // The selection covers "aa-ab". Replacing a by b makes 3 changes and gives "bb-bb"; replacing
    // b by cc makes 4 more and gives "cccc-cccc". That is 7 in all, and the selection grows from 5
    // to 9 characters. The last a lies outside and stays.
    EXPECT_EQ(finder->multiReplace({"a", "b"}, {"b", "cc"}, 0, document), 7);
    EXPECT_EQ(view()->string(), QStringLiteral("xcccc-cccc-a"));
    EXPECT_EQ(view()->selectedRange(), (Range{1, 9}));
    EXPECT_EQ(dataSource()->actualFindStrings(), (QStringList{"a", "b"}));
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(view()->string(), QStringLiteral("xaa-ab-a"));
}

TEST_F(MultiReplaceTab, ADocumentClosedBetweenPairsEndsTheRun)
{
    typePairs({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    panel->showOptionWord(0x40);
    setText("abc", {});
    document->setDocumentEdited(false); // closes without asking
    // Turns null when the view is destroyed, which proves that the document really closed during
    // the run.
    QPointer<Vx5TextView> target = view();
    QObject context;
    QObject::connect(controller(), &Vx5MultiReplaceController::multiReplaceStarted, &context,
                     [&](Vx5MultiReplaceRun *run) {
                         QObject::connect(run, &Vx5MultiReplaceRun::stepped, run, [&](int index) {
                             // Closes the document after the first of three pairs, from inside the
                             // run's own signal, so the run has to notice that its target is gone
                             // before the next pair.
                             if (index == 1)
                                 document->close();
                         });
                     });
    clickReplace();
    settle();
    EXPECT_TRUE(target.isNull());
    EXPECT_NE(panel->statusField()->text(), QStringLiteral("3 Replaced."));
    // The run must also clean up after itself: a controller still marked as running or a disabled
    // button would block the next Replace.
    EXPECT_FALSE(controller()->isMultiReplaceRunning());
    EXPECT_TRUE(tab()->multiReplaceButton()->isEnabled());
    // The document is closed, so the fixture must not keep a pointer that view() or setText()
    // could follow.
    document = nullptr;
}
