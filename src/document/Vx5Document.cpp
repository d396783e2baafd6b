/*
 * Creates documents, attaches them to window tabs and tracks whether they are edited. The openers
 * go through createAttached, which loads the file in initWithPath2 and builds the view in
 * awakeFromNib; a short timer then runs didDocumentOpened for the steps that wait until the tab is
 * up. One untouched untitled document may be remembered in gTransientDocument, and the next opened
 * file takes over its window. The edited state follows the undo manager through m_changeCount, and
 * almost any change of that state ends the transient role.
 */
#include "document/Vx5Document.h"

#include "document/Vx5DocumentCallers.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5DocumentPlugins.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5SlicedColoring.h"
#include "document/Vx5TextStorage.h"
#include "fileio/PathHelpers.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/EncodingNumbers.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A QPointer, so it turns null by itself when the document is destroyed.
QPointer<Vx5Document> gTransientDocument;
// The window's size when openUntitled marked its document transient; a window of another size
// counts as touched by the user.
QSize gTransientWindowSize;
} // namespace

// --- making documents

Vx5Document::Vx5Document(std::optional<bool> plainText)
    : m_undoManager(std::make_unique<platform::UndoManager>()),
      m_textStorage(std::make_unique<Vx5TextStorage>(platform::UserDefaults::standard()))
{
    // The caller's choice overrides the default before the document type, the rich-text flag and
    // the encoding are derived from plainTextFlag below. Moving the override down would leave them
    // disagreeing with it.
    m_settings = Vx5DocumentSettings::fromDefaults(platform::UserDefaults::standard(), 5.0f, 0);
    if (plainText)
        m_settings.plainTextFlag = *plainText;
    m_textStorage->setDocument(this);
    setUpEditEvents();
    connect(m_textStorage.get(), &platform::TextStorage::didProcessEditing, this,
            &Vx5Document::noteEditForBackup);
    m_textStorage->setWrappingMode(m_settings.wordWrappingMode);
    m_openFileDocumentType = m_revertDocumentType =
        m_settings.plainTextFlag ? DocumentTypePlainText : DocumentTypeRTF;
    m_saveFormat.isRichText = !m_settings.plainTextFlag;
    m_saveFormat.setEncodingNumber(m_settings.plainTextFlag ? m_settings.defaultEncoding
                                                            : platform::NoEncoding);
    m_saveFormat.lineEndings = m_settings.lineEndings;
    m_fileFormat = m_saveFormat;
    // The coordinate 10000000 means that no position is known; setInitialState leaves the window
    // where it is when x or y still has this value.
    m_initialWindowFrame = QRect(10000000, 10000000, 0, 0);
    m_initialScrollPosition = QPointF(Vx5TextView::noScrollPosition, Vx5TextView::noScrollPosition);
    m_rootBookMark = Vx5BookMark::makeRoot();
    m_dateModified = QDateTime::currentMSecsSinceEpoch() / 1000.0;

    // Started at the end of initWithPath2. It fires once, 100 ms later, unless finishOpeningNow or
    // makeScriptedDocument stops it first.
    m_didOpenTimer.setSingleShot(true);
    m_didOpenTimer.setInterval(100);
    connect(&m_didOpenTimer, &QTimer::timeout, this, &Vx5Document::didDocumentOpened);
    m_shortMessageTimer.setSingleShot(true);
    connect(&m_shortMessageTimer, &QTimer::timeout, this, &Vx5Document::eraseShortMessage);
}

Vx5Document::~Vx5Document()
{
    // The views go before the storage they observe.
    delete m_splitView.data();
    m_didOpenTimer.stop();
    m_shortMessageTimer.stop();
    // A QPointer is cleared only in QObject's destructor, which runs after this body, so until
    // then it would still name a half-destroyed document.
    if (gTransientDocument == this)
        gTransientDocument = nullptr;
    clearBackup();
}

Vx5Document *Vx5Document::createAttached(const QString &path, DocumentWindow *window,
                                         std::optional<bool> plainText)
{
    // Answers nullptr when the file cannot be read, after the new tab has been discarded; callers
    // must check for that.
    auto *document = new Vx5Document(plainText);
    // Only a real file may replace the transient document. An empty path, meaning another untitled
    // document, leaves this pointer null.
    const QPointer<Vx5Document> transient =
        doesExistTransientDocument() && !path.isEmpty() ? gTransientDocument.data() : nullptr;
    // The file goes into the untouched untitled document's window and takes its place once it
    // has been read; a file that cannot be read leaves the untitled document where it was.
    if (transient)
        window = transient->documentWindow();
    if (!window)
        window = editorServices().newWindow();

    // The tab has to exist before the file is loaded, since initWithPath2 works on the window the
    // document is shown in.
    window->prepareTabFor(document, gTransientDocument != nullptr);
    if (!document->initWithPath2(path, window->windowWidget(), transient)) {
        document->stopLazyUpdate();
        window->discardTabOf(document);
        return nullptr;
    }
    return document;
}

void Vx5Document::releaseTransientDocument(const QPointer<Vx5Document> &transient)
{
    // Touched while the file was read (an edit, a resize, a closed tab): it stays beside it.
    if (!transient || gTransientDocument.data() != transient.data() ||
        !doesExistTransientDocument())
        return;
    // Cleared before the tab goes, so that nothing run by removeTabOf still finds this document as
    // the transient one.
    gTransientDocument = nullptr;
    if (DocumentWindow *shownIn = transient->documentWindow())
        shownIn->removeTabOf(transient.data());
}

bool Vx5Document::initWithPath2(const QString &path, QWidget *window,
                                const QPointer<Vx5Document> &transient)
{
    // Remembered because setDocumentName runs before the file is read. If reading fails, the
    // window gets its old file path back or, when it had none, its old title.
    const QString oldFilePath = window->windowFilePath();
    const QString oldTitle = window->windowTitle();
    setDocumentName(path);
    if (!path.isEmpty()) {
        if (!loadFromPath(path)) {
            if (!oldFilePath.isEmpty())
                window->setWindowFilePath(oldFilePath);
            else if (!oldTitle.isEmpty())
                window->setWindowTitle(oldTitle);
            return false;
        }
        noteNewRecentDocumentURL(QUrl::fromLocalFile(m_documentName));
    }
    // Comes after the load has succeeded and before awakeFromNib, which asks whether a transient
    // document exists when it shows the tab.
    releaseTransientDocument(transient);
    setDocumentEdited(false);
    awakeFromNib();
    setDocumentName(path);
    // Connected only now, so undo activity from loading and from building the view is not counted
    // as the user's changes.
    observeUndoManager();
    m_didOpenTimer.start();
    return true;
}

void Vx5Document::awakeFromNib()
{
    // The file's records may change the settings the editing view is built with.
    applyOpenOtherAttribute();
    applyOpenDocumenAttribute();
    // Like the attributes above, this is settled before the split view is built on the text
    // storage.
    forceNonContiguousLayoutIfLarge();
    m_splitView = new Vx5SplitView(m_textStorage.get(), this);
    m_splitView->setObjectName(QStringLiteral("editingView"));
    applySettingsToEditingView();
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->showTabOf(
            this, m_splitView,
            doesExistTransientDocument() &&
                !platform::UserDefaults::standard().boolForKey(settingskey::alwaysShowTabBar));
    if (m_settings.docWindowType == 1) { // the file's records or the defaults ask for pages
        m_settings.docWindowType = 0;
        wrapToPage();
    }
    // Setting up the view must not be something the user can undo, and it must not leave the
    // document marked as edited.
    m_undoManager->removeAllActions();
    setDocumentEdited(false);
    if (!isUntitled()) {
        const QFileInfo info(m_documentName);
        if (info.exists())
            m_dateModified = info.lastModified().toMSecsSinceEpoch() / 1000.0;
    }
    m_isDocumentAwaken = true;
    // The set was chosen by the file name before the panes existed to show its colours.
    recolorWholeText();
}

// Runs the pending did-open step at once for callers that cannot wait for the timer. An inactive
// timer means the step has run, was cancelled or is not due yet, so nothing happens; stopping the
// timer keeps the step from running twice.
void Vx5Document::finishOpeningNow()
{
    if (!m_didOpenTimer.isActive())
        return;
    m_didOpenTimer.stop();
    didDocumentOpened();
}

void Vx5Document::didDocumentOpened()
{
    // Applying the editable flag marks the document edited; that mark is part of opening, not
    // a touch by the user, so an untouched untitled document stays the one a file replaces.
    const bool wasTransient = isTransientDocument();
    setEditable(m_settings.editable);
    makeFirstResponder();
    if (m_splitView) // window view
        m_splitView->setNumberMenuEnabled(true);
    // An edit made while opening finished (typing, dropped text) keeps the document edited.
    setDocumentEdited(m_initialDocumentEditedState || m_changeCount != 0);
    // setDocumentEdited clears gTransientDocument whenever the state flips, so the role is given
    // back only after the last flip above. For an untouched untitled document, setEditable marks
    // it edited, the call above unmarks it, and this line restores the pointer. A document that
    // stays edited loses the role for good.
    if (wasTransient && !m_isDocumentEdited)
        gTransientDocument = this;
    applyDrawerRequests();
    updateToolbarControls();
    tellOfPicturesLeftOut();
    if (auto &markList = Vx5DocumentHooks::shared().markListDocumentDidOpen)
        markList(this);
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->documentDidOpen(this);
    emit didOpen();
}

// Closing an undo group and redoing both count as a change made, undoing as one taken back. Call
// this once per document: a second call would connect the slots again, and each change would count
// twice.
void Vx5Document::observeUndoManager()
{
    connect(m_undoManager.get(), &platform::UndoManager::didUndo, this,
            &Vx5Document::undoManagerChangeUndone);
    connect(m_undoManager.get(), &platform::UndoManager::didRedo, this,
            &Vx5Document::undoManagerChangeDone);
    connect(m_undoManager.get(), &platform::UndoManager::didCloseUndoGroup, this,
            &Vx5Document::undoManagerChangeDone);
}

Vx5Document *Vx5Document::openUntitled(bool transient, DocumentWindow *window)
{
    Vx5Document *document = createAttached(QString(), window);
    if (!document)
        return nullptr;
    // Any earlier transient document loses its role here, even when the new one is not to be
    // transient.
    gTransientDocument = nullptr;
    document->setDocumentName(QString());
    document->showWindow();
    if (transient) {
        gTransientDocument = document;
        // Taken after showWindow, so that the recorded size is that of the window as shown;
        // doesExistTransientDocument compares against it.
        if (QWidget *window = document->windowWidget())
            gTransientWindowSize = window->size();
    }
    document->makeFirstResponder();
    return document;
}

// Answers the open document when the path is already open, and otherwise creates one. If the file
// also changed on disk, an unedited document is reverted to it, while an edited one is kept and
// returned with an alert. The result is nullptr only when a new document could not be created.
Vx5Document *Vx5Document::openDocumentWithPath(const QString &path, DocumentWindow *window)
{
    Vx5Document *document = documentForPath(path);
    const bool alreadyOpen = document != nullptr;
    if (document && document->isEditedExternally()) {
        // Reopening an edited document changed on disk would lose the user's changes.
        if (document->isDocumentEdited()) {
            platform::AlertSpec spec;
            spec.title = localizedString(QStringLiteral("Couldn't reopen file"), true);
            spec.message =
                localizedString(QStringLiteral("The file you are opening, %@, is already open and "
                                               "has unsaved changes. The file on disk has also "
                                               "been changed by another application. Because "
                                               "opening the file would cause you to lose your "
                                               "changes, request to open the file has been "
                                               "ignored."),
                                true)
                    .replace(QStringLiteral("%@"), document->displayName());
            spec.buttons = {localizedString(QStringLiteral("OK"), true)};
            spec.window = document->windowWidget();
            platform::Alert::beginSheet(spec, nullptr);
            return document;
        }
        document->doRevert();
    }
    if (!document)
        document = createAttached(path, window);
    if (!document)
        return nullptr;
    // Only a newly opened document gets its saved window position and selection; one that was
    // already open keeps the user's place.
    if (!alreadyOpen)
        document->setInitialState();
    document->showWindow();
    if (DocumentWindow *shownIn = document->documentWindow(); alreadyOpen && shownIn)
        shownIn->selectTabOf(document);
    if (alreadyOpen) // opened again: it moves to the top of the recent items
        document->noteNewRecentDocumentURL(QUrl::fromLocalFile(document->documentName()));
    return document;
}

Vx5Document *Vx5Document::openUntitledPlainText(DocumentWindow *window)
{
    // The explicit true overrides the default format. Unlike openUntitled, this makes no transient
    // document, so a file opened next does not replace it.
    Vx5Document *document = createAttached(QString(), window, true);
    if (!document)
        return nullptr;
    gTransientDocument = nullptr;
    document->setDocumentName(QString());
    document->showWindow();
    document->makeFirstResponder();
    return document;
}

void Vx5Document::noteNewRecentDocumentURL(const QUrl &url)
{
    if (Vx5DocumentCallers::isFromOutsideCaller(this))
        return; // a file of another program's, not one the user chose
    editorServices().addToRecentDocuments(url);
}

Vx5Document *Vx5Document::makeScriptedDocument()
{
    DocumentWindow *window = editorServices().newWindow();
    editorServices().initOpenPropertiesFromDefaults();
    Vx5Document *document = createAttached(QString(), window);
    if (!document)
        return nullptr;
    gTransientDocument = nullptr;
    document->setDocumentName(QString());
    document->setInitialState();
    // With the timer stopped, finishOpeningNow does nothing either, and didOpen is not emitted for
    // this document by that step.
    document->m_didOpenTimer.stop(); // a scripted document never runs the did-open step
    return document;
}

void Vx5Document::setInitialState()
{
    // A set of bits: 2 restores the window position, 4 the selection and scroll position. A value
    // of 6 does both, a value of 4 leaves the window alone.
    const qint64 saveAttributes =
        platform::UserDefaults::standard().integerForKey(settingskey::saveWindowAttributes);
    QWidget *window = windowWidget();
    // A window shared with other tabs is not moved, since that would shift the other documents
    // too.
    if ((saveAttributes & 2) && window && documentWindow()->numberOfTabs() == 1) {
        if (m_initialWindowFrame.x() != 10000000 && m_initialWindowFrame.y() != 10000000)
            window->move(m_initialWindowFrame.topLeft());
    }
    if (saveAttributes & 4)
        jumpToCharRange(m_initialSelectedRange, m_initialScrollPosition, false);
}

// --- finding documents

QString Vx5Document::cleanedUpPath(const QString &path)
{
    return ::cleanedUpPath(path);
}

Vx5Document *Vx5Document::documentForPath(const QString &path)
{
    // Both sides are cleaned the same way before comparing, so different spellings of one path can
    // match. The search runs front to back, and the first match wins.
    const QString wanted = cleanedUpPath(path);
    for (Vx5Document *document : editorServices().documentsFrontToBack()) {
        if (!document->isUntitled() && cleanedUpPath(document->documentName()) == wanted)
            return document;
    }
    return nullptr;
}

Vx5Document *Vx5Document::documentForRemoteURL(const QUrl &url)
{
    for (Vx5Document *document : editorServices().openDocuments()) {
        if (document->remoteURL().isValid() && document->remoteURL().toString() == url.toString())
            return document;
    }
    return nullptr;
}

QList<Vx5Document *> Vx5Document::documentsForWindow(QWidget *window)
{
    return editorServices().documentsInWindow(window);
}

Vx5Document *Vx5Document::currentDocumentForWindow(QWidget *window)
{
    return editorServices().currentDocumentInWindow(window);
}

QString Vx5Document::directoryOfMainWindow()
{
    Vx5Document *document = editorServices().frontDocument();
    if (!document || document->isUntitled())
        return QString();
    return QFileInfo(document->documentName()).absolutePath();
}

// --- the transient document

Vx5Document *Vx5Document::transientDocument()
{
    return gTransientDocument;
}

void Vx5Document::setTransientDocument(Vx5Document *document)
{
    gTransientDocument = document;
}

bool Vx5Document::doesExistTransientDocument()
{
    if (!gTransientDocument)
        return false;
    QWidget *window = gTransientDocument->windowWidget();
    // The sizes must match exactly: recorded at 800 by 600, a window now 900 by 600 answers false.
    // The pointer itself is kept, so going back to the old size makes the answer true again.
    return window && window->size() == gTransientWindowSize;
}

bool Vx5Document::isTransientDocument() const
{
    return gTransientDocument == this;
}

// --- window and tab

void Vx5Document::setDocumentWindow(DocumentWindow *window)
{
    m_window = window;
    m_windowObject = window ? window->windowObject() : nullptr;
}

DocumentWindow *Vx5Document::documentWindow() const
{
    // m_window is a plain pointer and is handed out only while m_windowObject is set. Callers have
    // to expect nullptr, as for a document without a window.
    return m_windowObject ? m_window : nullptr;
}

QWidget *Vx5Document::windowWidget() const
{
    DocumentWindow *shownIn = documentWindow();
    return shownIn ? shownIn->windowWidget() : nullptr;
}

Vx5SplitView *Vx5Document::splitView() const
{
    return m_splitView;
}

void Vx5Document::showWindow()
{
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->showWindow();
}

void Vx5Document::makeFirstResponder()
{
    DocumentWindow *shownIn = documentWindow();
    // A document not yet placed in a tab cannot take the focus, so the call does nothing.
    if (!shownIn || !m_tabViewItem)
        return;
    shownIn->selectTabOf(this);
    showWindow();
    if (m_splitView && m_splitView->firstTextView())
        m_splitView->firstTextView()->setFocus();
}

QWidget *Vx5Document::editingView() const
{
    return m_splitView;
}

QString Vx5Document::string() const
{
    return m_textStorage->string();
}

platform::TextViewBase *Vx5Document::firstTextView() const
{
    return m_splitView ? m_splitView->firstTextView() : nullptr;
}

platform::Range Vx5Document::selectedRange() const
{
    platform::TextViewBase *view = firstTextView();
    // Without a view the default range is answered, so a caller cannot tell that case apart by the
    // range alone.
    return view ? view->selectedRange() : platform::Range{};
}

void Vx5Document::applyTitleToWindow()
{
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->applyTitleOf(this);
}

// --- edited state

void Vx5Document::setDocumentEdited(bool edited)
{
    if (edited != m_isDocumentEdited) {
        m_isDocumentEdited = edited;
        if (DocumentWindow *shownIn = documentWindow())
            shownIn->setEditedMarkOf(this, edited);
        // Either direction of change ends the transient role; didDocumentOpened restores it where
        // the change was only part of opening.
        if (gTransientDocument == this)
            gTransientDocument = nullptr;
        emit editedStateChanged(edited);
    }
    // Outside the test above on purpose: clearing the mark restarts the count even when the
    // document was already unedited.
    if (!m_isDocumentEdited)
        m_changeCount = 0;
}

void Vx5Document::undoManagerChangeDone()
{
    // m_changeCount is the distance from the last unedited state. From 0, two edits give 2 and set
    // the mark at the first; two undos bring it back to 0, and undoManagerChangeUndone clears the
    // mark.
    if (m_changeCount == 0)
        setDocumentEdited(true);
    ++m_changeCount;
}

void Vx5Document::undoManagerChangeUndone()
{
    --m_changeCount;
    if (m_changeCount == 0)
        setDocumentEdited(false);
}

// --- short status message

void Vx5Document::displayShortMessage(const QString &message, const QColor &color, float eraseAfter)
{
    // Stopped first, or the timer of an earlier message would erase this one too soon.
    m_shortMessageTimer.stop();
    m_shortMessage = message;
    m_shortMessageColor = color;
    if (m_splitView)
        m_splitView->displayShortMessage(message, color);
    // The time is in seconds, so 1.5 becomes 1500 ms. With zero or less the message stays until it
    // is replaced or erased.
    if (eraseAfter > 0)
        m_shortMessageTimer.start(int(eraseAfter * 1000));
}

void Vx5Document::eraseShortMessage()
{
    m_shortMessageTimer.stop();
    m_shortMessage.clear();
    m_shortMessageColor = QColor();
    if (m_splitView)
        m_splitView->displayShortMessage(QString());
}

void Vx5Document::becomeMainWindow()
{
    validateSpentTimeTimer(true);
}

void Vx5Document::validateSpentTimeTimer(bool on)
{
    if (m_splitView)
        m_splitView->validateSpentTimeTimer(on);
}

// --- file facts

QDateTime Vx5Document::fileModifiedDate() const
{
    if (isUntitled())
        return {};
    // An RTFD document is a directory, so the text file inside it is examined: for "/a/Note.rtfd"
    // that is "/a/Note.rtfd/TXT.rtf".
    const QString path = m_openFileDocumentType == DocumentTypeRTFD
                             ? m_documentName + QStringLiteral("/TXT.rtf")
                             : m_documentName;
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // For RTFD this is the inner file's creation time, which is an invalid date where the file
    // system does not record one.
    return m_openFileDocumentType == DocumentTypeRTFD ? info.birthTime() : info.lastModified();
}

QString Vx5Document::potentialSaveDirectory() const
{
    if (platform::UserDefaults::standard().boolForKey(settingskey::openPanelFollowsMainWindow))
        return m_potentialSaveDirectory;
    return QDir::homePath();
}

void Vx5Document::setPotentialSaveDirectory(const QString &path)
{
    // A directory set while the setting is off is dropped, not saved for later. When the setting
    // is turned on again, potentialSaveDirectory answers the last one stored while it was on.
    if (platform::UserDefaults::standard().boolForKey(settingskey::openPanelFollowsMainWindow))
        m_potentialSaveDirectory = path;
}
