/*
 * Runs a cupsd whose files all lie in one folder of the test, and sets up a printer queue on it.
 * Call start() first: it makes the folders, opens them to the server's user, writes both
 * configuration files and waits until the socket is there. addDefaultQueue() then talks to the
 * server over that socket with lpadmin. Either one gives false on failure and leaves the programs'
 * output in the error text. The destructor stops the server.
 */
#include "support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

// Searched in place of PATH, which often leaves out /usr/sbin for ordinary users.
const QStringList kBinFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};

bool writeCupsFile(const QString &path, const QString &text)
{
    QFile file(path);
    // Compares bytes with bytes: a text with letters beyond ASCII has more bytes than characters.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// cupsd and its backends run as lp: every folder on the way must let it through.
void openToEveryone(const QString &path)
{
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

PrivateCups::PrivateCups(const QString &folder) : m_folder(QDir(folder).filePath("cups")) {}

PrivateCups::~PrivateCups()
{
    // Asks the server to stop and gives it five seconds, then kills it. The last wait collects the
    // killed process.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
}

bool PrivateCups::isInstalled()
{
    // Both are needed: cupsd for start() and lpadmin for addDefaultQueue().
    return !QStandardPaths::findExecutable(QStringLiteral("cupsd"), kBinFolders).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("lpadmin"), kBinFolders).isEmpty();
}

// The one place that knows the socket's path. The Listen line, the wait in start() and lpadmin's
// -h all use it.
QString PrivateCups::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("cups.sock"));
}

bool PrivateCups::start()
{
    QDir root(m_folder);
    // Making the subfolders also makes the root folder above them.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
        root.mkpath(QString::fromLatin1(sub));
    // Up to the temporary folder, which is left as it is.
    const QString temporary = QDir::tempPath() + QLatin1Char('/');
    // With /tmp as the temporary folder and /tmp/t1/cups as the root, this opens /tmp/t1/cups and
    // /tmp/t1, then stops, since "/tmp" does not begin with "/tmp/". A folder outside the
    // temporary one is not opened at all.
    for (QString path = m_folder; path.startsWith(temporary); path = QFileInfo(path).path())
        openToEveryone(path);
    // The server writes its jobs, state and logs here, so passing through is not enough.
    // Permissions are set after creation because the umask can take bits away from new folders.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
        openToEveryone(root.filePath(QString::fromLatin1(sub)));
    const QString conf = root.filePath(QStringLiteral("cupsd.conf"));
    const QString files = root.filePath(QStringLiteral("cups-files.conf"));
    // Access is open and no authentication is asked for, so lpadmin can add a queue without a
    // password prompt.
    writeCupsFile(conf, QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                       "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                       "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                       "    Order deny,allow\n  </Limit>\n</Policy>\n")
                            .arg(socketPath()));
    // Every %1 is replaced by the same folder, which keeps what the server writes inside it. Its
    // helper programs and data still come from the system's CUPS.
    writeCupsFile(files,
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                 "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                 "User lp\nGroup lp\nSystemGroup root\n")
                      .arg(m_folder));
    // Merged so that readAll() below also returns what the server writes to standard error.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the server stays in the foreground, so this QProcess can watch and stop it.
    m_server.start(QStandardPaths::findExecutable(QStringLiteral("cupsd"), kBinFolders),
                   {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    const QDeadlineTimer deadline(10000);
    // Looks every 50 ms until the socket appears, ten seconds pass or the server ends, so a server
    // that fails at once does not cost the full wait.
    while (!QFileInfo::exists(socketPath()) && !deadline.hasExpired() &&
           m_server.state() != QProcess::NotRunning)
        QThread::msleep(50);
    // The loop can end in three ways; only the socket's presence counts as success.
    if (!QFileInfo::exists(socketPath())) {
        QFile log(root.filePath(QStringLiteral("log/error_log")));
        log.open(QIODevice::ReadOnly);
        m_error = QString::fromUtf8(m_server.readAll() + log.readAll());
        return false;
    }
    return true;
}

bool PrivateCups::addDefaultQueue(const QString &name, quint16 port)
{
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), kBinFolders);
    // Two runs in this order: the first creates the queue, the second makes it the default, which
    // needs the queue to exist. After -p, the -E option enables the queue and lets it accept jobs.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("-h"), socketPath(), QStringLiteral("-p"), name,
                      QStringLiteral("-v"), QStringLiteral("socket://127.0.0.1:%1").arg(port),
                      QStringLiteral("-E")},
          QStringList{QStringLiteral("-h"), socketPath(), QStringLiteral("-d"), name}}) {
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(lpadmin, arguments);
        // A program that does not start also fails the wait. The first failure ends the loop, so
        // no default is set for a queue that was not made.
        if (!admin.waitForFinished(20000) || admin.exitCode() != 0) {
            m_error = QString::fromUtf8(admin.readAll());
            return false;
        }
    }
    return true;
}
