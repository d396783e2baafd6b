// The Help menu: the manual, its search field, About with the version and its update check.
#include "app/Vx5DocumentController.h"
#include "app/Vx5HelpResources.h"
#include "app/Vx5HelpSearch.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5UpdateCheck.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/text/TextViewBase.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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

    Vx6TabbedWindow *m_window = nullptr;
};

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
