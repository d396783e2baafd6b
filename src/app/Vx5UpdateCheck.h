// The online check for a newer version: a property list fetched over HTTPS, without blocking
// the editor, naming per application the latest version and its download page. It runs at
// launch only when the user turned it on (at most once per ten days), or when asked.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkReply;

class Vx5UpdateCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr double kCheckInterval = 864000; // seconds between automatic checks

    enum class Outcome { NotSent, Failed, UpToDate, NewVersion };
    Q_ENUM(Outcome)

    // Where the check looks and what it compares; tests point it at their own server.
    struct Setup
    {
        QUrl endpoint; // "UPDATE_PLIST_URL" of the "updateChecker" table
        QString bundleIdentifier;
        QString currentVersion;
        QUrl historyPage; // "HistoryPageURL" of the default table
        QList<QSslCertificate> extraCaCertificates;
    };
    static Setup &setup();

    // Compares versions by their dot-separated numbers: "2.10" > "2.9", "1.0" == "1".
    static int compareVersions(const QString &a, const QString &b);
    static double secondsSinceReferenceDate();
    // Whether an automatic check is due, given the last one (seconds since 2001).
    static bool isDue(double lastCheck, double now);

    // At launch: with Vx5OnlineUpdateCheck on and the last check long enough ago, checks
    // quietly and stores the time, whatever comes of it. The check started, or nullptr.
    static Vx5UpdateCheck *doCheckUpdates(double now = secondsSinceReferenceDate());
    // Starts a check; notify shows the outcome even when nothing is new or it failed. The
    // object deletes itself after finished.
    static Vx5UpdateCheck *checkForUpdates(bool notify);
    // Looks for this application's entry and tells the user (always when it is newer).
    Outcome checkWithVersionDictionary(const QVariantMap &dictionary);
    // Told of every check that read the version list (notify flag, the list); the plug-in
    // host sets it, empty without one.
    using PluginNotifier = std::function<void(bool notify, const QVariantMap &versions)>;
    static PluginNotifier &pluginNotifier();

signals:
    void finished(Vx5UpdateCheck::Outcome outcome);

private:
    explicit Vx5UpdateCheck(bool notify);
    void start();
    void replyFinished();
    void finish(Outcome outcome);
    void showErrorAlert() const;
    void offerNewVersion(const QString &version, const QUrl &download) const;
    bool isSafePage(const QUrl &page) const;

    bool m_notify;
    QUrl m_endpoint;
    QPointer<QNetworkReply> m_reply;
};
