// The HTML pane as a user works it: browsers dropped on the list or added from the desktop's
// applications, their shortcuts given in the sheet and shown in the Browse menu, rows moved,
// renamed and removed, and the revert back to the four factory browsers.
#include "PrefsFixture.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5HTMLBrowsersDataSource.h"
#include "prefs/Vx5HTMLPrefView.h"
#include "prefs/Vx5ShortcutPanelController.h"
#include "support/DragDriving.h"
#include "tools/Vx5HTMLBrowserList.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

namespace {

// Fills the browser list with four known rows, opens the HTML pane and changes the list through
// the table, its buttons, drops and the shortcut sheet. The rows are read back from
// Vx5HTMLBrowserList and not from the table, which shows what was really stored, and the Browse
// menu is searched for the items that follow from them. SetUp also writes a small executable and a
// desktop entry pointing to it, which the tests add as a new browser.
class HTMLPane : public PrefsFixture
{
protected:
    // A file in a folder of its own, made as needed.
    QString makeFileInFolder(const QString &relativePath, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(QDir(temporaryFolder()).filePath(relativePath)).absolutePath());
        return makeFile(relativePath, contents);
    }
    void SetUp() override
    {
        PrefsFixture::SetUp();
        program = makeFileInFolder(QStringLiteral("bin/webview"), "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The path is quoted in Exec so that a space in the temporary folder's name does not split
        // it; %u is the place for the URL to open.
        entry =
            makeFileInFolder(QStringLiteral("apps/recorder.desktop"),
                             "[Desktop Entry]\nType=Application\nName=Desktop Recorder\nExec=\"" +
                                 program.toUtf8() + "\" %u\n");
        // The rows are set before the pane opens, so the table starts with them. An empty key and
        // the mask 0 mean no shortcut.
        Vx5HTMLBrowserList::setRows({{"One", "", program, 0},
                                     {"Two", "", program, 0},
                                     {"Three", "", program, 0},
                                     {"Four", "", program, 0}});
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview(QStringLiteral("HTML"));
        pane = qobject_cast<Vx5HTMLPrefView *>(activeView());
        ASSERT_TRUE(pane);
        table = control<QTableView>(QStringLiteral("browsersTableView"));
        ASSERT_TRUE(table);
    }
    void TearDown() override
    {
        // The chooser is static and its lambda may hold this fixture, so it is cleared before the
        // fixture goes away. The browser keys are removed so that the next test does not inherit
        // these rows.
        Vx5HTMLPrefView::setApplicationChooser(nullptr);
        for (const char *key : {settingskey::htmlBrowsers, settingskey::currentBrowser})
            defaults().removeObject(key);
        PrefsFixture::TearDown();
    }
    QStringList names() const
    {
        QStringList list;
        for (const Vx5HTMLBrowserRow &row : Vx5HTMLBrowserList::rows())
            list.append(row.name);
        return list;
    }
    // With top set, the point is one pixel below the cell's upper edge, where a drop counts as
    // above the row; on row 0 that inserts at the front. A drop on the centre of the last row, 3,
    // appends.
    QPoint cellPoint(int row, int column, bool top = false) const
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        return top ? QPoint(cell.center().x(), cell.top() + 1) : cell.center();
    }
    QAction *browseItemTitled(const QString &title) const
    {
        for (QAction *item : Vx5MainMenu::allItems(document->window()->menuBar())) {
            // The tag range keeps the search to the browser items, so an item elsewhere in the
            // menus with the same title is not taken.
            const int tag = item->data().toInt();
            if (!item->menu() && item->text() == title && tag >= menutag::view::firstBrowser &&
                tag <= menutag::view::lastBrowser)
                return item;
        }
        return nullptr;
    }
    // Double-clicks the row's shortcut cell; the sheet that opens.
    Vx5ShortcutPanelController *openShortcutSheet(int row)
    {
        const QPoint at = cellPoint(row, Vx5HTMLBrowsersDataSource::ShortcutColumn);
        // Qt's item view takes a double-click as such only on the cell that was pressed last, so a
        // plain click goes first.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        settle();
        return pane->window()->findChild<Vx5ShortcutPanelController *>();
    }

    QString program;
    QString entry;
    Vx5HTMLPrefView *pane = nullptr;
    QTableView *table = nullptr;
};

TEST_F(HTMLPane, ADroppedDesktopEntryGetsARowAndAShortcutTheBrowseMenuShows)
{
    auto data = dragdriving::filesData({entry});
    ASSERT_TRUE(dragdriving::dropFromOutside(table->viewport(), data.get(), cellPoint(0, 1, true)));
    settle();
    EXPECT_EQ(names(), QStringList({"Desktop Recorder", "One", "Two", "Three", "Four"}));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor && editor->isVisible()) << "the new name is being edited";
    EXPECT_EQ(editor->text(), "Desktop Recorder");
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(browseItemTitled("Desktop Recorder"));

    Vx5ShortcutPanelController *sheet = openShortcutSheet(0);
    ASSERT_TRUE(sheet);
    // The lower case y is stored as Y. Shift and Option are ticked here, and the shortcut also has
    // Ctrl without the test asking for it, giving Ctrl+Alt+Shift+Y.
    sheet->keyField()->setText(QStringLiteral("y"));
    sheet->shiftCheckbox()->setChecked(true);
    sheet->optionCheckbox()->setChecked(true);
    sheet->okClicked();
    settle();
    const Vx5HTMLBrowserRow row = Vx5HTMLBrowserList::rows().value(0);
    EXPECT_EQ(row.key, "Y");
    EXPECT_EQ(row.modifierMask, 0x180000u);
    EXPECT_EQ(table->model()->index(0, Vx5HTMLBrowsersDataSource::ShortcutColumn).data().toString(),
              "Ctrl+Alt+Shift+Y");
    QAction *item = browseItemTitled("Desktop Recorder");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y));
    EXPECT_EQ(item->data().toInt(), menutag::view::firstBrowser);

    // The own shortcut again is no duplicate.
    sheet = openShortcutSheet(0);
    ASSERT_TRUE(sheet);
    sheet->okClicked();
    settle();
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(HTMLPane, AShortcutAnotherItemHasIsRefusedAndTheSheetStays)
{
    Vx5ShortcutPanelController *sheet = openShortcutSheet(1);
    ASSERT_TRUE(sheet);
    // Ctrl is added to the typed s, and Ctrl+S already belongs to Save. The refusal must leave the
    // sheet open and the row's key empty.
    sheet->keyField()->setText(QStringLiteral("s"));
    sheet->okClicked();
    settle();
    ASSERT_EQ(alertTitles(), QStringList({"Duplicate Shortcut Key"}));
    EXPECT_EQ(alertMessages().value(0), "Ctrl+S is currentry bound to Menu 'Save'");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(Vx5HTMLBrowserList::rows().value(1).key.isEmpty());
    // The letter é is not refused as a duplicate: the sheet closes, but the row is still left
    // without a shortcut.
    sheet->keyField()->setText(QString::fromUtf8("é"));
    sheet->okClicked();
    settle();
    EXPECT_TRUE(Vx5HTMLBrowserList::rows().value(1).key.isEmpty());
    EXPECT_FALSE(pane->window()->findChild<Vx5ShortcutPanelController *>());
}

TEST_F(HTMLPane, AddAppendsOrInsertsAfterTheSelectedRowAndEditsItsName)
{
    Vx5HTMLPrefView::setApplicationChooser([this](QWidget *) { return entry; });
    auto *add = control<QPushButton>(QStringLiteral("addBrowserButton"));
    ASSERT_TRUE(add);
    table->clearSelection();
    add->click();
    settle();
    EXPECT_EQ(names(), QStringList({"One", "Two", "Three", "Four", "Desktop Recorder"}));
    // The first add may have left the name editor open; Escape closes it before another row is
    // selected.
    if (auto *editor = table->viewport()->findChild<QLineEdit *>())
        QTest::keyClick(editor, Qt::Key_Escape);
    // With row 1 selected the new browser goes to position 2, right after it, and becomes the
    // selected row.
    table->selectRow(1);
    add->click();
    settle();
    EXPECT_EQ(names(),
              QStringList({"One", "Two", "Desktop Recorder", "Three", "Four", "Desktop Recorder"}));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_EQ(table->currentIndex().column(), int(Vx5HTMLBrowsersDataSource::NameColumn));
}

TEST_F(HTMLPane, RowsMoveRenameAndTheListNeverEmpties)
{
    auto *source = pane->dataSource();
    std::unique_ptr<QMimeData> dragged(source->mimeData({source->index(0, 1)}));
    // Target row 3 counts with the dragged row still in place: One leaves row 0 and lands before
    // Four, which gives Two, Three, One, Four.
    source->dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {});
    EXPECT_EQ(names(), QStringList({"Two", "Three", "One", "Four"}));

    const quint64 beeps = platform::Alert::beepCount();
    EXPECT_FALSE(source->setData(source->index(0, 1), QString(), Qt::EditRole));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_TRUE(source->setData(source->index(0, 1), QStringLiteral("Second"), Qt::EditRole));
    EXPECT_EQ(names().value(0), "Second");

    // A file that is no application is refused.
    const QString text = makeFileInFolder(QStringLiteral("notes.txt"), "x");
    auto data = dragdriving::filesData({text});
    EXPECT_FALSE(dragdriving::dropFromOutside(table->viewport(), data.get(), cellPoint(0, 1)));

    auto *remove = control<QPushButton>(QStringLiteral("removeBrowserButton"));
    // Row 0 is removed three times, as the rows below move up each time; Four is the one left.
    for (int i = 0; i < 3; ++i) {
        table->selectRow(0);
        remove->click();
    }
    EXPECT_EQ(names(), QStringList({"Four"}));
    table->selectRow(0);
    remove->click();
    EXPECT_EQ(names(), QStringList({"Four"}));
    // One beep is for the empty name and one for the refused removal of the last row; the rejected
    // drop and the three removals made none.
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2);
}

TEST_F(HTMLPane, DroppedOnTheLastRowABrowserIsAppended)
{
    auto data = dragdriving::filesData({entry});
    ASSERT_TRUE(dragdriving::dropFromOutside(table->viewport(), data.get(), cellPoint(3, 1)));
    EXPECT_EQ(names(), QStringList({"One", "Two", "Three", "Four", "Desktop Recorder"}));
}

TEST_F(HTMLPane, RevertBringsBackTheFactoryBrowsersAndKeepsTheCurrentOne)
{
    // The current browser is set to the temporary script, so the check at the end shows that the
    // revert leaves this choice alone.
    Vx5HTMLBrowserList::setCurrentBrowser(program);
    // The switch starts on, so it is turned off first to give the revert something to restore.
    click(control<QCheckBox>(QStringLiteral("checkboxTempFileForBrowsing")));
    EXPECT_FALSE(defaults().boolForKey(settingskey::useTempFileForBrowsing));
    control<QPushButton>(QStringLiteral("revertButton"))->click();
    settle();
    EXPECT_EQ(names(), QStringList({"Default Browser", "Firefox ESR", "Chromium", "Web"}));
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_TRUE(defaults().boolForKey(settingskey::useTempFileForBrowsing));
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("checkboxTempFileForBrowsing"))->isChecked());
    EXPECT_EQ(Vx5HTMLBrowserList::currentBrowser(), program);
}

} // namespace
