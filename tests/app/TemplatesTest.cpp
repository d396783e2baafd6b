// Templates: the folder seeded from the shipped templates, the submenu that lists it, and a
// template opening as an untitled copy.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {
// Follows a template from the folder on disk through the submenu to the document it opens. Each
// test starts with an empty folder, writes its own templates or none, and calls initTemplates(),
// which seeds the shipped ones if the folder holds no templates. templatesMenu() then opens a
// window and returns the submenu from its menu bar. From there titles() flattens the menu into
// strings to compare, or item() finds an entry to trigger, and the resulting document is checked.
QString templatesFolder()
{
    return Vx5DocumentController::templatesFolderPath();
}

void writeTemplate(const QString &relative, const QByteArray &contents)
{
    const QString path = templatesFolder() + QLatin1Char('/') + relative;
    // The relative path may name a subfolder, as in Code/letter.txt, so the missing folders are
    // made first. The file is closed when the function returns, so its contents are on disk before
    // initTemplates() looks.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file looks the same as an empty one, so compare the result with text that is
    // not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Titles of a menu's items, submenus as "name/" followed by their own titles in brackets.
QStringList titles(const QMenu *menu)
{
    QStringList list;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            list.append(QStringLiteral("-"));
        else if (action->menu())
            list.append(action->text() + QStringLiteral("/[") +
                        titles(action->menu()).join(QLatin1Char(',')) + QLatin1Char(']'));
        else
            list.append(action->text());
    }
    return list;
}
} // namespace

class Templates : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Templates left by an earlier test would keep initTemplates() from seeding.
        QDir(templatesFolder()).removeRecursively();
        QDir().mkpath(templatesFolder()); // as the support folder leaves it: empty
    }
    QMenu *templatesMenu()
    {
        // Every call opens another window with a document of its own, which matters to tests that
        // count documents or ask for the current one.
        Vx5Document *document = controller()->createNewWindow();
        return document->window()->menuBar()->findChild<QMenu *>(QStringLiteral("templatesMenu"));
    }
    QAction *item(QMenu *menu, const QString &title)
    {
        // Searches one level only and needs a menu that is not null; an entry in a subfolder is
        // found by calling this again on the submenu.
        for (QAction *action : menu->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }
};

TEST_F(Templates, AnEmptyFolderIsSeededAndListedWithSubmenus)
{
    controller()->initTemplates();
    EXPECT_TRUE(QFileInfo::exists(templatesFolder() + QStringLiteral("/HTML 5.html")));
    EXPECT_TRUE(QFileInfo::exists(templatesFolder() + QStringLiteral("/Code/Shell Script.sh")));
    // The seeded copies are for the user to edit, so they must not end up read-only.
    EXPECT_TRUE(QFileInfo(templatesFolder() + QStringLiteral("/HTML 5.html")).isWritable());
    EXPECT_EQ(titles(templatesMenu()),
              (QStringList{"Code/[Python Script.py,Shell Script.sh]", "HTML 5.html",
                           "Plain Text.txt", "-", "Show in File Manager"}));
}

TEST_F(Templates, AFolderWithTemplatesIsLeftAsItIsAndDotFilesGetNoItem)
{
    writeTemplate(QStringLiteral("letter.txt"), "Dear ,\n");
    writeTemplate(QStringLiteral(".DS_Store"), "x");
    writeTemplate(QStringLiteral("Memo.md"), "# Memo\n");
    controller()->initTemplates();
    EXPECT_FALSE(QFileInfo::exists(templatesFolder() + QStringLiteral("/HTML 5.html")));
    // One template is enough to stop the seeding. The order ignores case: by character code M (77)
    // would come before l (108) and put Memo.md first.
    EXPECT_EQ(titles(templatesMenu()),
              (QStringList{"letter.txt", "Memo.md", "-", "Show in File Manager"}));
}

TEST_F(Templates, ATemplateOpensAsAnEditedUntitledCopyNotListedAsRecent)
{
    writeTemplate(QStringLiteral("Code/letter.txt"), "Dear reader,\n");
    controller()->initTemplates();
    QMenu *menu = templatesMenu();
    QAction *code = item(menu, QStringLiteral("Code"));
    ASSERT_TRUE(code && code->menu());
    QAction *letter = item(code->menu(), QStringLiteral("letter.txt"));
    ASSERT_TRUE(letter);
    letter->trigger();
    Vx5Document *document = controller()->currentDocument();
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document})); // past the end of opening, which keeps it edited
    EXPECT_EQ(document->string(), QStringLiteral("Dear reader,\n"));
    EXPECT_TRUE(document->isUntitled());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->tabViewItem()->label().endsWith(QStringLiteral(".txt")));
    // The copy keeps no link to the template as a file to revert to.
    EXPECT_TRUE(document->revertFileName().isEmpty());
    EXPECT_TRUE(controller()->recentLocalUrls().isEmpty());
    // The flag must read true once the copy is open, so that leaving this document out of the
    // recent list does not carry over to later ones.
    EXPECT_TRUE(controller()->noteRecentFlag());
    EXPECT_EQ(readFile(templatesFolder() + QStringLiteral("/Code/letter.txt")),
              QByteArray("Dear reader,\n"));
}

// The File menu is validated as it opens: every template it lists stays enabled, and choosing
// one makes its document.
TEST_F(Templates, EveryListedTemplateCanBeChosenAfterTheMenuIsValidated)
{
    controller()->initTemplates();
    QMenu *menu = templatesMenu();
    ASSERT_TRUE(menu);
    QMenu *fileMenu = qobject_cast<QMenu *>(menu->parent());
    ASSERT_TRUE(fileMenu);
    // Emitting the signal by hand runs the validation without showing a menu on screen.
    emit fileMenu->aboutToShow();
    QList<QAction *> items = menu->actions();
    // The list grows while it is walked, which an index survives but iterators might not. With the
    // five top entries of the seeded folder, Code appends its two scripts and the loop visits
    // seven.
    for (int i = 0; i < items.size(); ++i) {
        if (QMenu *sub = items.at(i)->menu())
            items.append(sub->actions());
        else if (!items.at(i)->isSeparator())
            EXPECT_TRUE(items.at(i)->isEnabled()) << items.at(i)->text().toStdString();
    }
    QAction *html = item(menu, QStringLiteral("HTML 5.html"));
    ASSERT_TRUE(html);
    html->trigger();
    Vx5Document *document = controller()->currentDocument();
    ASSERT_TRUE(document && waitUntilOpened({document}));
    EXPECT_TRUE(
        document->string().contains(QStringLiteral("<!DOCTYPE html>"), Qt::CaseInsensitive));
}

TEST_F(Templates, ShowInFileManagerShowsTheFolder)
{
    controller()->initTemplates();
    QString shown;
    // The replacement records the path, so no real file manager starts.
    Vx5DocumentController::setFolderOpenerForTesting([&](const QString &path) { shown = path; });
    QAction *show = item(templatesMenu(), QStringLiteral("Show in File Manager"));
    ASSERT_TRUE(show);
    show->trigger();
    // The replacement refers to the local variable, so it is taken out before that goes out of
    // scope.
    Vx5DocumentController::setFolderOpenerForTesting(nullptr);
    EXPECT_EQ(shown, templatesFolder());
}

TEST_F(Templates, ATemplateOpenForEditingStaysItsOwnDocument)
{
    writeTemplate(QStringLiteral("letter.txt"), "Dear reader,\n");
    controller()->initTemplates();
    const QString path = templatesFolder() + QStringLiteral("/letter.txt");
    controller()->applicationOpenFiles({path});
    settle();
    Vx5Document *editing = Vx5Document::documentForPath(path);
    ASSERT_TRUE(editing);

    QAction *letter = item(templatesMenu(), QStringLiteral("letter.txt"));
    ASSERT_TRUE(letter);
    // Taken after templatesMenu(), whose new window brings a document too, so that the difference
    // holds nothing but the copy.
    const QList<Vx5Document *> before = controller()->documents();
    letter->trigger();
    QList<Vx5Document *> added = controller()->documents();
    added.removeIf([&](Vx5Document *document) { return before.contains(document); });
    ASSERT_EQ(added.size(), 1);
    Vx5Document *copy = added.first();
    EXPECT_TRUE(copy->isUntitled());
    EXPECT_EQ(copy->string(), QStringLiteral("Dear reader,\n"));
    // Looking up the path must still find the document being edited: the copy has the same text
    // but does not take over the path.
    EXPECT_EQ(Vx5Document::documentForPath(path), editing);
    EXPECT_FALSE(editing->isUntitled());
    EXPECT_TRUE(alertTitles().isEmpty());
}
