/*
 * Fetches a property list of versions over HTTPS, compares this application's entry with the
 * running version and reports through alerts and the finished signal. Control runs from
 * checkForUpdates through start to replyFinished, which reads the list, has the comparison made
 * and then tells the plug-in notifier. Success and failure alike end in finish, which emits the
 * outcome and schedules the object's deletion. The setup is one shared object that can be changed,
 * but each check copies the endpoint when it is constructed, so a new endpoint affects only later
 * checks.
 */
#include "app/Vx5UpdateCheck.h"

#include "app/Vx5Version.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/PropertyList.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimeZone>

namespace {
const QString kTable = QStringLiteral("updateChecker");
const QString kDisplayName = QStringLiteral("Vellox X");
const int kTransferTimeoutMilliseconds = 30000;

QString checkerText(const char *key)
{
    return platform::localizedString(kTable, QString::fromUtf8(key));
}

// Replaces each "%@" in turn.
QString format(QString text, const QStringList &arguments)
{
    // Each argument takes the first "%@" still left, so the order of the list matters; arguments
    // beyond the last placeholder are dropped.
    for (const QString &argument : arguments) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, argument);
    }
    return text;
}

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Text that has no scheme or fails the strict parse becomes an empty URL, which isHttps then
// refuses, so a table entry that is no address leads to NotSent instead of a request.
QUrl urlFromTable(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    return url.scheme().isEmpty() ? QUrl() : url;
}
} // namespace

// Built on the first call and returned by reference, so a caller's changes last for the rest of
// the process.
Vx5UpdateCheck::Setup &Vx5UpdateCheck::setup()
{
    static Setup setup{urlFromTable(checkerText("UPDATE_PLIST_URL")),
                       QStringLiteral("org.vellox.VelloxX"),
                       Vx5Version::shortVersionString(),
                       urlFromTable(platform::localized("HistoryPageURL")),
                       {}};
    return setup;
}

// A part missing on one side counts as 0, and so does one that is not a number. For "2.10" and
// "2.9" the first parts tie and 10 against 9 gives 1; for "1.0" and "1" the missing part equals 0
// and the result is 0.
int Vx5UpdateCheck::compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qlonglong l = i < left.size() ? left.at(i).toLongLong() : 0;
        const qlonglong r = i < right.size() ? right.at(i).toLongLong() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

double Vx5UpdateCheck::secondsSinceReferenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}

// Both times must be in seconds from the same reference. The comparison is strict: exactly 864000
// seconds after the last check is not yet due, and a last check lying in the future holds checks
// back until the clock has passed it by the interval.
bool Vx5UpdateCheck::isDue(double lastCheck, double now)
{
    return now - lastCheck > kCheckInterval;
}

Vx5UpdateCheck *Vx5UpdateCheck::doCheckUpdates(double now)
{
    auto &defaults = platform::UserDefaults::standard();
    if (!defaults.boolForKey(settingskey::onlineUpdateCheck))
        return nullptr;
    if (!isDue(defaults.doubleForKey(settingskey::lastUpdateCheck), now))
        return nullptr;
    Vx5UpdateCheck *check = checkForUpdates(false);
    // Stored as soon as the check has started, not when it ends, so a failed check also waits the
    // full interval before the next automatic one.
    defaults.setDouble(settingskey::lastUpdateCheck, now);
    return check;
}

// The new object has no parent and is freed by finish, so callers should not delete it, nor keep
// the bare pointer once finished has been emitted.
Vx5UpdateCheck *Vx5UpdateCheck::checkForUpdates(bool notify)
{
    auto *check = new Vx5UpdateCheck(notify);
    check->start();
    return check;
}

Vx5UpdateCheck::Vx5UpdateCheck(bool notify) : m_notify(notify), m_endpoint(setup().endpoint) {}

void Vx5UpdateCheck::start()
{
    // Only HTTPS is asked: a version list over plain HTTP could send the user anywhere.
    if (!isHttps(m_endpoint)) {
        // Queued so that finish runs only after checkForUpdates has returned, which gives the
        // caller time to connect to finished.
        QMetaObject::invokeMethod(
            this, [this] { finish(Outcome::NotSent); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_endpoint);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // With this policy a redirect waits until redirectAllowed is emitted, which lets the handler
    // below look at each target first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Aborts a transfer that stalls for 30 seconds; the reply then finishes with an error and the
    // outcome is Failed.
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Added to the default authorities, not put in their place, and only in this request's copy of
    // the configuration.
    if (!setup().extraCaCertificates.isEmpty())
        ssl.addCaCertificates(setup().extraCaCertificates);
    request.setSslConfiguration(ssl);
    // A manager of its own: no connection or TLS session of another request is reused.
    m_reply = (new QNetworkAccessManager(this))->get(request);
    // Aborting makes the reply finish with an error, so a redirect away from HTTPS also reaches
    // replyFinished and ends as Failed.
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        if (isHttps(target))
            emit m_reply->redirectAllowed();
        else
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &Vx5UpdateCheck::replyFinished);
}

void Vx5UpdateCheck::replyFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a network error can still carry another success status, such as 204, so the
    // 200 is asked for separately.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        finish(Outcome::Failed);
        return;
    }
    const platform::PropertyListReadResult read =
        platform::PropertyList::fromData(reply->readAll());
    // The root must be a dictionary; a list that parses but has an array or a string at its root
    // is a failure too.
    if (!read || read.value->typeId() != QMetaType::QVariantMap) {
        finish(Outcome::Failed);
        return;
    }
    const QVariantMap versions = read.value->toMap();
    const Outcome outcome = checkWithVersionDictionary(versions);
    // Called only after the comparison and any alert it showed, and for quiet checks as well; the
    // flag lets the notifier tell them apart.
    if (const PluginNotifier &notifier = pluginNotifier())
        notifier(m_notify, versions);
    finish(outcome);
}

Vx5UpdateCheck::PluginNotifier &Vx5UpdateCheck::pluginNotifier()
{
    static PluginNotifier notifier;
    return notifier;
}

// The last step of every check. Only the two failing outcomes need an alert here, since
// checkWithVersionDictionary has already shown those for the others. deleteLater leaves the object
// alive while the slots connected to finished run.
void Vx5UpdateCheck::finish(Outcome outcome)
{
    if (m_notify && (outcome == Outcome::NotSent || outcome == Outcome::Failed))
        showErrorAlert();
    emit finished(outcome);
    deleteLater();
}

void Vx5UpdateCheck::showErrorAlert() const
{
    platform::Alert::runModal({checkerText("UPDATE_ERROR_TITLE"),
                               format(checkerText("UPDATE_ERROR_TEXT"), {kDisplayName}),
                               {platform::localized("OK")}});
}

Vx5UpdateCheck::Outcome Vx5UpdateCheck::checkWithVersionDictionary(const QVariantMap &dictionary)
{
    // Without an entry for this application the map and the version are empty; an empty version
    // compares as 0, so against "0.1" the result is UpToDate.
    const QVariantMap entry = dictionary.value(setup().bundleIdentifier).toMap();
    const QString version = entry.value(QStringLiteral("version")).toString();
    if (compareVersions(version, setup().currentVersion) <= 0) {
        if (m_notify) {
            platform::Alert::runModal({format(checkerText("UP_TO_DATE_TITLE"), {kDisplayName}),
                                       format(checkerText("UP_TO_DATE_TEXT"), {kDisplayName}),
                                       {platform::localized("OK")}});
        }
        return Outcome::UpToDate;
    }
    // Reached whatever m_notify says: a quiet check stays silent about being up to date, but not
    // about a newer version.
    offerNewVersion(version, QUrl(entry.value(QStringLiteral("url")).toString()));
    return Outcome::NewVersion;
}

void Vx5UpdateCheck::offerNewVersion(const QString &version, const QUrl &download) const
{
    // The answer is the button's position in this list: 0 downloads and shows the history, 1
    // cancels, 2 only downloads. Reordering the buttons means changing the tests below.
    const int answer =
        platform::Alert::runModal({format(checkerText("NEW_VERSION_TITLE"), {kDisplayName}),
                                   format(checkerText("NEW_VERSION_TEXT"), {kDisplayName, version}),
                                   {checkerText("Download and Show History"),
                                    platform::localized("Cancel"), checkerText("Download")}});
    if (answer == 1)
        return;
    if (isSafePage(download))
        platform::SafeOpener::openUrl(download);
    if (answer == 0 && isSafePage(setup().historyPage))
        platform::SafeOpener::openUrl(setup().historyPage);
}

// A page offered by the list opens only when it is HTTPS on the list's own host.
bool Vx5UpdateCheck::isSafePage(const QUrl &page) const
{
    // The host is that of the configured endpoint, even if the list itself came through a
    // redirect. The history page has to pass the same test.
    return isHttps(page) && page.host().compare(m_endpoint.host(), Qt::CaseInsensitive) == 0;
}
