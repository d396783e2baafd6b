// The one way a document reaches beyond itself: the window showing it and the application.
// A window controller hosts the documents of its window and passes the application's part on
// to the document controller; the document controller hosts documents that are in no window
// (and answers "no window" for them). Whoever places a document sets its host.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"
#include "platform/Range.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QColor;
class QObject;
class QUrl;
class QWidget;
class Vx5BackupInfo;
class Vx5Document;
class Vx5EncodingQuestions;
class Vx5InfoDrawer;
class Vx6TabbedWindow;
class Vx6WindowController;
struct Vx5OpenOptions;

class DocumentHost
{
public:
    // The toolbar controls a document change refreshes.
    enum ToolbarPart {
        ToolbarViewMode = 1,
        ToolbarInvisibles = 2,
        ToolbarDocWidth = 4,
        ToolbarEncodings = 8,
        ToolbarLineEndings = 16,
    };

    // --- the window: nullptr and no-ops where there is none
    // The object whose lifetime bounds the host.
    virtual QObject *hostObject() = 0;
    virtual Vx6WindowController *hostWindowController() = 0;
    virtual Vx6TabbedWindow *hostTabbedWindow() = 0;
    virtual QWidget *hostWindow() = 0;
    virtual void showHostWindow() = 0;
    // Whether the document's tab is the window's selected one.
    virtual bool isSelectedDocument(const Vx5Document *document) = 0;
    virtual int numberOfTabs() = 0;
    virtual bool holdsTabOf(const Vx5Document *document) = 0;

    // --- the document's tab
    // Makes the tab item of a document about to be read into the window.
    virtual void prepareTabFor(Vx5Document *document, bool transientDocumentShown) = 0;
    // Shows the read document's editing view in its tab; suppressTabBar keeps a hidden bar hidden.
    virtual void showTabOf(Vx5Document *document, QWidget *editingView, bool suppressTabBar) = 0;
    // A document that could not be read gives its tab back (and an unshown, empty window goes).
    virtual void discardTabOf(Vx5Document *document) = 0;
    virtual void removeTabOf(Vx5Document *document) = 0;
    virtual void selectTabOf(Vx5Document *document) = 0;
    virtual void closeTabOf(Vx5Document *document) = 0;
    virtual void setTabLabel(Vx5Document *document, const QString &label) = 0;
    virtual void setTabToolTip(Vx5Document *document, const QString &toolTip) = 0;
    // The window's title and edited mark follow its selected document.
    virtual void applyTitleOf(Vx5Document *document) = 0;
    virtual void setEditedMarkOf(Vx5Document *document, bool edited) = 0;

    // --- the window's toolbar and drawers
    virtual void refreshToolbar(Vx5Document *document, int toolbarParts) = 0;
    // Whether a control that follows the selection (location, gauge, font, size) is shown.
    virtual bool toolbarFollowsSelection() = 0;
    virtual void refreshToolbarForSelection(Vx5Document *document, platform::Range range) = 0;
    virtual std::optional<LineEnding> toolbarLineEndingsChoice() = 0;
    virtual std::optional<platform::StringEncoding> toolbarEncodingChoice() = 0;
    // The tag of the width menu's selected entry, -1 for none.
    virtual int toolbarDocWidthChoice() = 0;
    virtual QString toolbarCharSizeText() = 0;
    virtual bool showsToolbarFindField() = 0;
    virtual void selectAllToolbarSearchText() = 0;
    virtual void focusToolbarSearchField() = 0;
    virtual void searchUsingToolbarFields(Vx5Document *document) = 0;
    virtual void replaceUsingToolbarFields(Vx5Document *document) = 0;
    virtual Vx5InfoDrawer *infoDrawer(bool create) = 0;
    virtual void openFileDrawerAt(const QString &folder) = 0;

    // --- the application
    virtual QList<Vx5Document *> openDocuments() = 0;
    // The open documents, their windows front to back.
    virtual QList<Vx5Document *> documentsFrontToBack() = 0;
    virtual QList<Vx5Document *> documentsInWindow(Vx6TabbedWindow *window) = 0;
    virtual Vx5Document *currentDocumentInWindow(QWidget *window) = 0;
    // The selected document of the main window.
    virtual Vx5Document *frontDocument() = 0;
    virtual DocumentHost *newWindowHost() = 0;
    virtual DocumentHost *windowHostForOpening() = 0;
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
    virtual bool keepsBackupList() = 0;
    virtual void addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info) = 0;
    virtual void removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info) = 0;
    virtual void saveBackupList() = 0;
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
    ~DocumentHost() = default;
};
