// The application's single controller: the launch, the list of open documents (derived from
// the windows, never kept), the commands that make documents and windows, tiling and quitting.
#pragma once

#include "document/Vx5BackupInfo.h"
#include "fileio/Vx5OpenOptions.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

class Vx5Document;
class Vx6TabbedWindow;
class Vx6WindowController;

// Points per ruler unit: points, centimetres, inches, characters (measured at launch).
extern float gUnitConversionFactor[4];
extern QStringList gHTMLExtensions;
extern QStringList gPlainTextExtensions;
extern QStringList gExcludeExtensionsArray;
extern bool gShowFileDrawerAtRight;
extern unsigned gModifierKeyMask;
extern unsigned gOsVersion;

// Whether a file is of a kind the editor does not open as text (a folder, an image, …).
bool isExcludeFile(const QString &path);
// The name the file manager shows for a path.
QString displayName(const QString &path);

class Vx5DocumentController : public QObject
{
    Q_OBJECT
public:
    // The reply to a request to quit.
    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };

    static Vx5DocumentController *sharedDocumentController();
    ~Vx5DocumentController() override;

    // --- launch
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Each launch step, in the order it ran (the launch is checked against it).
    const QStringList &launchSteps() const { return m_launchSteps; }
    QString supportFolderPath() const;

    // --- the document list
    QList<Vx5Document *> documents() const;
    QList<Vx6TabbedWindow *> docWindows() const;
    int countDocuments() const { return int(documents().size()); }
    Vx5Document *currentDocument() const;
    Vx5Document *currentDocumentOfNthWindow(int n) const;
    void inValidateAllSpendTimeTimer();

    // --- menu commands
    Vx5Document *createNewWindow();
    Vx5Document *createNewTab();
    void saveAll();
    void closeAll();
    void nextWindowToFront();
    void tileDocWindow(int count, bool vertical);
    bool validateMenuItemTag(int tag) const;
    void openWithEncodingAccessory(bool withAccessory, bool withTab);
    // The same as menu commands by name (Vx5DocumentController_MenuCommands.cpp).
    Q_INVOKABLE void createNewWindow(QAction *) { createNewWindow(); }
    Q_INVOKABLE void createNewTab(QAction *) { createNewTab(); }
    Q_INVOKABLE void openDocument(QAction *sender);
    Q_INVOKABLE void saveAll(QAction *) { saveAll(); }
    Q_INVOKABLE void closeAll(QAction *) { closeAll(); }
    Q_INVOKABLE void nextWindowToFront(QAction *) { nextWindowToFront(); }
    Q_INVOKABLE void tile2DocHorizontally(QAction *) { tileDocWindow(2, false); }
    Q_INVOKABLE void tile2DocVertically(QAction *) { tileDocWindow(2, true); }
    Q_INVOKABLE void tileAllDocHorizontally(QAction *) { tileDocWindow(0, false); }
    Q_INVOKABLE void tileAllDocVertically(QAction *) { tileDocWindow(0, true); }
    // The help document of the application, or an alert that it is not there yet.
    Q_INVOKABLE void showHelp(QAction *sender);
    Q_INVOKABLE void orderFrontStandardAboutPanel(QAction *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // --- opening
    void initPropertiesFromDefaults();
    const Vx5OpenOptions &openOptions() const { return m_openOptions; }
    Vx5OpenOptions &openOptions() { return m_openOptions; }
    bool noteRecentFlag() const { return m_noteRecentFlag; }
    void setNoteRecentFlag(bool on) { m_noteRecentFlag = on; }
    // The open-documents request: files from the command line, another start, a drop. While
    // another request runs, the paths wait and are retried every 0.1 s.
    void applicationOpenFiles(const QStringList &paths);
    bool applicationOpenFile(const QString &path, bool forceTabs = false);
    void openFiles(const QStringList &paths, Vx6WindowController *windowController);
    Vx5Document *openFile(const QString &path, Vx6WindowController *windowController);
    bool isOpenBusy() const { return m_openBusy; }
    // The failure alert of one pass of the event loop; reasons, by path, say why a file failed.
    void displayOpenFailureForFiles(const QStringList &paths, bool someSucceeded,
                                    const QString &title,
                                    const QHash<QString, QString> &reasons = {});
    static QString openFailureMessage(const QStringList &paths, bool someSucceeded,
                                      const QHash<QString, QString> &reasons = {});
    // Set by an encoding question the user cancelled: that file is not reported as failed.
    static void setOpenCanceled(bool canceled);
    // Set by the reader of a file that could not be opened: why, for the failure alert.
    static void setOpenFailureReason(const QString &reason);

    // --- crash recovery: the records of the documents that have an autosave copy
    Vx5BackupInfo::List &backupInfoArray() { return m_backupInfoArray; }
    // Writes "backups/backupList.data" atomically from the list; a failure keeps the previous
    // file and is only logged. False when nothing was written.
    bool saveBackupInfoArray();
    static QString backupListPath();
    // At launch: offers the documents a crashed run left in the list.
    void checkBackups();
    // Only the editor that owns the single-instance name owns the backup list: another one
    // neither offers, writes nor lists autosave copies.
    bool ownsBackupList() const { return m_ownsBackupList; }
    void setOwnsBackupList(bool owns) { m_ownsBackupList = owns; }

    // --- start-up documents
    // "Vx6lastOpenFiles.plist": per window, back-most first, the paths of its saved documents in
    // tab order. Written at quit in start-up mode 1, read (and removed) at the next launch.
    static QString lastDocumentsConfigurationPath();
    void saveLastDocumentsConfiguration();
    bool recoverLastDocumentsConfiguration();
    // The launch without files to open: an untitled transient document (mode 0), the previous
    // run's documents or else an untitled one (mode 1), nothing (other modes).
    bool applicationOpenUntitledFile();
    // The end of the launch: in mode 1 the previous run's documents, beside those the launch
    // opened.
    void openLastOpenedFile();

    // --- quitting
    TerminateReply applicationShouldTerminate();
    // The answer of a review that ended after applicationShouldTerminate returned "later".
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminationPending() const { return m_terminationPending; }

    QString tabToolTipMsg1() const { return m_tabToolTipMsg1; }
    QString tabToolTipMsg2() const { return m_tabToolTipMsg2; }

signals:
    // Sent when the application should quit now.
    void terminateNow();

private:
    Vx5DocumentController();
    void noteLaunchStep(const QString &step) { m_launchSteps.append(step); }
    void initDefaults();
    void initCustomRulerUnit();
    void initExcludeFilesArray();
    void closeAllDocumentsWithoutSaving();

    void openWaitingFiles();
    void indicateOpenFailure();

    std::optional<Vx5BackupInfo::List> readBackupList() const;
    bool askToRecoverBackups(int count) const;
    QStringList recoverBackups(const Vx5BackupInfo::List &list);
    Vx5Document *recoverBackup(const Vx5BackupInfo &info);
    void reportUnrecoveredBackups(const QStringList &names) const;

    QStringList m_launchSteps;
    Vx5OpenOptions m_openOptions;
    bool m_noteRecentFlag = true;
    bool m_openBusy = false;
    QStringList m_waitingFilesToOpen;
    QTimer m_openWaitingTimer;
    QStringList m_openFailures;
    QString m_tabToolTipMsg1;
    QString m_tabToolTipMsg2;
    bool m_terminationPending = false;
    Vx5BackupInfo::List m_backupInfoArray;
    bool m_ownsBackupList = true;
};

// Whether a character is in the Japanese or the Latin set fixed at launch.
bool isInJapaneseSet(char32_t c);
bool isInEnglishSet(char32_t c);
