// What the application does for the documents and for the floors above them: the open
// documents, opening, recent items, backups, open options, key state, the support folder, unit
// factors and menu colours. The application implements it and registers it at start (tests
// do the same); editorServices() stops the program when nothing was registered.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DocumentWindow;
class QColor;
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

protected:
    ~EditorServices() = default;
};

// The application's services; made on first use by the provider the application registered.
EditorServices &editorServices();
void setEditorServicesProvider(EditorServices *(*provider)());
