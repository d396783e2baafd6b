// The Help menu: the manual, its search field, About with the version and its update check.
#include "app/Vx5DocumentController.h"
#include "app/Vx5HelpResources.h"
#include "app/Vx5HelpSearch.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5UpdateCheck.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/Range.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace {
QString shippedHelpFolder()
{
    return QDir(vxtest::dataPath(QStringLiteral("../../help"))).absolutePath();
}

class HelpMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5HelpResources::setFolder(shippedHelpFolder());
        m_window = Vx5Document::openUntitled(false, newWindowController())->window();
        settle();
    }

    void TearDown() override
    {
        Vx5HelpResources::setFolder(QString());
        EditorFixture::TearDown();
    }

    QMenu *helpMenu() const
    {
        for (QAction *menuAction : m_window->menuBar()->actions()) {
            if (menuAction->data().toInt() == menutag::help::menu)
                return menuAction->menu();
        }
        return nullptr;
    }

    void choose(int tag) const
    {
        QAction *item = Vx5MainMenu::actionWithTag(m_window->menuBar(), tag);
        ASSERT_TRUE(item) << tag;
        item->trigger();
        settle();
    }

    // The user opens the Help menu, types into its field and presses Return.
    void searchFromMenu(const QString &word) const
    {
        QMenu *menu = helpMenu();
        menu->popup(QPoint(10, 10));
        auto *search = qobject_cast<Vx5HelpSearch *>(menu->actions().value(0));
        ASSERT_TRUE(search);
        auto *field = menu->findChild<QLineEdit *>();
        ASSERT_TRUE(field);
        field->clear();
        QTest::keyClicks(field, word);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    static Vx5Document *manual()
    {
        for (Vx5Document *document : controller()->documents()) {
            if (document->fileName().endsWith(QStringLiteral("/VelloxXHelp.rtf")))
                return document;
        }
        return nullptr;
    }

    // The bold runs of the manual that name a menu path ("Format ▸ Text Tools ▸ Sort..."),
    // each with the keys written after it in brackets ("(Ctrl+L)"), if any.
    static QList<QPair<QStringList, QString>> menuPathsIn(Vx5Document *manual)
    {
        QList<QPair<QStringList, QString>> paths;
        const QString text = manual->string();
        static const QRegularExpression keys(QStringLiteral("^ \\(([^)]+)\\)"));
        for (qsizetype at = 0; at < text.size();) {
            platform::Range run;
            const QFont font = manual->textStorage()
                                   ->attributeAt(platform::FontAttributeName, at, &run)
                                   .value<QFont>();
            const QString words = text.mid(run.location, run.length);
            if (font.bold() && words.contains(u'▸')) {
                const QRegularExpressionMatch key = keys.match(text.mid(run.location + run.length));
                paths.append({words.split(QStringLiteral(" ▸ ")), key.captured(1)});
            }
            at = run.location + std::max<qsizetype>(run.length, 1);
        }
        return paths;
    }

    // The item at the end of a path of menu titles, each menu filled as it is when opened.
    QAction *itemAt(const QStringList &path) const
    {
        QList<QAction *> items = m_window->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &title : path) {
            found = nullptr;
            for (QAction *item : items) {
                if (item->text().remove(u'&') == title)
                    found = item;
            }
            if (!found)
                return nullptr;
            if (QMenu *menu = found->menu()) {
                emit menu->aboutToShow();
                items = menu->actions();
            }
        }
        return found;
    }

    Vx6TabbedWindow *m_window = nullptr;
};

// Every menu item the manual names is where it says, with the keys it gives; each area of the
// editor has its part.
TEST_F(HelpMenu, EveryMenuPathTheManualNamesLeadsToItsItem)
{
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    const QList<QPair<QStringList, QString>> paths = menuPathsIn(opened);
    EXPECT_GT(paths.size(), 100);
    for (const auto &[path, keys] : paths) {
        const QString named = path.join(QStringLiteral(" ▸ "));
        QAction *item = itemAt(path);
        ASSERT_TRUE(item) << named.toStdString();
        if (!keys.isEmpty()) {
            EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText), keys)
                << named.toStdString();
        }
    }
    for (const QString &part :
         {"Opening and saving", "Windows, tabs and drawers", "Editing", "Find and replace",
          "Colouring, completion and the auto index", "Text tools",
          "Layout, vertical text and ruled paper", "Printing", "HTML",
          "Macros and the script window", "Scripting over D-Bus", "Plug-ins", "Conversion actions",
          "Fontscout", "Preferences and key bindings"})
        EXPECT_TRUE(opened->string().contains(part + u'\n')) << part.toStdString();
}

TEST_F(HelpMenu, HelpOpensTheManualOnce)
{
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->string().startsWith(QStringLiteral("Vellox X Help")));
    const qsizetype count = controller()->documents().size();
    choose(menutag::help::velloxXHelp);
    EXPECT_EQ(controller()->documents().size(), count);
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(HelpMenu, AMissingManualSaysHelpWillBeReadySoon)
{
    Vx5HelpResources::setFolder(temporaryFolder());
    choose(menutag::help::velloxXHelp);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Sorry, Help will be ready soon."));
    searchFromMenu(QStringLiteral("encoding"));
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Sorry, Help will be ready soon."));
    EXPECT_EQ(manual(), nullptr);
}

TEST_F(HelpMenu, TheSearchFieldShowsTheWordInTheManual)
{
    QMenu *menu = helpMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(qobject_cast<QWidgetAction *>(menu->actions().value(0)));

    searchFromMenu(QStringLiteral("ENCODINGS"));
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    const qsizetype at =
        opened->string().indexOf(QStringLiteral("encodings"), 0, Qt::CaseInsensitive);
    ASSERT_GE(at, 0);
    EXPECT_EQ(opened->firstTextView()->selectedRange().location, at);
    EXPECT_EQ(opened->firstTextView()->selectedRange().length, 9);
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("ENCODINGS"));

    const quint64 beeps = platform::Alert::beepCount();
    searchFromMenu(QStringLiteral("zyzzyva"));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("zyzzyva"));

    searchFromMenu(QString());
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("zyzzyva"));
}

TEST_F(HelpMenu, AboutShowsTheVersionAndTheCreditsAndCanCheckForUpdates)
{
    platform::AlertSpec shown;
    QStringList titles;
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        titles.append(spec.title);
        if (titles.size() == 1)
            shown = spec;
        return titles.size() == 1 ? 1 : 0; // Check for Updates..., then OK
    });
    const QUrl endpoint = Vx5UpdateCheck::setup().endpoint;
    Vx5UpdateCheck::setup().endpoint = QUrl();
    choose(menutag::help::about);
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles.size() == 2; }, 20000));
    Vx5UpdateCheck::setup().endpoint = endpoint;
    EXPECT_EQ(shown.title, QStringLiteral("About Vellox X"));
    EXPECT_TRUE(shown.message.startsWith(QStringLiteral("Version 0.1 (build 1)")))
        << qPrintable(shown.message);
    EXPECT_TRUE(shown.message.contains(QStringLiteral("A text editor for people")));
    EXPECT_EQ(shown.buttons.value(1), QStringLiteral("Check for Updates..."));
    EXPECT_EQ(titles.value(1), QStringLiteral("Couldn’t check for updates"));
}
} // namespace
