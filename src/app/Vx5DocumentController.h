// The application's single controller: the launch, the list of open documents (derived from
// the windows, never kept), the commands that make documents and windows, tiling and quitting.
#pragma once

#include "app/Vx5RecentList.h"
#include "document/Vx5BackupInfo.h"
#include "document/Vx5CharacterSets.h"
#include "fileio/Vx5OpenOptions.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/EncodingNumbers.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAction;
class QMenu;
class Vx5Document;
class Vx5EncodingQuestions;
class Vx5LocationPanel;
class Vx5OpenPanel;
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

class Vx5DocumentController : public QObject, public EditorServices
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
    Vx5Document *currentDocumentOfNthWindow(int n) const override;
    // Every open document builds its completion word list anew (after a dictionary changed).
    void resetCompletionDictionaries();
    // The find fields complete from the front document's words; a dictionary saved by the
    // completion editor resets every document's words.
    static void installFindFieldCompletion();
    void inValidateAllSpendTimeTimer() override;

    // --- menu commands
    Vx5Document *createNewWindow();
    Vx5Document *createNewTab() override;
    void saveAll();
    void closeAll();
    void nextWindowToFront();
    void tileDocWindow(int count, bool vertical);
    bool validateMenuItemTag(int tag) const;
    void openWithEncodingAccessory(bool withAccessory, bool withTab) override;
    // The same as menu commands by name (Vx5DocumentController_MenuCommands.cpp).
    Q_INVOKABLE void createNewWindow(QAction *) { createNewWindow(); }
    Q_INVOKABLE void createNewTab(QAction *) { createNewTab(); }
    Q_INVOKABLE void saveAll(QAction *) { saveAll(); }
    Q_INVOKABLE void closeAll(QAction *) { closeAll(); }
    Q_INVOKABLE void nextWindowToFront(QAction *) { nextWindowToFront(); }
    // The plug-ins' application commands (Vx5DocumentController_Plugins.cpp); nothing without
    // the plug-in.
    Q_INVOKABLE void openComparePanel(QAction *sender);
    Q_INVOKABLE void showAboutVetrix(QAction *sender);
    Q_INVOKABLE void showAboutComparo(QAction *sender);
    Q_INVOKABLE void tile2DocHorizontally(QAction *) { tileDocWindow(2, false); }
    Q_INVOKABLE void tile2DocVertically(QAction *) { tileDocWindow(2, true); }
    Q_INVOKABLE void tileAllDocHorizontally(QAction *) { tileDocWindow(0, false); }
    Q_INVOKABLE void tileAllDocVertically(QAction *) { tileDocWindow(0, true); }
    // A window item of the Window menu: brings its window to the front.
    Q_INVOKABLE void orderFrontWindowsItem(QAction *sender);
    // Opens the preferences window.
    Q_INVOKABLE void showPreferencesPanel(QAction *sender);
    // Shows the find-and-select panel.
    Q_INVOKABLE void orderFrontFindAndSelectPanel(QAction *sender);
    // --- help, about and the update check (Vx5DocumentController_Help.cpp)
    // The help document of the application, or an alert that it is not there yet.
    Q_INVOKABLE void showHelp(QAction *sender);
    Q_INVOKABLE void orderFrontStandardAboutPanel(QAction *sender);
    // Checks for a newer version and tells the outcome, whatever it is.
    Q_INVOKABLE void versionCheckClicked(QAction *sender);
    // Looks the word up in the manual, opened when needed, and shows where it is; an empty
    // word does nothing. False when the word was not found.
    bool searchVelloxManual(const QString &word);
    // The help search field's command: the field's word.
    Q_INVOKABLE void searchVelloxManual(QAction *sender);
    QString lastHelpSearchedWord() const { return m_lastHelpSearchedWord; }
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // --- opening
    void initPropertiesFromDefaults();
    const Vx5OpenOptions &openOptions() const { return m_openOptions; }
    Vx5OpenOptions &openOptions() { return m_openOptions; }
    bool noteRecentFlag() const { return m_noteRecentFlag; }
    void setNoteRecentFlag(bool on) { m_noteRecentFlag = on; }
    // The open-documents request: files from the command line, another start, a drop. While
    // another request runs, the paths wait and are retried every 0.1 s.
    void applicationOpenFiles(const QStringList &paths) override;
    bool applicationOpenFile(const QString &path, bool forceTabs = false) override;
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
    // The dialogs that settle encoding questions while a file opens
    // (Vx5DocumentController_EncodingDialogs.cpp).
    Vx5EncodingQuestions *encodingQuestions();
    // The writer's question: a Cocoa encoding that holds the text, or -1 when cancelled.
    qint64 chooseEncodingAlert(const QString &fileName, const QString &text,
                               platform::StringEncoding encoding) override;

    // --- the load command of the command-line opener (Vx5DocumentController_Load.cpp)
    // Opens a file as a tab of the front window (useTab) or in a new window, without restoring
    // a stored selection; the document, or nullptr with why it failed in failure.
    Vx5Document *handleLoad(const QString &path, bool useTab, QString *failure = nullptr) override;

    // --- recent items (Vx5DocumentController_Recent.cpp)
    // Loads both lists and builds the Open Recent menus.
    void initRecentMenu();
    // Adds a file URL to the local list, any other to the remote list, unless noteRecentFlag
    // is off; stores it and rebuilds the menus.
    void noteNewRecentDocumentURL(const QUrl &url);
    Q_INVOKABLE void clearRecentDocuments(QAction *sender);
    void removeRecentDocumentOfLocalUrl(const QUrl &url);
    void validateRecentLocalUrls();
    void updateRecentMenu();
    void clearRecentMenu();
    // A generated item of Open Recent: opens its URL, or with Alt held removes it unopened.
    Q_INVOKABLE void recentItemSelected(QAction *sender);
    const QList<QUrl> &recentLocalUrls() const { return m_recentLocalUrls.urls(); }
    const QList<QUrl> &recentRemoteUrls() const { return m_recentRemoteUrls.urls(); }
    // An Open Recent submenu of a window (with its items tagged 100 and 200); rebuilt with the
    // lists from now on.
    void registerRecentMenu(QMenu *menu);

    // --- templates (Vx5DocumentController_Templates.cpp)
    static QString templatesFolderPath();
    // Seeds the templates folder from the application's own templates when it is missing or
    // empty, and reads the names the templates menus list.
    void initTemplates();
    // A templates menu of a window: an item per template (a submenu per folder), then
    // "Show in Finder".
    void registerTemplatesMenu(QMenu *menu);
    // Opens a copy of the template named by the item's title as an untitled, edited document.
    Q_INVOKABLE void openTemplate(QAction *sender);
    Q_INVOKABLE void showTemplateFolder(QAction *sender);
    // Tests see what the file manager would have been asked to show.
    static void setFolderOpenerForTesting(std::function<void(const QString &)> opener);

    // --- the Open panel (Vx5DocumentController_OpenPanel.cpp)
    Q_INVOKABLE void open(QAction *sender);
    // The Open panel now up, or nullptr.
    Vx5OpenPanel *openPanel() const;

    // --- remote URLs and the location panel (Vx5DocumentController_Remote.cpp)
    enum class RemoteOpenResult { Opened, Failed, Cancelled };
    using RemoteOpenDone = std::function<void(Vx5Document *, RemoteOpenResult)>;
    // Opens a file URL at once; fetches a remote one without blocking the editor (an open one
    // is brought forward without a request) and calls whenDone once, with the document or
    // nullptr. A file's own failure is reported by the open road.
    void openURL(const QString &urlString, Vx6WindowController *windowController,
                 RemoteOpenDone whenDone = nullptr);
    Q_INVOKABLE void orderFrontLocationPanel(QAction *sender);
    // The location panel, made on first use.
    Vx5LocationPanel *locationPanel();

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

    QString tabToolTipMsg1() const override { return m_tabToolTipMsg1; }
    QString tabToolTipMsg2() const override { return m_tabToolTipMsg2; }

    // --- the application's services (Vx5DocumentController_EditorServices.cpp)
    // Registers the controller, made on first use, as editorServices() and as the plug-ins'
    // document controller; the application does it at start, and so do the tests.
    static void registerAsEditorServices();
    QList<Vx5Document *> openDocuments() override;
    QList<Vx5Document *> documentsFrontToBack() override;
    QList<Vx5Document *> documentsInWindow(QWidget *window) override;
    Vx5Document *currentDocumentInWindow(QWidget *window) override;
    Vx5Document *frontDocument() override;
    DocumentWindow *newWindow() override;
    DocumentWindow *windowForOpening() override;
    void openRemoteURL(const QString &url,
                       const std::function<void(Vx5Document *)> &opened) override;
    Vx5OpenOptions currentOpenOptions() override;
    void initOpenPropertiesFromDefaults() override;
    Vx5EncodingQuestions *encodingQuestionsForReading() override;
    bool isExcludedFile(const QString &path) override;
    void noteOpenCanceled() override;
    void noteOpenFailure(const QString &reason) override;
    void addToRecentDocuments(const QUrl &url) override;
    bool keepsBackupList() override;
    void addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info) override;
    void removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info) override;
    void saveBackupList() override;
    void replyToQuitRequest(bool terminate) override;
    std::shared_ptr<void> showWaitMessage(const QString &title, const QString &message) override;
    bool isOptionKeyDown() override;
    bool isShiftKeyDown() override;
    QString supportFolderPathFor(const QString &name) override;
    float unitConversionFactor(int unit) override;
    QColor menuColorForTag(int tag) override;
    Vx5Document *openFileInWindow(const QString &path, DocumentWindow *window) override;
    void openFilesInWindow(const QStringList &paths, DocumentWindow *window) override;
    void openURLInWindow(const QString &url, DocumentWindow *window) override;
    QStringList excludedExtensions() override;
    QString menuColorNameForTag(int tag) override;
    bool showsFileDrawerAtRight() override;
    void setYenAndBackSlashInput(bool on) override;
    void quitAfterReview() override;
    void installMainMenu(DocumentWindow *window) override;
    QList<QMenuBar *> documentWindowMenuBars() override;
    void fillDetachedMenuBar(QMenuBar *menuBar) override;
    bool validateMenuItemInWindow(QAction *item, DocumentWindow *window) override;
    bool answersCommand(const QByteArray &selector, DocumentWindow *window) override;
    bool sendCommand(const QByteArray &selector, QAction *sender, DocumentWindow *window) override;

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
    QString m_lastHelpSearchedWord;

    // One file with the open options as they stand (the Open panel sets them); cancelled: the
    // user cancelled an encoding question, which is no failure; reason: why it failed.
    Vx5Document *openOneFile(const QString &path, Vx6WindowController *windowController,
                             bool &cancelled, QString &reason);
    void openRecentLocalItem(const QUrl &url);
    void openRecentRemoteItem(const QUrl &url);
    void rebuildRecentMenu(QMenu *menu);
    void rebuildTemplatesMenu(QMenu *menu, const QString &folder);
    void openPanelDidEnd(Vx5OpenPanel *panel, bool accepted);
    void storeRecentLists();
    Vx5RecentList m_recentLocalUrls{settingskey::recentLocalUrls, settingskey::recentLimits};
    Vx5RecentList m_recentRemoteUrls{settingskey::recentRemoteUrls, settingskey::remoteLimits};
    QList<QPointer<QMenu>> m_recentMenus;
    QList<QPointer<QMenu>> m_templatesMenus;
    QPointer<Vx5OpenPanel> m_openPanel;
    QPointer<Vx5LocationPanel> m_locationPanel;
};
