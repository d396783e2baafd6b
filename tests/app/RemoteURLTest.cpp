// Remote URLs against a local server: Open Location, the MIME-type question, errors, a server
// that never answers, an open URL found again, and the document a fetched text becomes.
#include "app/Vx5DocumentController.h"
#include "app/Vx5LocationPanel.h"
#include "app/Vx5RemoteOpen.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
using Result = Vx5DocumentController::RemoteOpenResult;
} // namespace

// Drives remote opens against a local server and checks the result, the alerts and the requests
// the server logged. There are two ways in: openLocation goes through the menu and the panel as a
// user does, while openURL calls the controller and collects the document and result from its
// callback. Both turn the event loop until the open has ended, because a fetch finishes later than
// the call that starts it. Alerts are answered from a queue, with 0 when it is empty, so a test
// must queue 1 to cancel.
class RemoteURL : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_server.isListening());
        platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
            m_alerts.append(spec);
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        });
    }
    // Hides the base fixture's method of the same name, because this fixture's own responder
    // collects the alerts.
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const platform::AlertSpec &alert : m_alerts)
            titles.append(alert.title);
        return titles;
    }
    // File > Open Location..., the URL typed, Open clicked; waits until the open ends.
    Vx5LocationPanel *openLocation(const QString &typed)
    {
        if (Vx6TabbedWindow::orderedWindows().isEmpty())
            controller()->createNewWindow();
        QMenuBar *bar = Vx6TabbedWindow::orderedWindows().first()->menuBar();
        auto *item = bar->findChild<QAction *>(QStringLiteral("orderFrontLocationPanel"));
        if (!item)
            return nullptr;
        item->trigger();
        Vx5LocationPanel *panel = controller()->locationPanel();
        panel->openURLField()->setText(typed);
        QTest::mouseClick(panel->openButton(), Qt::LeftButton);
        // The Open button is disabled while an open runs, so its being enabled again marks the
        // end, whether the open succeeded or failed.
        if (!QTest::qWaitFor([&] { return panel->openButton()->isEnabled(); }, 15000))
            ADD_FAILURE() << "the open did not end";
        return panel;
    }
    // Opens through the controller and waits for the answer.
    std::pair<Vx5Document *, Result> openURL(const QString &url)
    {
        bool done = false;
        // The starting value reads as a failure without a document, which is what a test sees if
        // no answer arrives.
        std::pair<Vx5Document *, Result> answer{nullptr, Result::Failed};
        // The callback can run inside this call, as it does for a URL that is already open, or
        // later from the event loop; the flag covers both.
        controller()->openURL(url, nullptr, [&](Vx5Document *document, Result result) {
            answer = {document, result};
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 15000))
            ADD_FAILURE() << "the open did not end";
        return answer;
    }

    LocalHttpServer m_server;
    QList<platform::AlertSpec> m_alerts;
    QList<int> m_answers;
};

TEST_F(RemoteURL, HtmlOpensWithoutAQuestionAsAPlainUneditedDocument)
{
    // New documents are rich text by default here, so the plain document below results from the
    // remote open and not from the setting. The last check confirms that the open left the setting
    // alone.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
    // The body holds the two UTF-8 bytes of é and two CR LF line ends, so both decoding and
    // line-end conversion show in the text.
    m_server.setResponse(QStringLiteral("/dir/page.html"),
                         {200, "text/html; charset=utf-8", "<p>caf\xc3\xa9</p>\r\nend\r\n", false});
    const QString url = m_server.url(QStringLiteral("/dir/page.html")).toString();
    Vx5LocationPanel *panel = openLocation(url);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(m_alerts.isEmpty()) << alertTitles().join(", ").toStdString();

    Vx5Document *document = Vx5Document::documentForRemoteURL(QUrl(url));
    ASSERT_TRUE(document);
    // Opening ends with the tab and the window named after the address.
    ASSERT_TRUE(eventually([&] {
        return document->window()->windowTitle() == url + QStringLiteral("[*]") &&
               document->tabViewItem()->label() == QStringLiteral("page.html");
    }));
    EXPECT_EQ(document->string(), QString::fromUtf8("<p>caf\u00e9</p>\nend\n"));
    EXPECT_FALSE(document->isRichText());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(document->isUntitled());
    EXPECT_EQ(numberOf(document->openLineEndings()), 2); // CR LF, for a save
    EXPECT_EQ(document->tabViewItem()->label(), QStringLiteral("page.html"));
    EXPECT_EQ(document->window()->windowTitle(), url + QStringLiteral("[*]"));
    EXPECT_EQ(controller()->recentRemoteUrls(), QList<QUrl>{QUrl(url)});
    // The HEAD request finds out the type before the GET fetches the text.
    EXPECT_EQ(m_server.requests(), (QStringList{"HEAD /dir/page.html", "GET /dir/page.html"}));
    EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(QStringLiteral("Vx5PlainText")));
}

TEST_F(RemoteURL, AnotherTypeIsAskedAboutAndCancelOpensNothing)
{
    m_server.setResponse(QStringLiteral("/notes.txt"), {200, "text/plain", "plain\n", false});
    const QString url = m_server.url(QStringLiteral("/notes.txt")).toString();
    m_answers = {1}; // Cancel
    auto [none, cancelled] = openURL(url);
    EXPECT_FALSE(none);
    EXPECT_EQ(cancelled, Result::Cancelled);
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts.first().title,
              QStringLiteral("This MIME type of the location is 'text/plain'."));
    EXPECT_EQ(m_alerts.first().message, QStringLiteral("Do you want to open this URL, anyway?"));
    EXPECT_EQ(m_alerts.first().buttons, (QStringList{"Open", "Cancel"}));
    // The question is asked on the strength of the HEAD answer alone; after Cancel the text is not
    // requested.
    EXPECT_EQ(m_server.requests(), QStringList{"HEAD /notes.txt"});
    EXPECT_EQ(controller()->countDocuments(), 0);

    // The earlier answer has been used up, so a new one is queued. The same URL opens now, so the
    // cancelled attempt left nothing that blocks it.
    m_answers = {0}; // Open
    auto [document, opened] = openURL(url);
    ASSERT_TRUE(document);
    EXPECT_EQ(opened, Result::Opened);
    EXPECT_EQ(document->string(), QStringLiteral("plain\n"));
}

TEST_F(RemoteURL, AnEmptyAnswerWithAnErrorShowsItsCode)
{
    // The type is text/html, so no type question gets in the way and the single alert is the error
    // itself.
    m_server.setResponse(QStringLiteral("/missing.html"), {404, "text/html", {}, false});
    auto [document, result] = openURL(m_server.url(QStringLiteral("/missing.html")).toString());
    EXPECT_FALSE(document);
    EXPECT_EQ(result, Result::Failed);
    EXPECT_EQ(alertTitles(), QStringList{"Error Code = 404"});
    EXPECT_EQ(controller()->countDocuments(), 0);
    // A URL that fails to open does not enter the recent list.
    EXPECT_TRUE(controller()->recentRemoteUrls().isEmpty());
}

TEST_F(RemoteURL, AnOpenURLReturnsItsDocumentWithoutARequest)
{
    m_server.setResponse(QStringLiteral("/a.html"), {200, "text/html", "a\n", false});
    const QString url = m_server.url(QStringLiteral("/a.html")).toString();
    auto [first, opened] = openURL(url);
    ASSERT_TRUE(first);
    const int requests = int(m_server.requests().size());
    controller()->createNewWindow(); // another window in front

    Vx5Document *again = nullptr;
    // There is no wait here on purpose: for an open URL the callback must have run by the time
    // openURL returns.
    controller()->openURL(url, nullptr, [&](Vx5Document *document, Result) { again = document; });
    EXPECT_EQ(again, first); // at once
    EXPECT_EQ(m_server.requests().size(), requests);
    // The document found again also comes to the front, past the window opened in between.
    EXPECT_EQ(controller()->currentDocument(), first);
}

TEST_F(RemoteURL, ASilentServerLeavesTheEditorResponsiveAndCancelStopsIt)
{
    // The last field, true here, makes the server accept the request and leave it unanswered.
    m_server.setResponse(QStringLiteral("/slow.html"), {200, "text/html", {}, true});
    bool done = false;
    // Starts as Opened so that the Cancelled expected later can only have come from the callback.
    Result result = Result::Opened;
    controller()->openURL(m_server.url(QStringLiteral("/slow.html")).toString(), nullptr,
                          [&](Vx5Document *, Result r) {
                              result = r;
                              done = true;
                          });
    EXPECT_FALSE(done); // the fetch does not hold the editor
    bool ticked = false;
    // A timer of zero fires only when the event loop turns, so the flag shows that the editor kept
    // running during the fetch.
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !Vx5RemoteOpen::waitPanels().isEmpty() &&
                   Vx5RemoteOpen::waitPanels().first()->isVisible();
        },
        5000));
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(done);
    QProgressDialog *panel = Vx5RemoteOpen::waitPanels().first();
    // A QProgressDialog has one push button of its own, the one that cancels.
    auto *cancel = panel->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(result, Result::Cancelled);
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_EQ(controller()->countDocuments(), 0);
    // Cancelling has to close the connection as well, not just ignore a late answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.openConnections() == 0; }, 5000));
    settle();
    EXPECT_TRUE(Vx5RemoteOpen::waitPanels().isEmpty());
}

TEST_F(RemoteURL, ASilentServerTimesOutWithAnError)
{
    m_server.setResponse(QStringLiteral("/slow.html"), {200, "text/html", {}, true});
    // The helper waits 15 seconds, so the open's own time limit must be shorter for this test to
    // get its result.
    auto [document, result] = openURL(m_server.url(QStringLiteral("/slow.html")).toString());
    EXPECT_FALSE(document);
    EXPECT_EQ(result, Result::Failed);
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().title.startsWith(QStringLiteral("Error Code = ")));
    EXPECT_EQ(m_alerts.first().message, QStringLiteral("The request timed out."));
}

TEST_F(RemoteURL, TheLocationPanelCompletesWhatIsTypedAndListsRecentURLs)
{
    const QUrl older(QStringLiteral("https://example.org/old.txt"));
    const QUrl newer(QStringLiteral("https://example.org/new.txt"));
    controller()->noteNewRecentDocumentURL(older);
    controller()->noteNewRecentDocumentURL(newer);
    controller()->createNewWindow();
    Vx6TabbedWindow::orderedWindows()
        .first()
        ->menuBar()
        ->findChild<QAction *>(QStringLiteral("orderFrontLocationPanel"))
        ->trigger();
    Vx5LocationPanel *panel = controller()->locationPanel();
    EXPECT_TRUE(panel->isVisible());
    // Clear and Cancel are followed by opening the panel anew, and the field then starts with the
    // bare scheme.
    panel->locationPanelClearClicked();
    panel->locationPanelCancelClicked();
    Vx6TabbedWindow::orderedWindows()
        .first()
        ->menuBar()
        ->findChild<QAction *>(QStringLiteral("orderFrontLocationPanel"))
        ->trigger();
    EXPECT_EQ(panel->openURLField()->text(), QStringLiteral("https://"));
    QMenu *history = panel->openURLHistoryButton()->menu();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->actions().size(), 2);
    EXPECT_EQ(history->actions().last()->text(), newer.toString()); // the most recent last
    // The history runs from oldest to newest, the reverse of Open Recent, so the first action
    // fills in the older URL.
    history->actions().first()->trigger();
    EXPECT_EQ(panel->openURLField()->text(), older.toString());

    // A bare host gets a scheme and a path; where nothing listens the open fails and the
    // panel stays up.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Once the listener is closed, connecting to that
    // port is refused, which gives a quick failure.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    openLocation(QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(panel->openURLField()->text(), QStringLiteral("https://127.0.0.1:%1/").arg(port));
    // After a failure the panel stays for another try, unlike the successful open, which hides it.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(alertTitles().size(), 1); // the error, from the fetch
    panel->locationPanelCancelClicked();
    EXPECT_FALSE(panel->isVisible());
}
