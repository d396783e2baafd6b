// The common road of every file that comes into the editor: open options, the queue of open
// requests, the receiving window, and one failure report per pass of the event loop.
#include "app/Vx5DocumentController.h"

#include "app/Vx5ExternalEditorRequests.h"
#include "document/Vx5Document.h"
#include "find/FileMatching.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "plugins/Vx5PluginInstall.h"
#include "windows/Vx6WindowController.h"

#include <QFileInfo>
#include <QTimer>

#include <utility>

using platform::localized;

namespace {
bool gOpenCanceled = false;
bool gNeedToTerminate = false;               // a plug-in was installed by the running request
QString gOpenFailureReason;                  // of the file being opened
QHash<QString, QString> gOpenFailureReasons; // of the failures waiting for their report

// A folder counts as a package when it is a rich-text-with-graphics bundle.
bool isRtfdPackage(const QFileInfo &info)
{
    return info.isDir() && info.suffix().compare(QLatin1String("rtfd"), Qt::CaseInsensitive) == 0;
}

// The HFS type of the relay companion's temporary files.
constexpr platform::FourCharCode kRelayFileType = 0x56524C31; // 'VRL1'
} // namespace

QString displayName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

bool isExcludeFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !isRtfdPackage(info))
        return true;
    const platform::FourCharCode type = info.exists() ? hfsTypeOfFile(path) : 0;
    return matchesExtensionList(gExcludeExtensionsArray, info.suffix(), type);
}

void Vx5DocumentController::setOpenCanceled(bool canceled)
{
    gOpenCanceled = canceled;
}

void Vx5DocumentController::setOpenFailureReason(const QString &reason)
{
    gOpenFailureReason = reason;
}

void Vx5DocumentController::initPropertiesFromDefaults()
{
    m_openOptions = Vx5OpenOptions::initPropertiesFromDefaults(platform::UserDefaults::standard());
}

void Vx5DocumentController::applicationOpenFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (m_openBusy) {
        m_waitingFilesToOpen += paths;
        if (!m_openWaitingTimer.isActive())
            m_openWaitingTimer.start();
        return;
    }
    m_openBusy = true;
    // With several files, the ones after the first may go into the first one's window as tabs;
    // the choice is passed along rather than written into the defaults for the duration.
    const bool restAsTabs =
        platform::UserDefaults::standard().boolForKey(settingskey::openMultiFilesWithTab);
    for (int i = 0; i < paths.size(); ++i)
        applicationOpenFile(paths.at(i), i > 0 && restAsTabs);
    m_openBusy = false;
    if (std::exchange(gNeedToTerminate, false)) {
        QTimer::singleShot(0, this, [this] {
            if (applicationShouldTerminate() == TerminateNow)
                emit terminateNow();
        });
    }
}

void Vx5DocumentController::openWaitingFiles()
{
    if (m_openBusy) {
        m_openWaitingTimer.start();
        return;
    }
    const QStringList waiting = m_waitingFilesToOpen;
    m_waitingFilesToOpen.clear();
    applicationOpenFiles(waiting);
}

bool Vx5DocumentController::applicationOpenFile(const QString &path, bool forceTabs)
{
    const Vx5ExternalEditorRecord record = Vx5ExternalEditorRequests::takeRecordForPath(path);
    if (Vx5PluginInstall::isPluginBundle(path)) {
        gNeedToTerminate = Vx5PluginInstall::askToInstallPlugin(path) || gNeedToTerminate;
        Vx5ExternalEditorRequests::didOpen(record, path, nullptr);
        return true;
    }
    const QString cleaned = Vx5Document::cleanedUpPath(path);
    const QFileInfo info(cleaned);
    if (info.isDir() && !isRtfdPackage(info)) {
        // A folder opens a new window with an untitled document beside the folder's listing.
        platform::UserDefaults::standard().setString(settingskey::lastFileDrawerPath, cleaned);
        Vx6WindowController *windowController = newWindowController();
        Vx5Document::openUntitled(true, windowController);
        windowController->toggleFileDrawer(nullptr);
        Vx5ExternalEditorRequests::didOpen(record, path, nullptr);
        return true;
    }
    // Files of other programs (an external editor's, the relay's) stay out of the recent items;
    // the relay's temporary files always get a window of their own.
    const bool relayFile = info.exists() && hfsTypeOfFile(cleaned) == kRelayFileType;
    m_noteRecentFlag = !record.isValid() && !relayFile;
    Vx6WindowController *windowController = relayFile   ? newWindowController()
                                            : forceTabs ? activeWindowController()
                                                        : windowControllerForOpening();
    Vx5Document *document = openFile(cleaned, windowController);
    m_noteRecentFlag = true;
    Vx5ExternalEditorRequests::didOpen(record, path, document);
    return true;
}

void Vx5DocumentController::openFiles(const QStringList &paths,
                                      Vx6WindowController *windowController)
{
    for (const QString &path : paths)
        openFile(path, windowController);
}

Vx5Document *Vx5DocumentController::openFile(const QString &path,
                                             Vx6WindowController *windowController)
{
    initPropertiesFromDefaults();
    const QString cleaned = Vx5Document::cleanedUpPath(path);
    bool cancelled = false;
    QString reason;
    Vx5Document *document = openOneFile(cleaned, windowController, cancelled, reason);
    if (!document && !cancelled) {
        m_openFailures.append(cleaned);
        if (!reason.isEmpty())
            gOpenFailureReasons.insert(cleaned, reason);
        if (m_openFailures.size() == 1)
            QTimer::singleShot(0, this, &Vx5DocumentController::indicateOpenFailure);
    }
    return document;
}

Vx5Document *Vx5DocumentController::openOneFile(const QString &path,
                                                Vx6WindowController *windowController,
                                                bool &cancelled, QString &reason)
{
    gOpenCanceled = false;
    gOpenFailureReason.clear();
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, windowController);
    cancelled = !document && gOpenCanceled;
    reason = document ? QString() : gOpenFailureReason;
    gOpenCanceled = false;
    return document;
}

void Vx5DocumentController::indicateOpenFailure()
{
    const QStringList failures = std::exchange(m_openFailures, {});
    const QHash<QString, QString> reasons = std::exchange(gOpenFailureReasons, {});
    if (!failures.isEmpty())
        displayOpenFailureForFiles(failures, true, localized("Vellox X Open Failed."), reasons);
}

QString Vx5DocumentController::openFailureMessage(const QStringList &paths, bool someSucceeded,
                                                  const QHash<QString, QString> &reasons)
{
    if (paths.size() == 1) {
        QString message = localized("Couldn't open file %@.")
                              .replace(QStringLiteral("%@"), displayName(paths.first()));
        const QString reason = reasons.value(paths.first());
        return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
    }
    if (!someSucceeded)
        return localized("Couldn't open the specified files.");
    QString message = localized("Couldn't open the following files:");
    const bool shorten = paths.size() >= 9;
    const QStringList listed = shorten ? paths.mid(0, 5) : paths;
    for (const QString &path : listed) {
        message += QStringLiteral("\n  ") + displayName(path);
        // The first line of a reason is its summary ("Failed to convert to unicode.").
        const QString reason = reasons.value(path).section(QLatin1Char('\n'), 0, 0);
        if (!reason.isEmpty())
            message += QStringLiteral(" (") + reason + QLatin1Char(')');
    }
    if (shorten)
        message += QStringLiteral("\n  ") + localized("(And others)");
    return message;
}

void Vx5DocumentController::displayOpenFailureForFiles(const QStringList &paths, bool someSucceeded,
                                                       const QString &title,
                                                       const QHash<QString, QString> &reasons)
{
    platform::AlertSpec spec;
    spec.title = title;
    spec.message = openFailureMessage(paths, someSucceeded, reasons);
    spec.buttons = {localized("OK")};
    platform::Alert::runModal(spec);
}
