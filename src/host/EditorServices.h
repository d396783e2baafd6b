// What the application does for the documents and for the floors above them: the open
// documents, opening, recent items, backups, open options, key state, the support folder, unit
// factors, the menus and quitting. The application implements it and registers it at start (tests
// do the same); editorServices() stops the program when nothing was registered.
#pragma once

#include "platform/EncodingNumbers.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentWindow;
class QAction;
class QByteArray;
class QColor;
class QMenuBar;
class QUrl;
class QWidget;
class Vx5BackupInfo;
class Vx5Document;
class Vx5EncodingQuestions;
struct Vx5OpenOptions;

class EditorServices
{
public:
    // --- the documents
    virtual QList<Vx5Document *> openDocuments() = 0;
    // The open documents, their windows front to back.
    virtual QList<Vx5Document *> documentsFrontToBack() = 0;
    virtual QList<Vx5Document *> documentsInWindow(QWidget *window) = 0;
    virtual Vx5Document *currentDocumentInWindow(QWidget *window) = 0;
    // The selected document of the main window.
    virtual Vx5Document *frontDocument() = 0;
    // The selected document of the nth window with one, front to back (1: the front one).
    virtual Vx5Document *currentDocumentOfNthWindow(int n) const = 0;

    // --- opening
    virtual DocumentWindow *newWindow() = 0;
    virtual DocumentWindow *windowForOpening() = 0;
    virtual void openRemoteURL(const QString &url,
                               const std::function<void(Vx5Document *)> &opened) = 0;
    virtual Vx5OpenOptions currentOpenOptions() = 0;
    virtual void initOpenPropertiesFromDefaults() = 0;
    virtual Vx5EncodingQuestions *encodingQuestionsForReading() = 0;
    // A folder or a kind of file the editor does not open as text.
    virtual bool isExcludedFile(const QString &path) = 0;
    virtual void noteOpenCanceled() = 0;
    virtual void noteOpenFailure(const QString &reason) = 0;
    virtual void addToRecentDocuments(const QUrl &url) = 0;
    // Opening by the user's roads: a file in a window (nullptr: the usual choice of window),
    // files handed to the application, a URL in a window, the load command.
    virtual Vx5Document *openFileInWindow(const QString &path, DocumentWindow *window) = 0;
    virtual void openFilesInWindow(const QStringList &paths, DocumentWindow *window) = 0;
    virtual bool applicationOpenFile(const QString &path, bool forceTabs) = 0;
    virtual void applicationOpenFiles(const QStringList &paths) = 0;
    virtual void openURLInWindow(const QString &url, DocumentWindow *window) = 0;
    virtual Vx5Document *handleLoad(const QString &path, bool useTab, QString *failure) = 0;
    virtual Vx5Document *createNewTab() = 0;
    virtual void openWithEncodingAccessory(bool withAccessory, bool withTab) = 0;
    // The writer's question: an encoding that holds the text, or -1 when cancelled.
    virtual qint64 chooseEncodingAlert(const QString &fileName, const QString &text,
                                       platform::StringEncoding encoding) = 0;
    // The extensions of files that are never opened as text.
    virtual QStringList excludedExtensions() = 0;

    // --- crash recovery
    virtual bool keepsBackupList() = 0;
    virtual void addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info) = 0;
    virtual void removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info) = 0;
    virtual void saveBackupList() = 0;

    // --- quitting, waiting, keys, places and measures
    virtual void replyToQuitRequest(bool terminate) = 0;
    // A "please wait" panel shown while the returned handle lives.
    virtual std::shared_ptr<void> showWaitMessage(const QString &title, const QString &message) = 0;
    virtual bool isOptionKeyDown() = 0;
    virtual bool isShiftKeyDown() = 0;
    virtual QString supportFolderPathFor(const QString &name) = 0;
    // Points per ruler unit (points, centimetres, inches, characters).
    virtual float unitConversionFactor(int unit) = 0;
    virtual QColor menuColorForTag(int tag) = 0;
    virtual QString menuColorNameForTag(int tag) = 0;
    virtual bool showsFileDrawerAtRight() = 0;
    virtual void setYenAndBackSlashInput(bool on) = 0;
    virtual void inValidateAllSpendTimeTimer() = 0;
    // Quits after the review of edited documents, unless the user cancels.
    virtual void quitAfterReview() = 0;

    // --- the windows' texts and menus
    virtual QString tabToolTipMsg1() const = 0;
    virtual QString tabToolTipMsg2() const = 0;
    virtual void installMainMenu(DocumentWindow *window) = 0;
    // The menu bars of the document windows.
    virtual QList<QMenuBar *> documentWindowMenuBars() = 0;
    // The items of a window's menus in a bar of no window; choosing them does nothing.
    virtual void fillDetachedMenuBar(QMenuBar *menuBar) = 0;
    // Sets the item enabled or not as its menu would; true when enabled.
    virtual bool validateMenuItemInWindow(QAction *item, DocumentWindow *window) = 0;
    // A command sent by name along the window's chain of responders.
    virtual bool answersCommand(const QByteArray &selector, DocumentWindow *window) = 0;
    virtual bool sendCommand(const QByteArray &selector, QAction *sender,
                             DocumentWindow *window) = 0;

protected:
    ~EditorServices() = default;
};

// The application's services; made on first use by the provider the application registered.
EditorServices &editorServices();
void setEditorServicesProvider(EditorServices *(*provider)());
