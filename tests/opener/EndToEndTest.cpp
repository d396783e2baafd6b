// The outside world in one session, as the user meets it: the command-line opener hands two
// files over as tabs, an external-editor client hears of a save, Open Recent lists the two
// files, and Open Location fetches a page from a local server.
#include "FakeBusPeers.h"
#include "OpenerRun.h"
#include "names/Vx5MenuTags.h"
#include "support/PrivateBus.h"

#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5LocationPanel.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
constexpr int kEndToEndSaveTag = menutag::file::save;

QMenuBar *frontMenuBar()
{
    return Vx6TabbedWindow::orderedWindows().first()->menuBar();
}

// The titles of the files Open Recent lists, as the menu shows them when opened.
QStringList openRecentTitles()
{
    auto *menu = frontMenuBar()->findChild<QMenu *>(QStringLiteral("openRecentMenu"));
    if (!menu)
        return {};
    menu->popup(QPoint(0, 0));
    menu->hide();
    QStringList titles;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == 0)
            titles.append(action->text());
    }
    return titles;
}
} // namespace

class EndToEnd : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_bus.isRunning());
        ASSERT_TRUE(m_server.isListening());
        // The editor's side as the program sets it up: the name, the load command and the
        // external-editor interface on this bus.
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus.connect("opener-test-editor"));
        ASSERT_TRUE(m_editor->becomePrimary());
        m_editor->setLoadHandler(&Vx5Application::load);
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        m_editor.reset();
    }

    PrivateBus m_bus;
    LocalHttpServer m_server;
    std::unique_ptr<Vx5SingleInstance> m_editor;
};

TEST_F(EndToEnd, OpenerTabsAClientHearingOfASaveOpenRecentAndOpenLocation)
{
    makeFile("a.txt");
    makeFile("b.txt");
    const OpenerRun run = runOpenerOn(m_bus, {"-t", "a.txt", "b.txt"}, temporaryFolder());
    settle();
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(windowsAndTabs(), (QList<QStringList>{{"a.txt", "b.txt"}}));

    FakeExternalEditorClient client(m_bus, "end-to-end-client");
    const QString remoteCopy = makeFile("remote copy.txt", "from the server\n");
    const QDBusMessage reply = client.openFiles({remoteCopy}, "token", "ftp://host/copy.txt");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    Vx5Document *document = Vx5Document::documentForPath(remoteCopy);
    ASSERT_TRUE(document);
    auto *view = document->splitView()->firstTextView();
    view->setFocus();
    QTest::keyClicks(view, "edited ");
    ASSERT_TRUE(waitFor([&] { return document->isDocumentEdited(); }));
    QAction *save = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kEndToEndSaveTag);
    ASSERT_TRUE(save);
    save->trigger();
    ASSERT_TRUE(waitFor([&] { return client.notices().size() == 1; }));
    EXPECT_EQ(client.notices().first(),
              (ClientNotice{"FileModified", document->documentName(), "token"}));

    EXPECT_EQ(openRecentTitles(), (QStringList{"b.txt", "a.txt"}));

    m_server.setResponse("/notes.html", {200, "text/html", "<p>fetched</p>\n", false});
    const QString url = m_server.url("/notes.html").toString();
    QAction *openLocation =
        frontMenuBar()->findChild<QAction *>(QStringLiteral("orderFrontLocationPanel"));
    ASSERT_TRUE(openLocation);
    menudriving::openMenusOf(openLocation); // the File menu opens and validates its items
    ASSERT_TRUE(openLocation->isEnabled());
    openLocation->trigger();
    Vx5LocationPanel *panel = controller()->locationPanel();
    panel->openURLField()->setText(url);
    QTest::mouseClick(panel->openButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return Vx5Document::documentForRemoteURL(QUrl(url)) != nullptr; }));
    Vx5Document *fetched = Vx5Document::documentForRemoteURL(QUrl(url));
    EXPECT_EQ(fetched->string(), QStringLiteral("<p>fetched</p>\n"));
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(", ").toStdString();
}
