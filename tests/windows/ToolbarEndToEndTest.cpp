// The toolbar from start to end as a user meets it over two windows: customised in one and
// seen in the other, following the caret with the location control and the ruler gauge,
// setting a rich selection's font from the pop-up and undoing it; then the file drawer opened
// from the toolbar, rooted, sorted and filtered, a file dragged onto another window's tab bar,
// and reveal reaching the file manager.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "find/Vx5ExtensionsTableView.h"
#include "names/Vx5MenuTags.h"
#include "platform/FileManagerLink.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/DragDriving.h"
#include "views/Vx5TextView.h"
#include "windows/FDDataSource.h"
#include "windows/FDFilterPanel.h"
#include "windows/FDOutlineView.h"
#include "windows/FakeFileManager.h"
#include "windows/FileDrawerFixture.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6TabBar.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6ToolbarCustomizeDialog.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6WindowController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

constexpr int kEndToEndCustomizeToolbar = menutag::toolbar::customizeToolbar;

class ToolbarEndToEnd : public ToolbarFixture
{
protected:
    static void addThroughDialog(Vx6ToolbarCustomizeDialog *dialog, const QString &identifier)
    {
        QListWidget *palette = dialog->paletteList();
        for (int i = 0; i < palette->count(); ++i) {
            if (palette->item(i)->data(Qt::UserRole + 1).toString() == identifier)
                palette->setCurrentRow(i);
        }
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Add"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }
};

TEST_F(ToolbarEndToEnd, CustomiseFollowTheCaretAndSetAFont)
{
    Vx5Document *first = openDocument(false, QStringLiteral("first window\nwith two lines\n"));
    Vx5Document *second = openDocument(false, QStringLiteral("second window\nline two\nthree"));

    // Customise in the first window: location and ruler gauge join the default set.
    chooseMenuItem(first, kEndToEndCustomizeToolbar);
    Vx6ToolbarCustomizeDialog *dialog = first->windowController()->customizeDialog();
    dialog->currentList()->setCurrentRow(dialog->currentList()->count() - 1);
    addThroughDialog(dialog, ids::Location);
    addThroughDialog(dialog, ids::RulerGauge);
    dialog->close();
    const QStringList shown = toolbarOf(second)->itemIdentifiers();
    EXPECT_TRUE(shown.contains(ids::Location));
    EXPECT_TRUE(shown.contains(ids::RulerGauge));
    EXPECT_EQ(toolbarOf(first)->itemIdentifiers(), shown);

    // Move the caret in the second window: its location and gauge follow.
    runLazyUpdate(first);
    const QString firstShows = first->windowController()->locationField()->field()->text();
    EXPECT_EQ(firstShows, QStringLiteral("29")); // its caret after the typed text
    auto *wc = second->windowController();
    wc->locationField()->button()->setCurrentIndex(2);
    emit wc->locationField()->button()->activated(2);
    second->window()->activateWindow();
    textViewOf(second)->setFocus();
    textViewOf(second)->setSelectedRange(Range{0, 0});
    QTest::keyClick(textViewOf(second), Qt::Key_Down);
    QTest::keyClick(textViewOf(second), Qt::Key_Right);
    runLazyUpdate(second);
    EXPECT_EQ(wc->locationField()->field()->text(), QStringLiteral("2"));
    const QString gaugeAtLineStart = wc->rulerGaugeView()->valueText();
    QTest::keyClick(textViewOf(second), Qt::Key_End);
    runLazyUpdate(second);
    EXPECT_NE(wc->rulerGaugeView()->valueText(), gaugeAtLineStart);
    // The first window's controls did not move.
    EXPECT_EQ(first->windowController()->locationField()->field()->text(), firstShows);

    // A rich selection takes a font from the pop-up; undo brings the old one back.
    textViewOf(second)->setSelectedRange(Range{0, 6});
    Vx5FontPopUpButton *fonts = wc->fontPopupMenu();
    fonts->setupMenuItemsWithCollectionType(9999);
    const QFont before =
        second->textStorage()->attributeAt(platform::FontAttributeName, 0).value<QFont>();
    const int other = fonts->fontNames().indexOf(before.family()) == 0 ? 1 : 0;
    const QString chosen = fonts->fontNames().value(other);
    fonts->entryWithTag(other)->trigger();
    const auto familyAt = [second](qsizetype index) {
        return second->textStorage()
            ->attributeAt(platform::FontAttributeName, index)
            .value<QFont>()
            .family();
    };
    EXPECT_EQ(familyAt(0), chosen);
    EXPECT_EQ(familyAt(7), before.family());
    EXPECT_EQ(fonts->text(), fonts->fontDisplayNameFor(chosen));
    textViewOf(second)->undo();
    EXPECT_EQ(familyAt(0), before.family());
    EXPECT_EQ(textViewOf(second)->selectedRanges(), (QVector<Range>{Range{0, 6}}));
}

} // namespace

namespace {

QModelIndex rowNamed(Vx6FileDrawerView *view, const QString &name)
{
    const FDDataSource *model = view->dataSource();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return {};
}

class ToolbarAndDrawerEndToEnd : public FileDrawerFixture
{
protected:
    void SetUp() override
    {
        FileDrawerFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5ShowToolBar"), true);
        defaults.setBool(QStringLiteral("Vx6AlwaysShowTabBar"), true);
        Vx6ToolbarConfiguration(defaults).setItemIdentifiers(
            {ids::FontMenu, ids::Location, ids::FileDrawer, ids::SearchDoc});
    }
    Vx6WindowController *shownWindow()
    {
        Vx6WindowController *controller = newWindowController();
        EXPECT_TRUE(waitUntilOpened({Vx5Document::openUntitled(false, controller)}));
        controller->tabbedWindow()->makeKeyAndOrderFront();
        settle();
        return controller;
    }
};

// A window whose toolbar starts hidden builds it when the View menu shows it, with the
// document's state of that moment.
TEST_F(ToolbarEndToEnd, AToolbarHiddenAtFirstShowsTheCaretsPlaceWhenShown)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5ShowToolBar"), false);
    useItems({ids::Location, ids::CharSizeMenu});
    Vx5Document *document = openDocument(true, QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(document->window()->findChild<Vx6Toolbar *>(), nullptr);

    chooseMenuItem(document, menutag::toolbar::showToolbar);
    settle();
    auto *toolbar = document->window()->findChild<Vx6Toolbar *>();
    ASSERT_TRUE(toolbar);
    EXPECT_TRUE(toolbar->isVisible());
    runLazyUpdate(document);
    EXPECT_EQ(document->windowController()->locationField()->field()->text(), QStringLiteral("14"));
    const QFont font = document->fontForRange(textViewOf(document)->selectedRange());
    EXPECT_EQ(document->windowController()->charSizeMenu()->currentText(),
              QString::number(font.pointSizeF()));

    chooseMenuItem(document, menutag::toolbar::showToolbar);
    EXPECT_FALSE(toolbar->isVisible());
}

TEST_F(ToolbarAndDrawerEndToEnd, TheToolbarOpensTheDrawerWhoseFilesReachOtherWindows)
{
    const QString folder =
        makeFolder("project", {"file10.txt", "file2.txt", "notes.md", "image.jpg"});
    Vx6WindowController *drawerWindow = shownWindow();
    Vx6WindowController *other = shownWindow();

    // The toolbar's File Drawer item opens the drawer; a dropped folder becomes its root.
    QAction *drawerItem = drawerWindow->docToolbar()->actionForIdentifier(ids::FileDrawer);
    ASSERT_TRUE(drawerItem && drawerItem->isEnabled());
    drawerItem->trigger();
    Vx6FileDrawerView *view = drawerWindow->fileDrawerView(false);
    ASSERT_TRUE(view && waitListed(view));
    EXPECT_TRUE(view->isVisible());
    FDOutlineView *outline = view->outlineView();
    ASSERT_TRUE(dragdriving::dropFromOutside(
        outline->viewport(), dragdriving::filesData({folder}).get(),
        outline->viewport()->rect().center(), Qt::CopyAction | Qt::LinkAction));
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(view->rootPath(), folder);

    // Sort by name (a second choice of the sort in force reverses it): forward, then back.
    choose(view->sortPopUpButton(), QStringLiteral("Name"));
    ASSERT_TRUE(waitListed(view));
    if (view->sortType() != 1) {
        choose(view->sortPopUpButton(), QStringLiteral("Name"));
        ASSERT_TRUE(waitListed(view));
    }
    const QStringList forward = shownNames(view);
    EXPECT_EQ(forward, (QStringList{"file2.txt", "file10.txt", "image.jpg", "notes.md"}));
    choose(view->sortPopUpButton(), QStringLiteral("Name"));
    ASSERT_TRUE(waitListed(view));
    QStringList reversed = forward;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shownNames(view), reversed);

    // Filter to text files through the filter sheet.
    choose(view->sortPopUpButton(), QStringLiteral("Filter..."));
    FDFilterPanel *panel = view->filterPanel(false);
    ASSERT_TRUE(panel);
    Vx5ExtensionsTableView *table = panel->targetExtensionsTable();
    panel->findChild<QAbstractButton *>(table->objectName() + "Add")->click();
    table->model()->setData(table->currentIndex(), QStringLiteral("txt"));
    panel->reject();
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(shownNames(view), (QStringList{"file10.txt", "file2.txt"})); // still reversed

    // A listed file dragged onto the other window's tab bar opens there.
    const QString file = folder + QStringLiteral("/file2.txt");
    std::unique_ptr<QMimeData> dragged(view->dataSource()->mimeData({rowNamed(view, "file2.txt")}));
    ASSERT_TRUE(dragged && dragged->hasUrls());
    Vx6TabBar *bar = other->tabView()->tabBar();
    ASSERT_TRUE(dragdriving::dropFromOutside(bar, dragged.get(), bar->tabRect(0).center()));
    Vx5Document *opened = Vx5Document::documentForPath(file);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowController(), other);
    // Its toolbar follows the new tab.
    ASSERT_TRUE(QTest::qWaitFor(
        [other] { return !other->currentDocument()->isLazyUpdatePending(); }, 5000));
    EXPECT_EQ(other->locationField()->field()->text(), QStringLiteral("1"));

    // Reveal reaches the file manager with the file's URI.
    FakeFileManager manager;
    if (!manager.isRegistered())
        GTEST_SKIP() << "no session bus";
    bool answered = false;
    platform::FileManagerLink::setAnswerObserver([&](bool) { answered = true; });
    outline->setCurrentIndex(rowNamed(view, "file10.txt"));
    QMenu *menu = outline->menuForEvent(outline->visualRect(rowNamed(view, "file10.txt")).center());
    ASSERT_TRUE(menu);
    QAction *reveal = menu->findChild<QAction *>(QStringLiteral("showInFinder"));
    ASSERT_TRUE(reveal && reveal->isEnabled());
    reveal->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    platform::FileManagerLink::setAnswerObserver(nullptr);
    EXPECT_EQ(
        manager.calls(),
        QStringList{"ShowItems " +
                    QUrl::fromLocalFile(folder + "/file10.txt").toString(QUrl::FullyEncoded)});
}

} // namespace
