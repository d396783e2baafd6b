// The script window: a new script made from the template gets a shortcut and runs from the
// Macro menu; a shortcut another item has is refused; deleting keeps a script another entry
// still names.
#include "app/Vx5SupportFolder.h"
#include "document/Vx5Document.h"
#include "platform/PropertyList.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptWindow.h"
#include "scripting/Vx5ScriptsDataSource.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

namespace {
class ScriptWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5SupportFolder::create();
        QDir(Vx5ScriptMenus::scriptsFolderPath()).removeRecursively();
        QDir().mkpath(Vx5ScriptMenus::scriptsFolderPath());
        QFile::remove(Vx5ScriptMenus::listPath(false));
        QFile::remove(Vx5ScriptMenus::listPath(true));
        Vx5ScriptWindow::setScriptOpener([this](const QString &path) { m_opened.append(path); });
    }

    void TearDown() override
    {
        Vx5ScriptWindow::setPrompters(nullptr, nullptr);
        Vx5ScriptWindow::setScriptOpener(nullptr);
        if (Vx5ScriptWindow *window = Vx5ScriptWindow::shared()) {
            window->hide();
            delete window;
        }
        EditorFixture::TearDown();
    }

    static QMenu *macroMenu(Vx5Document *document)
    {
        for (QAction *top : document->window()->menuBar()->actions()) {
            if (top->data().toInt() == menutag::macro::menu)
                return top->menu();
        }
        return nullptr;
    }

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
        ASSERT_TRUE(found) << button;
        found->click();
    }

    static void selectRow(Vx5ScriptWindow *window, int row)
    {
        QTreeView *view = window->targetOutlineView();
        view->selectionModel()->clearSelection();
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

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

    QStringList names{QStringLiteral("Foo"), QStringLiteral("Foo"), QStringLiteral("Bar")};
    QStringList errors;
    Vx5ScriptWindow::setPrompters(
        [&](const QString &error) -> std::optional<QString> {
            errors.append(error);
            if (names.isEmpty())
                return std::nullopt;
            return names.takeFirst();
        },
        [](const QString &) -> std::optional<Vx5ShortcutAnswer> {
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

    selectRow(window, 0);
    click(window, "Shortcut...");
    const QVariantList stored = Vx5ScriptMenus::readList(false);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toList().value(1).toString(), QStringLiteral("k"));
    EXPECT_EQ(stored.at(0).toList().value(2).toUInt(), 0x180000u);

    QAction *fooItem = itemTitled(macroMenu(front), QStringLiteral("Foo"));
    ASSERT_TRUE(fooItem);
    EXPECT_EQ(fooItem->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    fooItem->trigger();
    EXPECT_EQ(front->shortMessage(), QStringLiteral("Hello from a new script."));
}

TEST_F(ScriptWindow, AShortcutAnotherItemHasIsRefusedAndItsOwnIsAccepted)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    QFile script(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("A.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    ASSERT_TRUE(platform::PropertyList::writeFile(
        Vx5ScriptMenus::listPath(false),
        QVariantList{QVariant(QVariantList{QStringLiteral("A"), QStringLiteral("j"), 0x100000,
                                           QStringLiteral("A.js")})},
        platform::PropertyListFormat::Xml));
    Vx5ScriptMenus::updateMacroMenu(front->window()->menuBar());
    Vx5ScriptWindow *window = Vx5ScriptWindow::shared();
    window->targetDataSource()->reload();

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
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("The Selected Item(s) will be removed."));
}
} // namespace
