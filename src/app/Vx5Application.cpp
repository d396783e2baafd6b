/*
 * Makes this process the session's one editor or gives its files to the editor already running,
 * and then drives the launch and the event loop. run settles that question first; the backup list,
 * the handlers for other starts and the launch steps follow once this process is to stay. Files
 * from the command line, from later starts and from the load command all end in the shared
 * document controller, which also decides whether a quit may go ahead. Key events take a detour
 * through Vx5KeyCapture before Qt delivers them.
 */
#include "app/Vx5Application.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5HandOverQueue.h"
#include "app/Vx5ServicesAdaptor.h"
#include "app/Vx5SingleInstance.h"
#include "app/Vx5UpdateCheck.h"
#include "document/Vx5Document.h"
#include "keybindings/Vx5KeyCapture.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "plugins/Vx5PluginManager.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptingBus.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <functional>

Vx5Application::Vx5Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vellox X"));
    setApplicationDisplayName(QStringLiteral("Vellox X"));
    setDesktopFileName(QStringLiteral("org.vellox.VelloxX"));
    Vx5DocumentController::registerAsEditorServices();
}

Vx5Application::~Vx5Application()
{
    platform::UserDefaults::standard().synchronize();
}

int Vx5Application::run()
{
    QStringList paths;
    const QStringList args = arguments().mid(1);
    // Made absolute here because the editor that receives a hand-over may have another working
    // directory, where a relative path would name a different file.
    for (const QString &arg : args)
        paths.append(QFileInfo(arg).absoluteFilePath());

    m_singleInstance = new Vx5SingleInstance(Vx5SingleInstance::defaultServiceName(),
                                             QDBusConnection::sessionBus(), this);
    bool primary = m_singleInstance->becomePrimary();
    if (!primary) {
        QString failure;
        if (m_singleInstance->handOver(paths, &failure))
            return 0; // before anything touches the support folder or the backup list
        // Two editors on the same files would each ask and save on their own: only when the
        // other editor has gone (it quit before it answered) does this one take its place.
        if (m_singleInstance->isNameOwned() || !(primary = m_singleInstance->becomePrimary())) {
            qCritical("Another Vellox X is running but did not take the files (%s); "
                      "not starting a second one.",
                      qPrintable(failure));
            return 1;
        }
    }
    // The bus objects are installed by the owner of the name alone, so that a call sent to that
    // name reaches one editor.
    if (primary && m_singleInstance->isBusAvailable()) {
        Vx5ServicesAdaptor::install(m_singleInstance, QDBusConnection::sessionBus());
        Vx5ScriptingBus::install(m_singleInstance);
    }
    // Settled before launch, because the launch ends in applicationDidFinishLaunching, which
    // checks the backups.
    Vx5DocumentController::sharedDocumentController()->setOwnsBackupList(
        ownsBackupList(primary, m_singleInstance->isBusAvailable()));
    answerOtherStarts(m_singleInstance);
    launch(paths);
    return exec();
}

void Vx5Application::answerOtherStarts(Vx5SingleInstance *singleInstance)
{
    // The paths are captured by value since the queue may run the inner function after the
    // signal's argument is gone. With singleInstance as context, the connection ends when that
    // object does.
    connect(singleInstance, &Vx5SingleInstance::openRequested, singleInstance,
            [](const QStringList &paths) {
                Vx5HandOverQueue::whenNoQuestionIsUp([paths] {
                    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles(paths);
                });
            });
    connect(singleInstance, &Vx5SingleInstance::activateRequested, singleInstance, [] {
        if (auto *document = Vx5DocumentController::sharedDocumentController()->currentDocument())
            document->showWindow();
    });
    singleInstance->setLoadHandler(&Vx5Application::load);
}

void Vx5Application::launch(const QStringList &paths)
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    connect(controller, &Vx5DocumentController::terminateNow, this, [] { QApplication::quit(); });
    setYenAndBackSlashInput(
        platform::UserDefaults::standard().boolForKey(settingskey::swapYenAndBackSlash));
    // Plug-ins are found once, before the first window builds its menus.
    Vx5PluginManager::sharedPluginManager()->awakeFromNib();
    Vx5UpdateCheck::pluginNotifier() = &Vx5PluginManager::notifyOfVersionCheck;
    controller->applicationWillFinishLaunching();
    Vx5ScriptMenus::initScriptMenus();
    Vx5ScriptMenus::installContextMenuScripts();
    // The first documents open between the two controller steps: the extension lists and factory
    // defaults are in place by then, while backups and last opened files follow in
    // applicationDidFinishLaunching.
    if (paths.isEmpty())
        controller->applicationOpenUntitledFile();
    else
        openFiles(paths);
    controller->applicationDidFinishLaunching();
}

void Vx5Application::setYenAndBackSlashInput(bool on)
{
    Vx5KeyCapture::setYenAndBackSlashInput(on);
}

bool Vx5Application::swapsYenAndBackSlashInput()
{
    return Vx5KeyCapture::swapsYenAndBackSlashInput();
}

void Vx5Application::setCmdKeyDelegate(QObject *delegate)
{
    Vx5KeyCapture::setCmdKeyDelegate(delegate);
}

QObject *Vx5Application::cmdKeyDelegate()
{
    return Vx5KeyCapture::cmdKeyDelegate();
}

bool Vx5Application::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    // Names the base class, so that an event sent on by route does not enter this override again
    // and get exchanged a second time.
    const auto dispatch = [this](QObject *to, QEvent *swapped) {
        return QApplication::notify(to, swapped);
    };
    // When route returns true it has dealt with the event and result holds the answer for Qt;
    // otherwise the event goes its usual way unchanged.
    if (Vx5KeyCapture::route(receiver, event, dispatch, &result))
        return result;
    return QApplication::notify(receiver, event);
}

bool Vx5Application::ownsBackupList(bool ownsServiceName, bool busAvailable)
{
    // Without a session bus there is no other editor to share with; with one, only the owner
    // of the name may offer, write and list autosave copies.
    return ownsServiceName || !busAvailable;
}

void Vx5Application::openFiles(const QStringList &paths)
{
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles(paths);
}

QString Vx5Application::load(const QString &path, bool useTab)
{
    QString failure;
    Vx5DocumentController::sharedDocumentController()->handleLoad(path, useTab, &failure);
    return failure;
}

// Quits at once only on TerminateNow. After TerminateLater the review is still open, and the quit
// comes through the terminateNow signal that launch connected; after TerminateCancel nothing
// happens.
void Vx5Application::terminate()
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    if (controller->applicationShouldTerminate() == Vx5DocumentController::TerminateNow)
        quit();
}
