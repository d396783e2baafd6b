// The script window: a new script made from the template gets a shortcut and runs from the
// Macro menu; a shortcut another item has is refused; deleting keeps a script another entry
// still names; entries are dragged, script files dropped and fetched, separators and groups
// inserted, grouped and ungrouped, each change written and the Macro menu rebuilt.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/PropertyList.h"
#include "platform/Vx5SupportFolder.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptWindow.h"
#include "scripting/Vx5ScriptsDataSource.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace {
// Keeps its state in three places outside the test object: the scripts folder, the two lists on
// disk and the shared script window. SetUp empties the first two and TearDown deletes the third,
// so no test sees another's entries. The helpers write stored lists and live menus in one
// notation, such as "A,-,G(C)", so the same expected string can check both.
class ScriptWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5SupportFolder::create();
        // Removing the folder and making it again leaves it empty but present. It has to exist,
        // because tests write scripts straight into it and QFile does not create missing folders.
        QDir(Vx5ScriptMenus::scriptsFolderPath()).removeRecursively();
        QDir().mkpath(Vx5ScriptMenus::scriptsFolderPath());
        // False names the Macro menu's list and true the context list; a leftover of either would
        // show up in the next test's window.
        QFile::remove(Vx5ScriptMenus::listPath(false));
        QFile::remove(Vx5ScriptMenus::listPath(true));
        // New scripts are recorded here instead of being opened in an editor. The lambda holds
        // this, so TearDown has to clear it before the fixture goes away.
        Vx5ScriptWindow::setScriptOpener([this](const QString &path) { m_opened.append(path); });
    }

    void TearDown() override
    {
        // The prompters and the opener are static and outlive the test, while the lambdas refer to
        // its locals or to the fixture.
        Vx5ScriptWindow::setPrompters(nullptr, nullptr);
        Vx5ScriptWindow::setScriptOpener(nullptr);
        if (Vx5ScriptWindow *window = Vx5ScriptWindow::shared()) {
            window->hide();
            // The window is shared by the whole process; deleting it keeps its tab, selection and
            // expanded rows out of the next test.
            delete window;
        }
        EditorFixture::TearDown();
    }

    // Finds the menu by its tag, not its title, and gives null when the menu bar has none. Tests
    // ask again after a change instead of relying on items found before the rebuild.
    static QMenu *macroMenu(Vx5Document *document)
    {
        for (QAction *top : document->window()->menuBar()->actions()) {
            if (top->data().toInt() == menutag::macro::menu)
                return top->menu();
        }
        return nullptr;
    }

    // Gives the first item with exactly this text, looking at this level only and not into
    // submenus; null if there is none.
    static QAction *itemTitled(QMenu *menu, const QString &title)
    {
        for (QAction *item : menu->actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }

    static void click(Vx5ScriptWindow *window, const char *button)
    {
        auto *found = window->findChild<QPushButton *>(QString::fromLatin1(button));
        // ASSERT_TRUE leaves only this helper, so after a missing button the test goes on with the
        // failure recorded. Buttons are found by object name.
        ASSERT_TRUE(found) << button;
        found->click();
    }

    static void selectRow(Vx5ScriptWindow *window, int row)
    {
        QTreeView *view = window->targetOutlineView();
        view->selectionModel()->clearSelection();
        // The index has no parent, so row counts top-level entries only; nested rows are selected
        // by hand in the tests. Rows extends the selection over all the columns, as a user's click
        // would.
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Drops the data on the view's row at that height fraction (0.5: onto, 0.05: above it)
    // the way a drag ends over it; whether the view took it.
    static bool dropOn(QTreeView *view, const QModelIndex &row, double fraction,
                       const QMimeData *data)
    {
        // The row must be visible: a row inside a collapsed group has an empty rectangle, and the
        // point would miss it. windowWithList expands all groups for this reason.
        const QRect rect = view->visualRect(row);
        // For a row 30 pixels high, 0.5 gives 15 pixels below its top, the middle, and 0.05 gives
        // 1 pixel, close enough to the edge to mean between rows.
        const QPoint at(rect.left() + 8, rect.top() + int(rect.height() * fraction));
        // Item views receive drag events through their viewport, not on the view widget itself.
        QWidget *viewport = view->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // A real drag delivers no drop where the last move was refused, so none is sent here
        // either.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

    // What a drag of these rows of the view carries.
    static std::unique_ptr<QMimeData> dragOf(QTreeView *view, const QModelIndexList &rows)
    {
        // The model hands over a new object that the caller owns. It must outlive each dropOn that
        // uses it, since the events only point to it.
        return std::unique_ptr<QMimeData>(view->model()->mimeData(rows));
    }

    // Builds one list item in its stored form: title, shortcut key, modifier mask, and then either
    // a script file name or, for a group, the list of its children.
    static QVariantList entry(const QString &title, const QVariant &script)
    {
        return {title, QString(), 0, script};
    }

    // The titles of the list on disk, groups as "G(A,B)".
    static QString titlesOf(const QVariantList &list)
    {
        QStringList titles;
        for (const QVariant &each : list) {
            const QVariantList item = each.toList();
            QString title = item.value(0).toString();
            if (title.isEmpty())
                title = QStringLiteral("-");
            // The type decides, not the content, so a group without children still shows as "G()"
            // and cannot be mistaken for a script.
            if (item.value(3).typeId() == QMetaType::QVariantList)
                title += QLatin1Char('(') + titlesOf(item.value(3).toList()) + QLatin1Char(')');
            titles.append(title);
        }
        return titles.join(QLatin1Char(','));
    }

    static QString storedTitles(bool context = false)
    {
        // Reads the file again on each call, so a check fails if a change reached the view but was
        // not written.
        return titlesOf(Vx5ScriptMenus::readList(context));
    }

    // The Macro menu's titles before "Show Script Window", submenus as "G(A,B)".
    static QString menuTitles(QMenu *menu)
    {
        QStringList titles;
        for (QAction *item : menu->actions()) {
            // Only the top level holds this item; in a submenu the loop runs to the end. Items A,
            // B, separator, Show Script Window give "A,B", because the separator already appended
            // is taken off again.
            if (item->data().toInt() == menutag::macro::showScriptWindow) {
                titles.removeLast(); // the separator above it
                break;
            }
            QString title = item->isSeparator() ? QStringLiteral("-") : item->text();
            if (item->menu())
                title += QLatin1Char('(') + menuTitles(item->menu()) + QLatin1Char(')');
            titles.append(title);
        }
        return titles.join(QLatin1Char(','));
    }

    // Script files named in the scripts folder and the list written with these entries.
    static Vx5ScriptWindow *windowWithList(const QVariantList &entries, bool context = false)
    {
        // All four files are made whichever of them the entries name, so that each entry has a
        // script behind it.
        for (const QString &name : {"A", "B", "C", "D"}) {
            QFile file(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(name + ".js"));
            if (file.open(QIODevice::WriteOnly))
                file.write("application;\n");
        }
        platform::PropertyList::writeFile(Vx5ScriptMenus::listPath(context), entries,
                                          platform::PropertyListFormat::Xml);
        // The list was written behind the program's back, so the menus have to be rebuilt by hand
        // before a test compares them.
        Vx5ScriptMenus::updateMacroMenus();
        Vx5ScriptWindow::showScriptWindow();
        Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
        // The tab comes first, because the target data source and outline view are those of the
        // current tab; reloading before the switch would refresh the other list.
        window->tabs()->setCurrentIndex(context ? 1 : 0);
        // The window may already exist with an older list, as when a test calls this twice.
        // Expanding follows the reload so that it covers the new rows.
        window->targetDataSource()->reload();
        window->targetOutlineView()->expandAll();
        return window;
    }

    static QVariantList abGroupC()
    {
        // Reads as "A,B,G(C)": A, B and G are rows 0, 1 and 2, and C is row 0 inside G. Each entry
        // is wrapped in a QVariant so that it nests as one element; a lone list in braces could be
        // taken as a copy of the list itself.
        return {QVariant(entry("A", "A.js")), QVariant(entry("B", "B.js")),
                QVariant(entry("G", QVariantList{QVariant(entry("C", "C.js"))}))};
    }

    // Paths passed to the script opener, in order.
    QStringList m_opened;
};

TEST_F(ScriptWindow, ANewScriptGetsCtrlAltKAndRunsFromTheMacroMenu)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    QMenu *menu = macroMenu(front);
    ASSERT_TRUE(menu);
    QAction *show = itemTitled(menu, QStringLiteral("Show Script Window"));
    ASSERT_TRUE(show && show->isEnabled());
    show->trigger();
    Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
    ASSERT_TRUE(window->isVisible());

    // The first click on New takes one name and the second takes two, as its Foo is refused. That
    // makes three prompts, and the third carries the reason.
    QStringList names{QStringLiteral("Foo"), QStringLiteral("Foo"), QStringLiteral("Bar")};
    QStringList errors;
    Vx5ScriptWindow::setPrompters(
        [&](const QString &error) -> std::optional<QString> {
            errors.append(error);
            // Cancels once the names run out, so an unexpected refusal ends in a failed check
            // instead of an endless prompt.
            if (names.isEmpty())
                return std::nullopt;
            return names.takeFirst();
        },
        [](const QString &) -> std::optional<Vx5ShortcutAnswer> {
            // Only one modifier flag is set, yet the result below is Ctrl+Alt+K: Ctrl comes
            // without being asked for.
            return Vx5ShortcutAnswer{QStringLiteral("k"), false, true, false};
        });
    click(window, "New...");
    const QString foo =
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("Foo.js"));
    EXPECT_TRUE(QFileInfo::exists(foo));
    EXPECT_EQ(m_opened, QStringList{foo});
    click(window, "New..."); // Foo again: refused with why, then Bar
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors.at(2), QStringLiteral("Same name script already exists in the script folder. "
                                           "Specify another name."));

    // Bar was added below Foo, so row 0 is still Foo.
    selectRow(window, 0);
    click(window, "Shortcut...");
    const QVariantList stored = Vx5ScriptMenus::readList(false);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toList().value(1).toString(), QStringLiteral("k"));
    EXPECT_EQ(stored.at(0).toList().value(2).toUInt(), 0x180000u);

    // Looked up afresh, since storing the shortcut rebuilt the menu.
    QAction *fooItem = itemTitled(macroMenu(front), QStringLiteral("Foo"));
    ASSERT_TRUE(fooItem);
    EXPECT_EQ(fooItem->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    fooItem->trigger();
    // The message comes from the template's own code, which shows that the new file really ran,
    // and on the front document.
    EXPECT_EQ(front->shortMessage(), QStringLiteral("Hello from a new script."));
}

TEST_F(ScriptWindow, AShortcutAnotherItemHasIsRefusedAndItsOwnIsAccepted)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    QFile script(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("A.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // An empty file is enough, as the script is never run here.
    script.close();
    ASSERT_TRUE(platform::PropertyList::writeFile(
        Vx5ScriptMenus::listPath(false),
        QVariantList{QVariant(QVariantList{QStringLiteral("A"), QStringLiteral("j"), 0x100000,
                                           QStringLiteral("A.js")})},
        platform::PropertyListFormat::Xml));
    // Puts A with its shortcut into the live menu, so the second answer meets a key that is
    // already in use, by the very entry being edited.
    Vx5ScriptMenus::updateMacroMenu(front->window()->menuBar());
    Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
    window->targetDataSource()->reload();

    // One click uses both answers: "s" collides with Save and brings the prompt up again, then "j"
    // is A's own key.
    QList<Vx5ShortcutAnswer> answers{{QStringLiteral("s"), false, false, false},
                                     {QStringLiteral("j"), false, false, false}};
    Vx5ScriptWindow::setPrompters(nullptr,
                                  [&](const QString &) -> std::optional<Vx5ShortcutAnswer> {
                                      if (answers.isEmpty())
                                          return std::nullopt;
                                      return answers.takeFirst();
                                  });
    selectRow(window, 0);
    click(window, "Shortcut...");
    ASSERT_GE(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().at(0), QStringLiteral("Duplicate Shorcut Key"));
    EXPECT_TRUE(alertMessages().at(0).endsWith(QStringLiteral("is currentry bound to Menu 'Save'")))
        << qPrintable(alertMessages().at(0));
    EXPECT_EQ(alertTitles().size(), 1); // its own shortcut went through
    EXPECT_EQ(Vx5ScriptMenus::readList(false).at(0).toList().value(1).toString(),
              QStringLiteral("j"));
}

TEST_F(ScriptWindow, DeletingKeepsAScriptAnotherEntryNamesAndTrashesTheLast)
{
    const QString shared =
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("S.js"));
    QFile file(shared);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both entries name the same file, so the first deletion may take away only an entry; the file
    // goes with the last one that names it.
    const QVariant entry = QVariantList{QStringLiteral("S"), QString(), 0, QStringLiteral("S.js")};
    ASSERT_TRUE(platform::PropertyList::writeFile(Vx5ScriptMenus::listPath(false),
                                                  QVariantList{entry, entry},
                                                  platform::PropertyListFormat::Xml));
    Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
    window->targetDataSource()->reload();
    selectRow(window, 0);
    click(window, "Delete");
    EXPECT_TRUE(QFileInfo::exists(shared));
    EXPECT_EQ(Vx5ScriptMenus::readList(false).size(), 1);
    selectRow(window, 0);
    click(window, "Delete");
    EXPECT_FALSE(QFileInfo::exists(shared));
    EXPECT_EQ(Vx5ScriptMenus::readList(false).size(), 0);
    // No answer was queued for this alert, so its default answer is the one that lets the removal
    // go on.
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("The Selected Item(s) will be removed."));
}
TEST_F(ScriptWindow, DraggedEntriesMoveWithinTheirListAndTheMenuFollows)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    Vx5ScriptWindow *window = windowWithList(abGroupC());
    QTreeView *view = window->targetOutlineView();
    QAbstractItemModel *model = view->model();

    // A onto the group (collapsed): appended to its children, the group opened.
    view->collapseAll();
    // Both indexes belong to row 0, as a row selection yields one index for each column. A must
    // still move once, not twice.
    auto drag = dragOf(view, {model->index(0, 0), model->index(0, 1)});
    ASSERT_TRUE(dropOn(view, model->index(2, 0), 0.5, drag.get()));
    EXPECT_EQ(storedTitles(), QStringLiteral("B,G(C,A)"));
    EXPECT_EQ(menuTitles(macroMenu(front)), QStringLiteral("B,G(C,A)"));
    // The group was row 2 and is now row 1, because A left from above it.
    EXPECT_TRUE(view->isExpanded(model->index(1, 0)));

    // C and B (in outline order B, C) between rows, above the group: they keep their order.
    view->expandAll();
    const QModelIndex group = model->index(1, 0);
    // The list is now B,G(C,A), so these are B at the top level and C inside the group.
    drag = dragOf(view, {model->index(0, 0), model->index(0, 0, group)});
    // The drop point is above row 1, and B leaves from before it. That must not push the landing
    // place past the group.
    ASSERT_TRUE(dropOn(view, group, 0.05, drag.get()));
    EXPECT_EQ(storedTitles(), QStringLiteral("B,C,G(A)"));
    EXPECT_EQ(menuTitles(macroMenu(front)), QStringLiteral("B,C,G(A)"));
}

TEST_F(ScriptWindow, DragsIntoTheDraggedGroupOrToTheOtherListAreRefused)
{
    Vx5ScriptWindow *window = windowWithList(abGroupC());
    QTreeView *macroView = window->targetOutlineView();
    QAbstractItemModel *model = macroView->model();
    const QModelIndex group = model->index(2, 0);

    auto drag = dragOf(macroView, {group});
    // Above C, inside the group being dragged: accepting it would make the group its own
    // descendant. The next line tries the same by dropping the group onto itself.
    EXPECT_FALSE(dropOn(macroView, model->index(0, 0, group), 0.05, drag.get()));
    EXPECT_FALSE(dropOn(macroView, group, 0.5, drag.get()));
    // Onto a script (the view offers only between rows there).
    EXPECT_FALSE(model->canDropMimeData(drag.get(), Qt::CopyAction, -1, 0, model->index(0, 0)));
    EXPECT_EQ(storedTitles(), QStringLiteral("A,B,G(C)"));

    // Uses the same window, now on its context tab, while the Macro list stays on disk. The drag
    // made earlier still carries rows of the Macro list.
    windowWithList({QVariant(entry("D", "D.js"))}, true);
    QTreeView *contextView = window->targetOutlineView();
    // If both tabs gave the same view, the refusal below would say nothing about drags between
    // lists.
    ASSERT_NE(contextView, macroView);
    EXPECT_FALSE(dropOn(contextView, contextView->model()->index(0, 0), 0.05, drag.get()));
    EXPECT_EQ(storedTitles(true), QStringLiteral("D"));
    EXPECT_EQ(storedTitles(), QStringLiteral("A,B,G(C)"));
}

struct FileDropCase
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    int onRow; // the row dropped on or above
    // Height within the row, as dropOn takes it.
    double fraction;
    int answer; // Copy, Alias or Cancel
    // Expected both in the stored list and in the Macro menu.
    const char *titles;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace;
// without it a failure would print the case as raw bytes.
void PrintTo(const FileDropCase &drop, std::ostream *out)
{
    *out << drop.name;
}

class ScriptFileDrop : public ScriptWindow, public testing::WithParamInterface<FileDropCase>
{
};

TEST_P(ScriptFileDrop, DroppedScriptFilesAreCopiedOrLinkedWhereTheyLand)
{
    const FileDropCase &drop = GetParam();
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    Vx5ScriptWindow *window = windowWithList(abGroupC());
    QTreeView *view = window->targetOutlineView();
    QMimeData data;
    QList<QUrl> urls;
    // The text file sits between two scripts, so the test also shows that skipping it does not
    // stop the files after it.
    for (const QString &name : {"X.js", "Y.js", "notes.txt", "Z.js"})
        urls.append(QUrl::fromLocalFile(makeFile(name, "application;\n")));
    data.setUrls(urls);
    // Queued before the drop, because the question comes up while the drop event is being handled.
    // The answers are 0 for Copy, 1 for Alias and 2 for Cancel.
    answerAlerts({drop.answer});
    const bool taken = dropOn(view, view->model()->index(drop.onRow, 0), drop.fraction, &data);
    EXPECT_EQ(taken, drop.answer != 2);
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("Copy or Alias?"));
    EXPECT_EQ(storedTitles(), QString::fromLatin1(drop.titles));
    EXPECT_EQ(menuTitles(macroMenu(front)), QString::fromLatin1(drop.titles));
    const QFileInfo placed(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath("Y.js"));
    // For a link, exists() looks at the target, so the Alias case also shows that the link leads
    // to a real file.
    EXPECT_EQ(placed.exists(), drop.answer != 2);
    EXPECT_EQ(placed.isSymLink(), drop.answer == 1);
    EXPECT_FALSE(QFileInfo::exists(
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("notes.txt"))));
}

// Between rows, X, Y and Z each go in at the same place, so the last ends up first: A,X,B, then
// A,Y,X,B, then A,Z,Y,X,B. Onto a group, each is appended after C and the order is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFileDrop,
    testing::Values(FileDropCase{"BetweenRowsLandReversed", 1, 0.05, 0, "A,Z,Y,X,B,G(C)"},
                    FileDropCase{"OntoAGroupInOrder", 2, 0.5, 0, "A,B,G(C,X,Y,Z)"},
                    FileDropCase{"AsLinks", 1, 0.05, 1, "A,Z,Y,X,B,G(C)"},
                    FileDropCase{"Cancelled", 1, 0.05, 2, "A,B,G(C)"}),
    [](const testing::TestParamInfo<FileDropCase> &info) { return info.param.name; });

TEST_F(ScriptWindow, FetchAsksCopyOrAliasAndAddsAfterTheSelection)
{
    Vx5ScriptWindow *window = windowWithList(abGroupC());
    const QString outside = makeFile(QStringLiteral("Fetched.js"), "application;\n");
    Vx5ScriptWindow::setFetchPrompter([&] { return QStringList{outside}; });
    selectRow(window, 0);
    // New asks two questions in turn, and 1 is the second choice in both.
    answerAlerts({1, 1}); // Fetch, then Alias
    click(window, "New...");
    // Cleared before the assertions, since a failing ASSERT would return at once and leave the
    // static prompter referring to a local that is gone.
    Vx5ScriptWindow::setFetchPrompter(nullptr);
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(0),
              QStringLiteral("Do you want to make a new script or fetch an existing script?"));
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("Copy or Alias?"));
    EXPECT_EQ(storedTitles(), QStringLiteral("A,Fetched,B,G(C)"));
    const QFileInfo link(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath("Fetched.js"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), QFileInfo(outside).absoluteFilePath());
    // Unlike a script made from the template, a fetched one is not opened.
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(ScriptWindow, SeparatorsAndGroupsAreInsertedGroupedAndUngrouped)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    Vx5ScriptWindow *window = windowWithList(abGroupC());
    QTreeView *view = window->targetOutlineView();
    QAbstractItemModel *model = view->model();

    selectRow(window, 0);
    click(window, "Insert Separator");
    EXPECT_EQ(storedTitles(), QStringLiteral("A,-,B,G(C)"));
    EXPECT_EQ(menuTitles(macroMenu(front)), QStringLiteral("A,-,B,G(C)"));

    click(window, "New Group"); // after the separator, which stays selected
    EXPECT_EQ(storedTitles(), QStringLiteral("A,-,New Group(),B,G(C)"));

    // A, B and C (nested, so left alone) into one group at A's place.
    view->expandAll();
    view->selectionModel()->clearSelection();
    // The rows are now A, separator, New Group, B and G, so B is row 3 and C is the child of row
    // 4.
    for (const QModelIndex &row :
         {model->index(0, 0), model->index(3, 0), model->index(0, 0, model->index(4, 0))})
        view->selectionModel()->select(row,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click(window, "Group");
    EXPECT_EQ(storedTitles(), QStringLiteral("New Group(A,B),-,New Group(),G(C)"));
    EXPECT_EQ(menuTitles(macroMenu(front)), QStringLiteral("New Group(A,B),-,New Group(),G(C)"));

    selectRow(window, 0);
    // The children take the group's place in their order, and the other New Group stays as it is.
    click(window, "Ungroup");
    EXPECT_EQ(storedTitles(), QStringLiteral("A,B,-,New Group(),G(C)"));

    // Only a nested entry selected: an empty group.
    view->expandAll();
    view->selectionModel()->clearSelection();
    view->selectionModel()->select(model->index(0, 0, model->index(4, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // C is nested, so it is not moved into the new group; the group lands just before C, inside G.
    click(window, "Group");
    EXPECT_EQ(storedTitles(), QStringLiteral("A,B,-,New Group(),G(New Group(),C)"));

    click(window, "Collapse All");
    EXPECT_FALSE(view->isExpanded(model->index(4, 0)));
    click(window, "Expand All");
    EXPECT_TRUE(view->isExpanded(model->index(4, 0)));
    // The new group inside G counts as expanded too, though it has no children.
    EXPECT_TRUE(view->isExpanded(model->index(0, 0, model->index(4, 0))));
}
} // namespace

TEST_F(ScriptWindow, ShowScriptWindowOpensItInsideTheScreensAvailableArea)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    document->window()->show();
    // Waits until the window system really shows the document window before using its menu.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document->window()));
    QAction *item =
        Vx5MainMenu::actionWithTag(document->window()->menuBar(), menutag::macro::showScriptWindow);
    ASSERT_TRUE(item);
    item->trigger();
    Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
    // The frame is reliable only once the window is on screen; checked earlier, its position and
    // borders might not be settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    // The frame includes the title bar and borders, so these must fit as well, clear of panels and
    // docks that the available area leaves out.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}
