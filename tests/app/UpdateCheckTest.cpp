// The online update check, against local servers: HTTPS with a certificate only this test
// trusts, and plain HTTP that must never be asked.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5UpdateCheck.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/PropertyList.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "support/LocalHttpsServer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using platform::defaults;

namespace {
using Outcome = Vx5UpdateCheck::Outcome;

// Builds a list with an entry for this application and one for another. The other entry holds
// version 99, so code that read the wrong one would report a new version where none is expected.
QByteArray versionList(const QString &version, const QString &download)
{
    const QVariantMap entry{{QStringLiteral("version"), version},
                            {QStringLiteral("url"), download}};
    const QVariantMap list{{QStringLiteral("org.vellox.VelloxX"), entry},
                           {QStringLiteral("org.vellox.Other"),
                            QVariantMap{{QStringLiteral("version"), QStringLiteral("99")}}}};
    return *platform::PropertyList::toData(list, platform::PropertyListFormat::Xml);
}

class UpdateCheck : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // setup() hands out a reference to settings shared by the whole process. The copy has to
        // be taken before the changes below, so that TearDown can put the old values back.
        m_savedSetup = Vx5UpdateCheck::setup();
        Vx5UpdateCheck::Setup &setup = Vx5UpdateCheck::setup();
        // A fixed version makes the outcomes independent of the build under test; the versions
        // served below are chosen around 1.5.
        setup.currentVersion = QStringLiteral("1.5");
        setup.endpoint = m_server.url(QStringLiteral("/versions.plist"));
        setup.historyPage = m_server.url(QStringLiteral("/history.html"));
        setup.extraCaCertificates = {LocalHttpsServer::certificate()};
        // Pages are recorded in the order they are opened and no browser is started. Returning
        // true reports success to the caller.
        platform::SafeOpener::setOpener([this](const QUrl &url) {
            m_opened.append(url.toString());
            return true;
        });
    }

    void TearDown() override
    {
        Vx5UpdateCheck::setup() = m_savedSetup;
        // The opener captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        platform::SafeOpener::setOpener(nullptr);
        EditorFixture::TearDown();
    }

    void serveVersion(const QString &version, const QString &download)
    {
        m_server.setResponse(QStringLiteral("/versions.plist"),
                             {200, versionList(version, download), {}});
    }

    // Gives the outcome carried by the first finished signal, or NotSent when none comes within 20
    // seconds. The spy hears only what is emitted after it is made, so call this straight after
    // starting the check.
    static Outcome waitFor(Vx5UpdateCheck *check)
    {
        QPointer<Vx5UpdateCheck> guarded = check;
        QSignalSpy finished(check, &Vx5UpdateCheck::finished);
        if (finished.isEmpty() && !finished.wait(20000))
            return Outcome::NotSent;
        return finished.first().first().value<Outcome>();
    }

    LocalHttpsServer m_server;
    Vx5UpdateCheck::Setup m_savedSetup;
    QStringList m_opened;
};

struct VersionCase
{
    const char *a;
    const char *b;
    // 1 when a is the newer version, -1 when b is, 0 when they count as the same.
    int order;
};

TEST(UpdateCheckVersions, AreComparedByTheirNumbers)
{
    // The parts are compared as numbers from the left, so 2.10 is newer than 2.9 because 10 is
    // more than 9, although it sorts first as text. Missing parts count as zero, which makes 1.0,
    // 1 and 1.0.0 equal and an empty version equal to 0. Leading zeros do not count either: 2.01
    // equals 2.1.
    const VersionCase cases[] = {
        {"2.10", "2.9", 1}, {"2.9", "2.10", -1}, {"1.2.1", "1.2", 1}, {"1.2", "1.2.1", -1},
        {"1.0", "1", 0},    {"1", "1.0.0", 0},   {"10", "9.9", 1},    {"", "0", 0},
        {"0.1", "", 1},     {"3.0.0", "3", 0},   {"2.01", "2.1", 0},  {"1.5", "1.5", 0},
    };
    for (const VersionCase &each : cases) {
        SCOPED_TRACE(std::string(each.a) + " vs " + each.b);
        EXPECT_EQ(
            Vx5UpdateCheck::compareVersions(QString::fromUtf8(each.a), QString::fromUtf8(each.b)),
            each.order);
    }
}

TEST_F(UpdateCheck, IsOffByFactoryValueAndDueOnlyAfterTenDays)
{
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5OnlineUpdateCheck")));
    // The time is passed in by the caller, so the test can move through the ten days without
    // waiting.
    const double now = 800000000;
    // While the switch is off there is no check object, no request and no stored time.
    EXPECT_EQ(Vx5UpdateCheck::doCheckUpdates(now), nullptr);
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Vx5LastUpdateCheck")), 0.0);

    defaults().setBool(QStringLiteral("Vx5OnlineUpdateCheck"), true);
    // 864000 seconds are 10 times 24 times 3600. At exactly that distance the check is not yet due
    // and the stored time stays as it was; one second later it is due.
    defaults().setDouble(QStringLiteral("Vx5LastUpdateCheck"), now - 864000);
    EXPECT_EQ(Vx5UpdateCheck::doCheckUpdates(now), nullptr) << "exactly ten days is not due";
    EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Vx5LastUpdateCheck")), now - 864000);

    // Due: the time is stored whatever comes of it (here: no list at all, told to nobody).
    Vx5UpdateCheck *check = Vx5UpdateCheck::doCheckUpdates(now + 1);
    ASSERT_TRUE(check);
    EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Vx5LastUpdateCheck")), now + 1);
    // The server was given no answer for this address, so the check fails. The stored time was
    // read before this wait, which shows that it is written when the check starts and not when it
    // ends.
    EXPECT_EQ(waitFor(check), Outcome::Failed);
    EXPECT_EQ(m_server.requests(), QStringList{QStringLiteral("GET /versions.plist")});
    EXPECT_TRUE(alertTitles().isEmpty());
    // The failed check still counts: one second after it the next is not due, so a server that is
    // down is not asked again at every occasion.
    EXPECT_EQ(Vx5UpdateCheck::doCheckUpdates(now + 2), nullptr);
}

TEST_F(UpdateCheck, ANewerVersionIsOfferedAndItsPagesOpenOnlyFromTheListsHost)
{
    struct Case
    {
        int answer; // 0 Download and Show History, 1 Cancel, 2 Download
        QStringList opened;
    };
    const QString download = m_server.url(QStringLiteral("/download.html")).toString();
    const QString history = m_server.url(QStringLiteral("/history.html")).toString();
    const Case cases[] = {{0, {download, history}}, {1, {}}, {2, {download}}};
    // 1.10 is newer than 1.5 because 10 is more than 5.
    serveVersion(QStringLiteral("1.10"), download);
    for (const Case &each : cases) {
        SCOPED_TRACE(each.answer);
        m_opened.clear();
        // The answer is set before the check starts because the alert comes up while waitFor is
        // running the event loop.
        answerAlerts({each.answer});
        EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(false)), Outcome::NewVersion);
        EXPECT_EQ(alertTitles().last(), QStringLiteral("A new version of Vellox X is available"));
        // Order matters in this comparison: the download page opens first, then the history page.
        // Cancel opens nothing.
        EXPECT_EQ(m_opened, each.opened);
    }

    // Each of these differs from the list's own address in scheme or host, or is empty. The new
    // version is still reported, but choosing Download opens nothing.
    const QString elsewhere[] = {QStringLiteral("http://127.0.0.1/download.html"),
                                 QStringLiteral("https://example.org/download.html"),
                                 QStringLiteral("file:///bin/sh"), QString()};
    for (const QString &page : elsewhere) {
        SCOPED_TRACE(page.toStdString());
        serveVersion(QStringLiteral("2"), page);
        m_opened.clear();
        answerAlerts({2});
        EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(false)), Outcome::NewVersion);
        EXPECT_TRUE(m_opened.isEmpty());
    }
}

TEST_F(UpdateCheck, UpToDateIsToldOnlyWhenAskedAndAMissingEntryCountsAsUpToDate)
{
    // 1.5.0 equals the running 1.5, since the missing part counts as zero.
    serveVersion(QStringLiteral("1.5.0"), QString());
    EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(false)), Outcome::UpToDate);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(true)), Outcome::UpToDate);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Vellox X is up to date"));

    // Only another application is listed, with a version above 1.5. A well-formed list without an
    // entry for this one is told as up to date and not as a failure.
    const QVariantMap others{{QStringLiteral("org.vellox.Other"),
                              QVariantMap{{QStringLiteral("version"), QStringLiteral("9")}}}};
    m_server.setResponse(
        QStringLiteral("/versions.plist"),
        {200, *platform::PropertyList::toData(others, platform::PropertyListFormat::Xml), {}});
    EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(true)), Outcome::UpToDate);
    EXPECT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Vellox X is up to date"));
}

TEST_F(UpdateCheck, FailuresShowTheErrorAlertOnlyWhenAsked)
{
    // This server would offer version 9, so a check that did reach it would report a new version.
    // Its request list has to be empty at the end.
    LocalHttpServer plain;
    plain.setResponse(QStringLiteral("/versions.plist"),
                      {200, "application/xml", versionList(QStringLiteral("9"), QString()), false});
    // The first answer comes over HTTPS, so something was sent and the outcome is Failed, not
    // NotSent; the step down to plain HTTP is not followed. The redirect set up below stays on
    // HTTPS and is followed.
    m_server.setResponse(QStringLiteral("/to-http"),
                         {302, {}, plain.url(QStringLiteral("/versions.plist")).toEncoded()});
    m_server.setResponse(QStringLiteral("/to-https"),
                         {301, {}, m_server.url(QStringLiteral("/versions.plist")).toEncoded()});
    m_server.setResponse(QStringLiteral("/broken.plist"), {200, "<plist><dict><key>", {}});
    serveVersion(QStringLiteral("1.5"), QString());
    struct Case
    {
        QUrl endpoint;
        bool trusted;
        Outcome outcome;
    };
    // NotSent stands for an address that is refused before any request: plain HTTP or an empty
    // one. Failed covers what goes wrong afterwards: a refused redirect, a missing page, a list
    // cut off in the middle, or a certificate that is not trusted even though the list behind it
    // is good.
    const Case cases[] = {
        {plain.url(QStringLiteral("/versions.plist")), true, Outcome::NotSent},
        {QUrl(), true, Outcome::NotSent},
        {m_server.url(QStringLiteral("/to-http")), true, Outcome::Failed},
        {m_server.url(QStringLiteral("/missing.plist")), true, Outcome::Failed},
        {m_server.url(QStringLiteral("/broken.plist")), true, Outcome::Failed},
        {m_server.url(QStringLiteral("/versions.plist")), false, Outcome::Failed},
        {m_server.url(QStringLiteral("/to-https")), true, Outcome::UpToDate},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.endpoint.toString().toStdString() + (each.trusted ? "" : " untrusted"));
        Vx5UpdateCheck::setup().endpoint = each.endpoint;
        // The setup is shared between rounds, so the certificate list is emptied each time and
        // filled again only for the trusted cases.
        Vx5UpdateCheck::setup().extraCaCertificates.clear();
        if (each.trusted)
            Vx5UpdateCheck::setup().extraCaCertificates = {LocalHttpsServer::certificate()};
        // Each case runs twice. The check nobody asked for must add no alert, and the requested
        // one exactly one, so the count is compared with the count before the round.
        const qsizetype before = alertTitles().size();
        EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(false)), each.outcome);
        EXPECT_EQ(alertTitles().size(), before);
        EXPECT_EQ(waitFor(Vx5UpdateCheck::checkForUpdates(true)), each.outcome);
        ASSERT_EQ(alertTitles().size(), before + 1);
        if (each.outcome != Outcome::UpToDate) {
            EXPECT_EQ(alertTitles().last(), QStringLiteral("Couldn’t check for updates"));
        }
    }
    EXPECT_TRUE(plain.requests().isEmpty()) << "plain HTTP is never asked";
}
TEST_F(UpdateCheck, TheHelpMenuItemChecksAndTellsTheOutcome)
{
    // 1.4.9 is older than 1.5 because 4 is less than 5; an older version on the server counts as
    // up to date.
    serveVersion(QStringLiteral("1.4.9"), QString());
    Vx5Document *document = Vx5Document::openUntitled(false, newWindowController());
    QAction *item =
        Vx5MainMenu::actionWithTag(document->window()->menuBar(), menutag::help::checkForUpdates);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Check for Updates..."));
    item->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !alertTitles().isEmpty(); }, 20000));
    // value(0) gives an empty string when the list is empty, so a wait that timed out ends as a
    // failed comparison and not as an access out of range.
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("Vellox X is up to date"));
}
} // namespace
