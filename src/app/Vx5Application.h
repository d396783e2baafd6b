// The editor's application object: runs the launch, hands files to an editor already running,
// and answers a request to quit through the document controller's review.
#pragma once

#include <QAction>
#include <QApplication>
#include <QPointer>

class Vx5SingleInstance;

class Vx5Application : public QApplication
{
    Q_OBJECT
public:
    Vx5Application(int &argc, char **argv);
    ~Vx5Application() override;

    // Launches (or hands the files over and returns 0) and runs the event loop.
    int run();
    // Runs the launch steps and opens the launch's files (none: the start-up documents).
    void launch(const QStringList &paths);
    // Quits after the review of edited documents; stays when the user cancels.
    void terminate();
    Q_INVOKABLE void terminate(QAction *) { terminate(); }
    // Opens what later starts of the editor and the command-line opener hand over.
    static void answerOtherStarts(Vx5SingleInstance *singleInstance);
    // Opens files given by the command line or by another start of the editor.
    void openFiles(const QStringList &paths);
    // The load command of the command-line opener: why the file did not open, or nothing.
    static QString load(const QString &path, bool useTab);

    // Whether this editor owns the crash-recovery list: it owns the single-instance name, or
    // there is no session bus to share it on.
    static bool ownsBackupList(bool ownsServiceName, bool busAvailable);

    // Exchange the yen sign and the backslash typed on a JIS keyboard in Roman input (set at
    // launch and by the preferences); see Vx5JisKeyboard::isRomajiKeyboad.
    static void setYenAndBackSlashInput(bool on);
    static bool swapsYenAndBackSlashInput();
    // The object that sees key presses first while a key-binding editor captures keys.
    static void setCmdKeyDelegate(QObject *delegate);
    static QObject *cmdKeyDelegate();

    // Key events pass the yen and backslash exchange and the key capture first.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Vx5SingleInstance *m_singleInstance = nullptr;
};
