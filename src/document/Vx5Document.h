// One open text, shown as one tab of a document window. The tab item owns the document; the
// document owns its text storage, undo manager and editing view.
#pragma once

#include "document/DocumentSaveInfo.h"
#include "document/SavePanelRequest.h"
#include "document/Vx5Anchor.h"
#include "document/Vx5BackupInfo.h"
#include "document/Vx5BookMark.h"
#include "document/Vx5DocumentSettings.h"
#include "document/Vx5LinkBookMark.h"
#include "document/Vx5TextStatistics.h"
#include "fileio/ContentDigest.h"
#include "fileio/DocumentAttributeRecord.h"
#include "fileio/DocumentTypes.h"
#include "fileio/FileFormat.h"
#include "fileio/OtherAttributeRecord.h"
#include "pageview/PrintInfo.h"
#include "platform/Range.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "views/EditingViewDocument.h"
#include "views/Vx5TextStorageOwner.h"

#include <QAction>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace tools {
class ToolEditSink;
}
namespace pageview {
class PageStrip;
}
namespace platform {
class TextAttachment;
class UndoManager;
class LayoutManager;
class TextViewBase;
struct AlertSpec;
struct TextEdit;
struct ParagraphText;
} // namespace platform
class QAction;
class QWidget;
class DocumentWindow;
class Vx6TabbedWindow;
class Vx6WindowController;
class Vx5SingleTextView;
class Vx5SlicedColoring;
class Vx5SplitView;
class Vx5TextView;
class Vx5TextStorage;
class Vx5PrintJob;
struct ReadResult;
struct SaveResult;
class Vx6TabViewItem;
class Vx5RevertSheet;
struct SaveRequest;
class RichTextWriter;
struct Vx5OpenOptions;
struct Vx5CompletionWords;
class Vx6RuledPaper;

// The name of a document type code, localized when asked.
QString documentTypeName(int typeCode, bool localize = true);
// The string from the default string table when localize is set, else the string itself.
QString localizedString(const QString &string, bool localize);

// How many of the documents have unsaved changes.
int countEditedDocuments(const QList<class Vx5Document *> &documents);
// How many of the documents the review before quitting asks about: the edited ones and those
// the relay handed over that were saved since.
int countDocumentsToReviewBeforeQuitting(const QList<class Vx5Document *> &documents);
// The question before closing several edited documents at once (a window, or quitting):
// 0 review them one by one, 1 discard all changes, 2 cancel.
int askToReviewEditedDocuments(int editedCount, QWidget *window);

// A continuation: true goes on with the next document, false stops.
using Vx5Continuation = std::function<void(bool)>;

class Vx5Document : public QObject, public EditingViewDocument, public Vx5TextStorageOwner
{
    Q_OBJECT
public:
    // --- making, finding and naming documents
    // The window to place the document in; nullptr makes a new window.
    static Vx5Document *openUntitled(bool transient, DocumentWindow *window);
    static Vx5Document *openDocumentWithPath(const QString &path, DocumentWindow *window);
    static Vx5Document *documentForPath(const QString &path);
    static Vx5Document *documentForRemoteURL(const QUrl &url);
    static QString cleanedUpPath(const QString &path);
    static Vx5Document *transientDocument();
    static void setTransientDocument(Vx5Document *document);
    static bool doesExistTransientDocument();
    static QString directoryOfMainWindow();
    static QList<Vx5Document *> documentsForWindow(QWidget *window);
    static Vx5Document *currentDocumentForWindow(QWidget *window);
    // Made by the scripting road: a new window, not shown yet (the caller places it), no
    // did-open step.
    static Vx5Document *makeScriptedDocument();
    // An untitled plain-text document whatever Vx5PlainText says (a text fetched from a URL).
    static Vx5Document *openUntitledPlainText(DocumentWindow *window);

    ~Vx5Document() override;

    QString documentName() const { return m_documentName; }
    QString fileName() const { return m_documentName; }
    bool isUntitled() const { return m_documentName.isEmpty(); }
    // The file the document is open from stays as it is (the installed manual): every save asks
    // for a new place, until the document has been saved there.
    void keepFileUnwritten() { m_unwrittenFile = m_documentName; }
    bool keepsFileUnwritten() const { return !isUntitled() && m_documentName == m_unwrittenFile; }
    void setDocumentName(const QString &path, bool updateIcon = false);
    QString displayName() const;
    QString uniqueDisplayName() const;
    QString untitledDocumentName(bool withExtension);
    quint32 untitledDocNumber() const { return m_untitledDocNumber; }
    void changeToUntitledDocument();
    QString revertFileName() const { return m_revertFileName; }

    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    QUrl remoteURL() const { return m_remoteURL; }
    void setRemoteURL(const QUrl &url) { m_remoteURL = url; }
    // Fills an untitled document with a fetched text (line endings LF): not edited, the window
    // titled with the URL and the tab with the URL's last path component.
    void setRemoteText(const QUrl &url, const QString &text, platform::StringEncoding encoding,
                       LineEnding lineEndings);
    // Lists the document's file or URL among the recent items (unless the controller's
    // noteRecentFlag is off).
    void noteNewRecentDocumentURL(const QUrl &url);
    QDateTime fileModDate() const { return m_fileModDate; }
    void setFileModDate(const QDateTime &date) { m_fileModDate = date; }
    QDateTime fileModifiedDate() const;
    double dateModified() const { return m_dateModified; }
    void setDateModified(double seconds) { m_dateModified = seconds; }
    QString potentialSaveDirectory() const;
    void setPotentialSaveDirectory(const QString &path);

    int openFileDocumentType() const { return m_openFileDocumentType; }
    void setOpenFileDocumentType(int type) { m_openFileDocumentType = type; }
    // The encoding and line endings the next save writes.
    const FileFormat &saveFormat() const { return m_saveFormat; }
    platform::StringEncoding openNSEncoding() const { return m_saveFormat.encodingNumber(); }
    void setOpenNSEncoding(platform::StringEncoding encoding)
    {
        m_saveFormat.setEncodingNumber(encoding);
    }
    LineEnding openLineEndings() const { return m_saveFormat.lineEndings; }
    void setOpenLineEndings(LineEnding lineEndings) { m_saveFormat.lineEndings = lineEndings; }
    // The format of the file as last read or saved, which a revert reads it in.
    const FileFormat &fileFormat() const { return m_fileFormat; }
    platform::StringEncoding revertEncoding() const { return m_fileFormat.encodingNumber(); }
    LineEnding revertLineEndings() const { return m_fileFormat.lineEndings; }
    int revertDocumentType() const override { return m_revertDocumentType; }
    // Plain text read or saved as HTML, or given an HTML colouring set: the one answer for the
    // menus, the preview, the bracket pairs and scripting.
    bool isHTMLSource() const;

    // The window that placed the document, or nullptr while it is in none (or its window is
    // gone). The application's part is editorServices().
    DocumentWindow *documentWindow() const;
    void setDocumentWindow(DocumentWindow *window);
    // The same as the window's own types, nullptr outside a window; defined with the window
    // (windows/Vx6WindowController_DocumentWindow.cpp), the floor that knows them.
    Vx6WindowController *windowController() const;
    Vx6TabbedWindow *window() const;
    Vx6TabViewItem *tabViewItem() const { return m_tabViewItem; }
    void setTabViewItem(Vx6TabViewItem *item) { m_tabViewItem = item; }
    // The window as a widget, for sheets and alerts; nullptr outside a window.
    QWidget *windowWidget() const;
    QWidget *editingView() const;
    Vx5SplitView *splitView() const;
    Vx5TextStorage *textStorage() const { return m_textStorage.get(); }
    QString string() const;
    platform::UndoManager *undoManager() const override { return m_undoManager.get(); }
    platform::TextViewBase *firstTextView() const override;
    platform::Range selectedRange() const override;
    void showWindow();
    void makeFirstResponder();

    // --- edited state
    bool isDocumentEdited() const override { return m_isDocumentEdited; }
    void setDocumentEdited(bool edited) override;
    int changeCount() const { return m_changeCount; }
    void setInitialDocumentEditedState(bool edited) { m_initialDocumentEditedState = edited; }
    bool isTransientDocument() const;
    // Its tab is being closed: it is about to go.
    bool isClosing() const { return m_closing; }
    bool isDocumentAwaken() const { return m_isDocumentAwaken; }
    // Opened, its did-open step still to come (autosave copies wait for it).
    bool isFinishingOpening() const { return m_didOpenTimer.isActive(); }
    // Runs the did-open step now rather than after its delay, so that a script that loads a
    // file sees it opened (its window brought forward) before it goes on.
    void finishOpeningNow();

    // --- short status message in the editing view
    void displayShortMessage(const QString &message, const QColor &color, float eraseAfter);
    void eraseShortMessage();
    QString shortMessage() const { return m_shortMessage; }

    void becomeMainWindow();
    void resignMainWindow() {}
    void validateSpentTimeTimer(bool on);

    // --- settings (each document has its own copy)
    const Vx5DocumentSettings &settings() const { return m_settings; }
    bool autoIndent() const override { return m_settings.autoIndent; }
    int docWindowType() const { return m_settings.docWindowType; }
    float scaleFactor() const override { return m_settings.scaleFactor; }
    float printScaleFactor() const { return m_settings.printScaleFactor; }
    int docWidthSyncFlag() const override { return m_settings.docWidthSyncFlag; }
    float docWidth() const override { return m_settings.docWidth; }
    void setDocWidth(float width) override { m_settings.docWidth = width; }
    float tabWidth() const { return m_settings.tabWidth; }
    void setTabWidth(float width) { m_settings.tabWidth = width; }
    bool spacesForTab() const override { return m_settings.spacesForTab; }
    void setSpacesForTab(bool on) { m_settings.spacesForTab = on; }
    float lineSpace() const override { return m_settings.lineSpace; }
    bool verticalLayoutFlag() const override { return m_settings.verticalLayoutFlag; }
    bool isRichText() const override { return !m_settings.plainTextFlag; }
    bool allowsNonContiguousLayout() const override;
    int rulerUnit() const override { return m_settings.rulerUnit; }
    void setRulerUnit(int unit) override { m_settings.rulerUnit = unit; }
    QString rulerUnitName() const;
    int lineNumberWidth() const override { return m_settings.lineNumberWidth; }
    int lineNumberUnit() const { return m_settings.lineNumberUnit; }
    int lineNumberMode() const { return m_settings.lineNumberUnit; }
    bool lineNumberVisible() const override { return m_settings.lineNumberVisible; }
    bool rulerVisible() const override { return m_settings.rulerVisible; }
    bool isEditable() const override { return m_settings.editable; }
    float hyphenationFactor() const override { return m_settings.hyphenationFactor; }
    int wordWrappingMode() const { return m_settings.wordWrappingMode; }
    int showsInvisibles() const override { return m_settings.showsInvisibles; }
    bool showsControlCharacters() const override { return m_settings.showsControlCharacters; }
    QColor foreColor() const { return m_settings.foreColor; }
    QColor backColor() const override { return m_settings.backColor; }
    QColor numberColor() const override { return m_settings.numberColor; }
    QColor markColor() const override { return m_settings.markColor; }
    QColor insertPointColor() const override { return m_settings.insertPointColor; }
    QColor selectionColor() const override { return m_settings.selectionColor; }

    void setNumberVisible(bool visible) override;
    void setRulerVisible(bool visible);
    void setEditable(bool editable);
    void setHyphenationFactor(float factor);
    void setWordWrappingMode(int mode);
    void setShowsInvisibles(int mask);
    void setShowsControlCharacters(bool show);
    void setBackColor(const QColor &color);
    void setMarkColor(const QColor &color);
    void setInsertPointColor(const QColor &color);
    void setSelectionColor(const QColor &color);
    // Only the page view draws numbers in their own colour.
    void setNumberColor(const QColor &color) { m_settings.numberColor = color; }
    void setLineNumberMode(int mode) override;
    // The font of new text in the plain or rich mode: the opened file's plain-text font, else
    // Vx5PlainFontName or Vx5RichFontName at its size from the user defaults.
    // The font the settings (or the file's records) name for new text, when it is installed.
    std::optional<QFont> assignedDefaultFont(bool rich) const;
    // That font, else the platform's default of the kind at the set size.
    QFont defaultTextFont(bool rich) const;
    QFont plainTextFont() const override { return defaultTextFont(false); }
    void setForeColor(const QColor &color) { m_settings.foreColor = color; }
    void toggleAutoIndent() { m_settings.autoIndent = !m_settings.autoIndent; }
    void toggleHyphenation();
    void toggleEditable() override;
    void toggleShowsControlCharacters() { setShowsControlCharacters(!showsControlCharacters()); }
    void toggleShowsInvisible(int tag);
    void toggleInvisibles();
    void toggleNumberVisible() { setNumberVisible(!lineNumberVisible()); }
    void hideLineNumbers() { setNumberVisible(false); }
    void showNumbersInWide();
    void showNumbersInNarrow();
    void rulerButtonClicked() override { setRulerVisible(!rulerVisible()); }
    // The ruler-unit commands (0 points, 1 centimetres, 2 inches, 3 characters): the editing
    // view takes the unit, the document stores it, and the ruler shows.
    void rulerToUnit(int unit);

    // --- zoom (a factor f shows the text at 100/f per cent)
    void scaleMenuSelected(float factor) override;
    void changeScale(float factor);
    void selectScaleMenuItemOfScale(float factor);
    void dispScaleUp();
    void dispScaleDown();

    // --- closing
    void close();
    bool canCloseDocument();
    void askToSave(Vx5Continuation continuation);
    void willCloseTabViewItem(Vx6TabViewItem *item);
    void didCloseTabViewItem(Vx6TabViewItem *item);
    bool isEditedExternally(const QDateTime &date = {}) const;
    // Reads the file again; a failed read keeps the text, the edited state and undo.
    bool doRevert();

    // --- saving
    // Menu commands: Save; Save As (asks for a name and takes it); Save To (writes a copy and
    // keeps the document's own file).
    void saveDocument() { saveDocument(false, true, false); }
    void saveDocumentAs() { saveDocument(true, true, false); }
    void saveDocumentTo() { saveDocument(true, false, false); }
    // Every save starts here. whenDone (may be empty) is called once with true after a
    // successful save and with false when the save was cancelled or failed; a save asked for
    // while one of the document's sheets is up does not start, and whenDone hears false so that
    // a chain of saves ends instead of waiting for ever.
    void saveDocument(bool askForName, bool rememberName, bool shouldClose,
                      Vx5Continuation whenDone = nullptr);
    // The same, told how the save ended (a question cancelled by the user is not a failure).
    void saveDocumentWithOutcome(bool askForName, bool rememberName, bool shouldClose,
                                 std::function<void(SaveOutcome)> whenDone);
    // Steps of the save road, also used by the autosave copy and by chains of saves: the name
    // (the save panel when needed), then the writer and its alerts. For a copy give
    // rememberName false: the document's identity and edited state stay as they are.
    void getDocumentNameAndSave(std::shared_ptr<DocumentSaveInfo> info);
    // Writes; true when the file was written at once (a failure leaves its alert up).
    bool doSaveWithName(std::shared_ptr<DocumentSaveInfo> info, bool overwriteOK);
    // The save panel's check of a chosen path; false (after telling the user) keeps it up.
    bool panelIsValidFilename(const QString &path);
    // One of the save road's panels, sheets or alerts is up on the document window.
    bool hasSheet() const;
    // Saving needs no question and no panel (a named, writable file the encoding can hold).
    bool canSaveWithoutSheet() const;
    // Whether the encoding holds the whole text (or the given one), with the Japanese fix-ups
    // the user chose.
    bool canHoldText(platform::StringEncoding encoding) const;
    bool canHoldText(platform::StringEncoding encoding, const QString &text) const;
    // Save Selection: writes the range to a new file of the user's choice; the document, its
    // name and its edited state stay as they are. Nothing for an empty range or while a sheet
    // is up.
    void saveDocumentWithRange(platform::Range range);
    // The name the save panel proposes.
    QString displayNameWithExtension() const;
    // The folder the open and save panels start in, and the one they last used in this run.
    static QString openSavePanelDirectory();
    static void setLastOpenSavePanelDirectory(const QString &path);
    // Tests answer the save panel instead of a person; nullptr goes back to the real panel.
    using SavePanelResponder =
        std::function<SavePanelResult(Vx5Document *, const SavePanelRequest &)>;
    static void setSavePanelResponder(SavePanelResponder responder);
    QString md5DigestString() const { return m_md5Digest.value(); } // may wait for it
    // What the reader found: the file came from a format the editor does not write, or lost
    // formatting on the way in.
    bool isConvertedDocument() const { return m_convertedDocument; }
    void setConvertedDocument(bool converted) { m_convertedDocument = converted; }
    bool isLossy() const { return m_lossy; }
    // Pictures the read showed as placeholders, the document's pictures being past its bounds.
    int picturesLeftOut() const { return m_picturesLeftOut; }
    // The rich reader's document attributes (information and page keys), handed to the writer.
    const QVariantMap &richDocumentAttributes() const { return m_richDocumentAttributes; }
    void setLossy(bool lossy) { m_lossy = lossy; }

    // --- autosave copies for crash recovery
    // Edits since the last copy; the text views' idle tick asks for a copy past an interval.
    int keyStrokesAfterBackup() const override { return m_keyStrokesAfterBackup; }
    // Writes the autosave copy now (not while the document is still opening) and lists it.
    void saveBackup() override;
    // Writes the copy in the document's format; false (after telling the user) when it failed,
    // and the record then keeps naming the previous copy.
    bool doSaveBackup();
    // Removes the copy and its record: after a save that takes the name, at close, when freed.
    void clearBackup();
    std::shared_ptr<Vx5BackupInfo> backupInfo() const { return m_backupInfo; }
    // A document recovered from a copy takes that copy's record over.
    void adoptBackupInfo(const std::shared_ptr<Vx5BackupInfo> &info);

    // Continuations over all open documents: save every edited one; review before quitting;
    // review before closing every window (the application keeps running).
    static void saveAllEnumeration(bool goOn);
    static void reviewChangesAndQuitEnumeration(bool goOn);
    static void reviewChangesAndCloseEnumeration(bool goOn);

    // --- opening requests applied when opening finishes
    QRect initialWindowFrame() const { return m_initialWindowFrame; }
    platform::Range initialSelectedRange() const { return m_initialSelectedRange; }
    QPointF initialScrollPosition() const { return m_initialScrollPosition; }
    int requestToShowDrawer() const { return m_requestToShowDrawer; }
    bool requestToShowBookmarks() const { return m_requestToShowBookmarks; }
    QString requestToFileDrawer() const { return m_requestToFileDrawer; }

    // --- per-file records (Vx5Document_Attributes.cpp)
    // Whether the records in the fork of the file at path describe the file as last read.
    bool isValidResource(const QString &path) const;
    void loadDocumentAttributeFromResourceFork(const QString &path);
    void loadOtherAttributeFromResourceFork(const QString &path, int documentType);
    const std::optional<DocumentAttributeRecord> &openDocumentAttribute() const
    {
        return m_openDocumentAttribute;
    }
    const std::optional<OtherAttributeRecord> &openOtherAttribute() const
    {
        return m_openOtherAttribute;
    }
    // Applied once the file is read, before the editing view is built: view settings, the
    // initial selection and window place, bookmarks and links; then window size, zoom and the
    // document information.
    void applyOpenOtherAttribute();
    void applyOpenDocumenAttribute();
    // A file at least as long as the contiguous-layout limit opens, when the user agrees, in
    // the window view with paragraph numbers and the non-contiguous layout.
    void forceNonContiguousLayoutIfLarge();
    // Replaces the bookmark tree and links by those of the held record; asks first when the
    // file's date is more than 10 s away from the record's save date.
    void recoverBookmarkAndLinks();
    DocumentAttributeRecord documentAttributes() const;
    OtherAttributeRecord otherAttributes() const;
    // Fills the request's two records for the writer, by request.documentType (set it first).
    // Changes nothing on the document.
    void attachAttributeRecords(SaveRequest &request) const;

    // --- bookmarks and links
    Vx5BookMark *rootBookMark() const { return m_rootBookMark.get(); }
    void setRootBookMark(std::unique_ptr<Vx5BookMark> root);
    QList<Vx5LinkBookMark> linkBookMarkArray() const;
    void setLinkBookMarks(const QList<Vx5LinkBookMark> &links);
    platform::Range findRangeOfBookMark(double identifier) const;

    // --- anchors, bookmarks and links (Vx5Document_Bookmarks.cpp, Vx5Document_Links.cpp)
    // A number of this process naming the document in drag and clipboard records; 0 is none.
    quint64 serial() const { return m_serial; }
    static Vx5Document *documentForSerial(quint64 serial);
    // Puts a new anchor over the range (an empty range: the character there, or the last one
    // at the end), named after the range's first line. nullopt for an empty text, or when the
    // range holds an anchor already and the user cancels the question.
    std::optional<Vx5Anchor> createAnchorForRange(platform::Range range);
    // Anchors the selection and adds its bookmark after the outline's selected node (or at the
    // end), then starts editing its name in the drawer.
    void bookMarkSelection();
    // Opens the drawer on its bookmarks tab (when closed or on the information tab) and
    // bookmarks the selection.
    Q_INVOKABLE void addToMarkList(QAction *sender);
    std::optional<Vx5Anchor> findAnchorByIdentifier(double identifier) const;
    // Selects the anchor's run with the find indicator and brings the document forward;
    // false when the anchor is gone.
    bool selectAnchorOfIdentifier(double identifier);
    void jumpToAnchorOfIdentifier(double identifier);
    void removeAnchorOfIdentifier(double identifier);
    void removeAllAnchors();
    // Renames the anchor and keeps the node's name in step.
    void renameAnchorOfIdentifier(double identifier, const QString &name);
    // A flat tree of the text's anchors in text order.
    void rebuildBookMarks();
    // The link a node of source's tree becomes in this document (no alias when source is this
    // document).
    Vx5LinkBookMark linkBookMarkForNode(const Vx5BookMark &node, const Vx5Document *source) const;
    // Links over a range (one undo step); the link is any link value (a Vx5LinkBookMark, a
    // QUrl); an invalid one removes the link.
    void setBookmarkLink(const QVariant &link, platform::Range range);
    // Inserts " name " at the location with the link over the name, as one undo step through
    // the first text view; false when the view refuses the edit.
    bool insertLinkOfName(const QString &name, const QVariant &link, qsizetype location);
    bool insertBookmarkLink(const Vx5LinkBookMark &link, qsizetype location);
    // A node of source's tree arrives as its link followed by one line per descendant,
    // indented by its depth; one undo step through the first text view.
    bool insertBookmark(const Vx5BookMark &node, const Vx5Document *source, qsizetype index);
    // Dropped or pasted bookmark data (the archive of the bookmark drag type) dragged from
    // source (nullptr: unknown, taken as another document). Malformed data inserts nothing.
    bool insertBookmarkData(const QByteArray &archive, const Vx5Document *source, qsizetype index);
    // Follows a link the user clicked at index: a link to a bookmark goes to its anchor, here
    // or in the document its alias names (opened when needed); file and web links open through
    // the safe opener. Answers whether the link was handled.
    bool textViewClickedOnLink(const QVariant &link, qsizetype index);
    // A path (QString) or a URL (QUrl): its open document shows the range, else it is opened
    // and the range shown with the find indicator.
    void jumpToAnotherDocumentOf(const QVariant &pathOrUrl, platform::Range range);
    // The link sheet for the selection; nothing for an empty text.
    Q_INVOKABLE void showLinkSheet(QAction *sender);

    // --- the document drawer (Vx5Document_Drawer.cpp)
    Q_INVOKABLE void showDrawer(QAction *sender);
    Q_INVOKABLE void showDocumentInfo(QAction *sender);
    Q_INVOKABLE void showBookmarks(QAction *sender);
    // The found places of the mark list become bookmarks, shown in the drawer's outline.
    Q_INVOKABLE void importFromFindResults(QAction *sender);
    bool canImportFromFindResults() const;
    // Every match of the auto index's rows becomes an anchored bookmark named by its row, in
    // the selected node's list; a declined anchor ends the import.
    void importFromSmartIndex();
    Q_INVOKABLE void showProperties(QAction *sender);

    // --- the plug-ins' commands (Vx5Document_Vetrix.cpp): each goes to the loaded plug-in and
    // does nothing without it
    Q_INVOKABLE void validateHTML(QAction *sender);
    Q_INVOKABLE void checkLinks(QAction *sender);
    Q_INVOKABLE void checkBoth(QAction *sender);
    Q_INVOKABLE void recursiveCheck(QAction *sender);
    Q_INVOKABLE void selectTag(QAction *sender);
    Q_INVOKABLE void selectPairTag(QAction *sender);
    Q_INVOKABLE void selectElement(QAction *sender);
    Q_INVOKABLE void htmlElementHelp(QAction *sender);
    Q_INVOKABLE void beautifyHTML(QAction *sender);
    Q_INVOKABLE void beautifyHTMLSelection(QAction *sender);
    Q_INVOKABLE void minimizeHTML(QAction *sender);
    Q_INVOKABLE void orderFrontHTMLColorPanel(QAction *sender);
    Q_INVOKABLE void toEntityReference(QAction *sender);
    Q_INVOKABLE void toEntityReference2(QAction *sender);
    Q_INVOKABLE void editSelectedTag(QAction *sender);
    Q_INVOKABLE void openVxHTML(QAction *sender);
    Q_INVOKABLE void makeNewTable(QAction *sender);
    Q_INVOKABLE void makeTableFromCSV(QAction *sender);
    Q_INVOKABLE void makeOrderedList(QAction *sender);
    Q_INVOKABLE void makeUnorderedList(QAction *sender);
    Q_INVOKABLE void makeDefinitionList(QAction *sender);
    Q_INVOKABLE void openComparePanel(QAction *sender);
    void showDrawerNthTabView(int index);
    // The drawer as the file's records keep it: -1 closed, else the tab shown.
    int drawerStateForSave() const;
    // Carries out the drawer requests of the file's records once opening has finished.
    void applyDrawerRequests();
    // A property of the drawer (author, company, …); marks the document edited.
    void setDocumentProperty(QString Vx5DocumentSettings::*field, const QString &value);
    // The drawer's information follows edits and caret moves.
    void updateDrawerInformation();
    // The window, when its document drawer shows this document.
    DocumentWindow *drawerWindowShowingThis() const;

    // --- selection and scrolling (Vx5Document_TextQueries.cpp)
    // Selects the range and scrolls to the point (x = Vx5TextView::noScrollPosition: the
    // range is scrolled into view) once the focused view's layout has settled.
    void jumpToCharRange(platform::Range range, QPointF scrollPosition, bool findIndicator);
    // The top-left corner of the focused view's visible part of the text.
    QPointF currentScrollPosition() const;
    // A fading highlight over the range in the focused view (Vx5Document_FindIndicator.cpp).
    void showFindIndicatorForRange(platform::Range range);

    // --- text tools (Vx5Document_Tools.cpp)
    // Asks whether the command (its localized name) may work on the whole text; true for OK.
    bool wholeDocumentConfirmFor(const QString &commandName);
    // Several selected ranges: tells the user (when message is set) and answers true.
    bool checkRectanglarSelectionWithMessage(bool message) const;
    // Every tab in the range becomes the spaces that fill its laid-out width, as one undoable
    // change that leaves the converted text selected.
    void doTabToSpaceForRange(platform::Range range) override;
    // The tool commands' shared road. A range worker changes its range through the sink (the
    // first text view: undoable, announced) and answers the range it worked on, selected
    // afterwards with the change in length added; nullopt leaves the selection alone.
    using ToolRangeWorker = std::function<std::optional<platform::Range>(
        const platform::AttributedString &text, platform::Range range, tools::ToolEditSink &sink)>;
    using ToolRangeCommand = std::function<void(platform::Range range)>;
    using ToolRangesCommand = std::function<void(const QVector<platform::Range> &ranges)>;
    // Silent changes the storage without undo or change notice (the text services' joins).
    enum class ToolEditMode { Announced, Silent };
    // Which selected ranges a confirming command works on.
    enum class ToolWidening { None, Words, Lines };
    // One range worker as one change (one undo step); answers the change in text length.
    qsizetype doToolWorkerForRange(platform::Range range, const ToolRangeWorker &worker,
                                   ToolEditMode mode = ToolEditMode::Announced);
    // The command on every range, last first, as one undo step; the results are selected in the
    // focused view and answered in that order (the first is nearest the end of the text).
    // oneEditingBatch puts every range inside one begin/end editing pair; scroll brings the
    // first result into view.
    QVector<platform::Range> doToolForRanges(const QVector<platform::Range> &ranges,
                                             const ToolRangeCommand &rangeCommand,
                                             bool oneEditingBatch = false, bool scroll = true);
    // A command that asks before it works on the whole text: beeps when not editable; with an
    // empty selection asks (confirmKey, localized) and runs rangeCommand on the whole text;
    // otherwise runs rangesCommand on the selected ranges, widened as asked.
    void runConfirmingToolCommand(const char *confirmKey, ToolWidening widening,
                                  const ToolRangeCommand &rangeCommand,
                                  const ToolRangesCommand &rangesCommand);
    // A line command that needs no question: the selected ranges widened to paragraphs.
    void runLineToolCommand(const ToolRangesCommand &rangesCommand);
    // A command that refuses several ranges; an empty selection asks for the whole text.
    void runSingleRangeToolCommand(const char *confirmKey, const ToolRangeCommand &rangeCommand);
    // Whether a command that takes the selection may run: not with several ranges (told).
    bool maySelectionToolRun() const { return !checkRectanglarSelectionWithMessage(true); }
    // Every match of pattern in range replaced by the template as one change: the number
    // replaced, 0 for none or a refused change, -1 (logged) for a pattern that does not compile.
    int doReplaceFrom(const QString &pattern, const QString &replacementTemplate,
                      platform::Range range, quint32 regexOptions);
    // Whether a tab stop of the paragraph falls inside the laid-out character.
    bool isCharacterInTabStop(qsizetype index, const QRectF &lineRect, platform::Range lineRange,
                              const QList<platform::TabStop> &tabStops, double defaultTabInterval);
    // Display-only attributes over the range in every layout of the text (panes and pages).
    void addTemporaryAttributes(const platform::Attributes &attributes, platform::Range range);

    // Line and word tools (Vx5Document_ToolsLines.cpp). Case flag: 0 upper, 1 lower,
    // 2 capitalized.
    Q_INVOKABLE void toUpper(QAction *sender);
    Q_INVOKABLE void toLower(QAction *sender);
    Q_INVOKABLE void captalize(QAction *sender);
    Q_INVOKABLE void fullwidthSpaceToSingle(QAction *sender);
    Q_INVOKABLE void removeTailingSpace(QAction *sender);
    Q_INVOKABLE void removePrecedingSpace(QAction *sender);
    Q_INVOKABLE void spaceToTab(QAction *sender);
    Q_INVOKABLE void tabToSpace(QAction *sender);
    Q_INVOKABLE void countDuplicateLines(QAction *sender);
    Q_INVOKABLE void removeDuplicates(QAction *sender);
    Q_INVOKABLE void reverseLines(QAction *sender);
    Q_INVOKABLE void DecomposeUnicode(QAction *sender);
    Q_INVOKABLE void PrecomposeUnicode(QAction *sender);
    void doChangeCaseForRange(platform::Range range, int conversionFlag);
    void doChangeCaseForRanges(const QVector<platform::Range> &ranges, int conversionFlag);
    void doFullwidthSpaceToSingleForRange(platform::Range range);
    void doFullwidthSpaceToSingleForRanges(const QVector<platform::Range> &ranges);
    void doRemoveTailingSpacesForRange(platform::Range range);
    void doRemoveTailingSpacesForRanges(const QVector<platform::Range> &ranges);
    void doRemovePrecedingSpacesForRange(platform::Range range);
    void doRemovePrecedingSpacesForRanges(const QVector<platform::Range> &ranges);
    void doSpaceToTabForRange(platform::Range range);
    void doSpaceToTabForRanges(const QVector<platform::Range> &ranges);
    void doTabToSpaceForRanges(const QVector<platform::Range> &ranges);
    void doRemoveDuplicateLinesForRange(platform::Range range, bool withCount);
    void doRevertLinesForRange(platform::Range range);
    // The change in length: characters gained by decomposing, lost by composing.
    qsizetype normalizeUnicodeWithDecompose(bool decompose, platform::Range range);
    qsizetype normalizeUnicodeWithDecompose(bool decompose, const QVector<platform::Range> &ranges);

    // Width conversion (Vx5Document_ToolsWidth.cpp); the flag chooses the classes converted.
    Q_INVOKABLE void unifyCharWidth(QAction *sender);
    Q_INVOKABLE void toFullwidth(QAction *sender);
    Q_INVOKABLE void toHalfwidth(QAction *sender);
    void doZenkakuToHankakuForRange(platform::Range range, quint64 conversionFlag);
    void doHankakuToZenkakuForRange(platform::Range range, quint64 conversionFlag);
    void doZenkakuToHankakuForRanges(const QVector<platform::Range> &ranges,
                                     quint64 conversionFlag);
    void doHankakuToZenkakuForRanges(const QVector<platform::Range> &ranges,
                                     quint64 conversionFlag);
    void doUnifyCharWidthForRange(platform::Range range);
    void doUnifyCharWidthForRanges(const QVector<platform::Range> &ranges);

    // Kana and readings (Vx5Document_ToolsKana.cpp).
    Q_INVOKABLE void convertHiraganaKatakana(QAction *sender);
    Q_INVOKABLE void kanjiToHiragana(QAction *sender);
    void doHiraganaKatakanaForRange(platform::Range range);
    void doHiraganaKatakanaForRanges(const QVector<platform::Range> &ranges);
    void doKatakanaToHiraganaForRange(platform::Range range);
    void doHiraganaToKatakanaForRange(platform::Range range);
    void doKanjiToHiraganaForRange(platform::Range range);
    void doKanjiToHiraganaForRanges(const QVector<platform::Range> &ranges);
    // The same with no scroll position: the range is scrolled into view.
    void jumpToCharRange(platform::Range range, bool findIndicator);
    Vx5TextView *focusTextView() const;
    // The pane that last had the focus, else the first one (then remembered).
    Vx5TextView *prevTextView();
    void setPrevTextView(Vx5TextView *view) override;
    // The first text view's selected ranges; nullopt while there is no view.
    std::optional<QVector<platform::Range>> selectedRanges() const;
    // Clamped into the text; nothing while the storage is inside an edit batch. Returns the
    // focused text view.
    Vx5TextView *setSelectedRange(platform::Range range, bool scroll, bool toFront = true);
    // Toggles between the current place and the one before the last long jump.
    Q_INVOKABLE void previousSelection(QAction *sender);
    quint32 lineIndexOfCharacter(qsizetype index) const;
    quint32 paraIndexOfCharacter(qsizetype index) const;
    void lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph,
                                               qsizetype index) const;
    // In page view the line and page questions are answered from each page's line table.
    quint32 pageIndexOfCharacter(qsizetype index) const;
    platform::Range lineRangeAtLineIndex(quint32 line) const;
    platform::Range lineRangeAtCharIndex(qsizetype index) const;
    platform::Range lineRangeForRange(platform::Range range) const;
    platform::Range paragraphRangeAtParaIndex(qsizetype paragraph) const;
    // The paragraph holding the character, its separator included; (length, 0) at the end.
    platform::Range paragraphRangeAtCharIndex(qsizetype index) const;
    platform::Range pageRangeAtPageIndex(qsizetype page) const;
    QString substringWithRange(platform::Range range) const;
    // Runs of equal attributes, counted from 0 over the whole text.
    platform::Range characterRangeForAttributeRunIndex(qsizetype run) const;
    qsizetype attributeRunIndexOfCharacter(qsizetype index) const;
    void doForegroundLayoutToCharacterIndex(qsizetype index);
    QRectF lineFragmentUsedRectForCharacterAtIndex(qsizetype index) const;
    // Where a character's glyph sits in its line (the start of the next line after a final
    // line feed).
    QPointF locationForCharacterAtIndex(qsizetype index) const;
    quint32 countLinesInCharRange(platform::Range range);
    bool isLayoutUpdating() const { return m_layoutUpdating; }
    // The drawer's counts over a copy of the text and of the selected ranges.
    Vx5TextStatistics statistics() const;
    void wordsInSelection(qint32 *wordsInSelection, qint32 *wordsInDoc, qint32 *visiblesInSelection,
                          qint32 *visiblesInDoc, qint32 *bytesInSelection, qint32 *bytesInDoc,
                          qint32 *charsInSelection) const;

    // --- revert (Vx5Document_Revert.cpp)
    // The Revert command: the revert sheet, or at once when Vx5OpenSimpleRever is on or the
    // document's path is no regular file.
    void revertDocumentToSaved();
    Vx5RevertSheet *revertSheet() const;
    // Whether the reverted document is rich text: never for plain text or HTML read as source,
    // nor when rich-text commands are ignored; the old formats keep the current kind.
    bool revertsAsRichText(bool ignoreRichTextCommand) const;
    // The options a revert reads with: HTML that becomes plain text is read as its source.
    Vx5OpenOptions revertReadOptions(const Vx5OpenOptions &options) const;
    // Re-reads the file with the given options; false (after telling the user) when the read
    // fails, and then the text, the edited state and undo stay as they were.
    bool revertWithOptions(const Vx5OpenOptions &options);
    void revertSelectedRange();

    // --- edit events and the lazy update (Vx5Document_EditEvents.cpp)
    enum LazyUpdateBits {
        LazyUpdateColoring = 1,
        LazyUpdateDrawer = 2,
        LazyUpdateToolbarLocation = 4,
        LazyUpdateDataDetection = 16,
    };
    // The follow-up work of edits and caret moves runs once, 0.3 s after the last request or
    // key; a stopped document (closing, failed to open) takes no request any more.
    void requestLazyUpdateFor(int bits);
    void postponeLazyUpdate() override;
    void stopLazyUpdate();
    void requestColoringRange(platform::Range range);
    int lazyUpdateRequestFlag() const { return m_lazyUpdateRequestFlag; }
    bool isLazyUpdatePending() const { return m_lazyUpdateTimer.isActive(); }
    platform::Range requestSyntaxColoringRange() const { return m_requestSyntaxColoringRange; }
    bool isInProcessEditing() const;
    void textViewWillChangeSelection(Vx5TextView *view, const QVector<platform::Range> &from,
                                     const QVector<platform::Range> &to) override;
    // Where the user was before the last long jump.
    platform::Range previousSelectionRange() const { return m_previousSelection; }
    QPointF previousScrollPosition() const { return m_previousScrollPosition; }

    // Colouring by a language set; every hook asks Vx5SyntaxColoring::shared().
    QString syntaxColoringName() const { return m_syntaxColoringName; }
    bool continousColoringCheck() const { return m_continousColoringCheck; }
    Q_INVOKABLE void setSyntaxColoring(QAction *sender);
    void applySyntaxColorinByName(const QString &fileName, bool doColoring);
    Q_INVOKABLE void doRecoloring(QAction *sender);
    void doRecoloring() override;
    Q_INVOKABLE void toggleAutoColoring(QAction *sender);
    // Whether a whole-text colouring still has slices to colour.
    bool isWholeColoringPending() const;
    void clearTemporaryAttributesForRange(platform::Range range);
    void copyTemporaryAttributesToRealForRange(platform::Range range);
    void setDefaultForeColorForRange(platform::Range range);
    // The text of a range with the first pane's colouring as real colours; the document's own
    // attributes stay as they are.
    platform::AttributedString coloredCopyOfRange(platform::Range range) const;

    // --- editing commands (Vx5Document_EditingCommands.cpp)
    // Inserts at the focused view's selection, as typing does.
    void insertText(const QString &text);
    Q_INVOKABLE void insertPageBreak(QAction *sender);
    // The stamps and shifts need the text tools and the finder; until they are installed the
    // commands do nothing and their items stay disabled.
    bool canStampDateAndTime() const;
    Q_INVOKABLE void stampDate(QAction *sender);
    Q_INVOKABLE void stampTime(QAction *sender);
    bool canShiftLines() const;
    Q_INVOKABLE void shiftLeft(QAction *sender);
    Q_INVOKABLE void shiftRight(QAction *sender);
    Q_INVOKABLE void moveUpAndScroll(QAction *sender);
    Q_INVOKABLE void moveDownAndScroll(QAction *sender);
    // The colour of the item's tag (text 140211-140226, marker 140231-140237).
    Q_INVOKABLE void setCharColorFromMenu(QAction *sender);
    Q_INVOKABLE void setMarkerColorFromMenu(QAction *sender);
    // Selects the bracketed group around the caret, brackets included; beeps when there is none.
    Q_INVOKABLE void balanceParentheses(QAction *sender);
    // Inserts a file's text at the index as one undo step and selects it; false (selecting
    // nothing new) when the file is empty or cannot be read.
    bool insertContentOfFile(const QString &path, qsizetype index) override;
    // Plain text for a rich document; RTF and plain text for a plain one, with its colouring.
    // Several ranges each end in a line feed. Changes nothing on the document.
    Q_INVOKABLE void copyAsPlainText(QAction *sender);

    // --- what the text views ask on clicks, pastes and drops (Vx5Document_TextViewRequests.cpp)
    QString documentFilePath() const override { return m_documentName; }
    bool isCSS() const override;
    // HTML source declaring an XHTML document type: Shift+Return inserts "<br />" there.
    bool isXHTML() const override;
    bool isTagDocument() const override;
    QColor textForeColor() const override { return foreColor(); }
    bool balanceBracketAt(qsizetype index) override;
    void openSavedResult(const QString &pathOrUrl, platform::Range range) override;
    bool pluginTookClickAtIndex(qsizetype index) override;
    bool pluginTookStyleSheetAddress(const QString &address) override;
    bool followClickedLink(const QVariant &link, qsizetype index) override;
    QString describeLink(const QVariant &link) const override;
    void insertDroppedLink(const QString &name, const QVariant &target,
                           qsizetype location) override;
    bool hasBookmarkData(const QMimeData *data) const override;
    bool insertDroppedBookmarks(const QMimeData *data, qsizetype index) override;
    void writeMarkRecord(QMimeData *data, platform::Range range) const override;

    // --- character colours (Vx5Document_CharacterColors.cpp); an invalid colour is "none"
    QColor characterColorForRange(platform::Range range) const override;
    QColor backColorForRange(platform::Range range) const override;
    void changeCharColorFromToolbar(const QColor &color) override;
    void changeCharBackColor(const QColor &color) override;
    // An invalid colour removes the marker.
    void changeMarkerColorFromToolbar(const QColor &color);

    // Work the editing view's idle tick runs for the document.
    void requestToSeparateJapaneseAndEnglish(platform::Range range);
    void setWrappedLineIndentRequest(platform::Range range);
    bool smartSeparateJpAndEngFlag() const override { return m_settings.smartSeparateJpAndEngFlag; }
    void setSmartSeparateJpAndEng(bool on) override;
    void doSeparateJapaneseAndEnglish(platform::Range range) override;
    // Wrapped lines of plain text indented by the paragraph's leading blanks plus the value.
    // Gives the paragraphs of the range their wrapped-line indent; leaves the edited state as
    // it was.
    void doWrappedLineIndentRange(platform::Range range) override;
    // --- menu commands by name (the sender may be nullptr) and their validation
    // (Vx5Document_MenuValidation.cpp)
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;
    // "Fixed Width (16.05 cm)": the fixed document width in ruler units.
    QString fixedWidthTitle() const;
    Q_INVOKABLE void saveDocument(QAction *) { saveDocument(); }
    Q_INVOKABLE void saveDocumentAs(QAction *) { saveDocumentAs(); }
    Q_INVOKABLE void saveDocumentTo(QAction *) { saveDocumentTo(); }
    Q_INVOKABLE void saveSelection(QAction *);
    Q_INVOKABLE void revertDocumentToSaved(QAction *) { revertDocumentToSaved(); }
    // --- HTML preview in browsers (Vx5Document_HTMLPreview.cpp)
    // The Browse menu's browser rows (tag), the toolbar's chosen browser (the item's
    // "applicationPath", else the current browser) and every listed browser.
    Q_INVOKABLE void browseHTMLFromMenu(QAction *sender);
    Q_INVOKABLE void viewWithBrowser(QAction *sender);
    Q_INVOKABLE void browseWithAllBrowsers(QAction *sender);
    // An untitled document is saved through the save panel first; Cancel previews nothing.
    void previewWithBrowser(const QString &applicationPath);
    void previewWithAllBrowsers();
    // Writes the preview file (or saves) and opens it in the browser.
    void browseHTMLWith(const QString &applicationPath);
    // Where a preview of this document is written; empty while untitled.
    QString htmlPreviewFilePath() const;
    // Deletes the preview file this document wrote; sent as its tab closes.
    void removeHTMLBrowsingFile();
    // Rich text: the HTML its export makes, as a new untitled plain document.
    Q_INVOKABLE void viewHTMLSource(QAction *sender);
    // --- HTML authoring helpers (Vx5Document_HTMLAuthoring.cpp)
    // The tag for a dropped file or address at index: an image, movie or Flash tag with its
    // size, a link, an import rule or an anchor (wrapping the selection when index lies inside
    // it), with a link relative to the document's folder.
    void insertHTMLTagOfURL(const QUrl &url, qsizetype index, const QString &title) override;
    void insertHTMLTagOfURL(const QUrl &url, qsizetype index);
    // The file's bytes as an attachment over range.
    bool insertImageAttachment(const QString &path, platform::Range range);
    // The image as TIFF over range, scaled down to the text width when it is wider and the
    // user wants that ("Vx6InsertResizedImage").
    bool insertImage(const QImage &image, platform::Range range, const QString &name) override;
    // A dropped picture file: scaled as a TIFF when wider than the text, else the file itself.
    bool insertDroppedImageFile(const QString &path, qsizetype location) override;
    // The proofreading plug-in says the insertion point lies inside the head element.
    bool isInHTMLHead();
    Q_INVOKABLE void toggleNumberVisible(QAction *) { toggleNumberVisible(); }
    Q_INVOKABLE void hideLineNumbers(QAction *) { hideLineNumbers(); }
    Q_INVOKABLE void showNumbersInWide(QAction *) { showNumbersInWide(); }
    Q_INVOKABLE void showNumbersInNarrow(QAction *) { showNumbersInNarrow(); }
    Q_INVOKABLE void hideRuler(QAction *) { rulerButtonClicked(); }
    Q_INVOKABLE void rulerButtonClicked(QAction *) { rulerButtonClicked(); }
    Q_INVOKABLE void rulerToPoint(QAction *) { rulerToUnit(0); }
    Q_INVOKABLE void rulerToCm(QAction *) { rulerToUnit(1); }
    Q_INVOKABLE void rulerToInch(QAction *) { rulerToUnit(2); }
    Q_INVOKABLE void rulerToChar(QAction *) { rulerToUnit(3); }
    Q_INVOKABLE void lineUnitToLine(QAction *) { setLineNumberMode(0); }
    Q_INVOKABLE void lineUnitToPara(QAction *) { setLineNumberMode(1); }
    Q_INVOKABLE void toggleEditable(QAction *) { toggleEditable(); }
    Q_INVOKABLE void toggleHyphenation(QAction *) { toggleHyphenation(); }
    Q_INVOKABLE void toggleShowsControlCharacters(QAction *) { toggleShowsControlCharacters(); }
    // The item's tag chooses the class of invisibles.
    Q_INVOKABLE void toggleShowsInvisible(QAction *sender);
    Q_INVOKABLE void toggleInvisibles(QAction *) { toggleInvisibles(); }
    Q_INVOKABLE void toggleAutoIndent(QAction *) { toggleAutoIndent(); }
    Q_INVOKABLE void dispScaleUp(QAction *) { dispScaleUp(); }
    Q_INVOKABLE void dispScaleDown(QAction *) { dispScaleDown(); }

    // --- page view (Vx5Document_PageView.cpp)
    // The editing view shows the text as one column (window view) or on pages of the paper.
    Q_INVOKABLE void WrapToPageOrWindow(QAction *sender);
    Q_INVOKABLE void wrapToPage();
    Q_INVOKABLE void wrapToWindow();
    // The pages while in page view, else nullptr.
    pageview::PageStrip *pageStrip() const { return m_pageStrip; }
    // The paper's margins: the file's when it carried sound ones, else the shared ones.
    QMarginsF pageMargins() const;
    // The pages' margin numbers follow the document's number settings.
    void updatePageNumbering();
    // Numbers hidden → visual lines → paragraphs → hidden (a double click in a page's margin).
    void cyclePageNumbering();
    // Gives a strip over a layout manager of this text the document's header, footer,
    // variables, colours and numbers.
    void configurePageStrip(pageview::PageStrip *strip, platform::LayoutManager *layoutManager);

    // --- printing (Vx5Document_Printing.cpp)
    // The paper, margins and scale of the document's pages, made on first use from the file's
    // paper and margins when it carried sound ones, else the shared paper and margins.
    const pageview::PrintInfo &printInfo() const;
    // A different print information is kept and the pages re-fit to it.
    void setPrintInfo(const pageview::PrintInfo &info);
    void printInfoUpdated();
    // Page setup: paper, orientation and scale in a sheet on the window.
    Q_INVOKABLE void runPageLayout(QAction *sender);
    Q_INVOKABLE void printDocument(QAction *) { printShowingPrintPanel(true); }
    // Nothing for an empty selection; a print of its text otherwise.
    Q_INVOKABLE void printSelection(QAction *sender);
    // Without the panel the default printer prints at once; a failure is an alert.
    void printShowingPrintPanel(bool show);
    // The print under way (paginating, its panel up or printing), else nullptr.
    Vx5PrintJob *printJob() const;
    // One print at a time; vertical text is refused with an alert.
    void startPrintJob(int source, bool show);

    // --- page layout and ruled paper (Vx5Document_PageLayout.cpp)
    // The sheet of margins, header and footer; also a double click in a page's header band.
    Q_INVOKABLE void showPageLayout(QAction *sender);
    Q_INVOKABLE void showRuledPaperSheet(QAction *sender);
    // The narrowest setter until the document keeps whole print settings: the margins of
    // this document's pages, points; the pages re-fit at once and the file keeps them.
    void setPageMargins(const QMarginsF &margins);
    platform::ParagraphText headerString() const;
    platform::ParagraphText footerString() const;
    void setHeaderString(const platform::ParagraphText &text);
    void setFooterString(const platform::ParagraphText &text);
    Vx6RuledPaper ruledPaper() const;
    // The pages show the new paper at once.
    void setRuledPaper(const Vx6RuledPaper &paper);
    // Drawn ruled paper takes the text with it: page view, the paper's base font and line
    // spacing over the whole text, one undo step.
    void fitTextToRuledPaper();

    // --- layout modes (Vx5Document_LayoutModes.cpp)
    // The paragraph style and attributes of new text in the plain or rich mode; the style is
    // built once and kept until the tab width changes.
    platform::ParagraphStyle defaultParaStyle(bool rich);
    platform::Attributes defaultTextAttributes(bool rich);
    platform::ParagraphStyle defaultParagraphStyle() override
    {
        return defaultParaStyle(isRichText());
    }
    void setTypingAttributes(const platform::Attributes &attributes);
    void resetTypingAttribute();
    Q_INVOKABLE void MakePlainOrRichText(QAction *sender);
    // Writing direction: vertical text runs in columns from right to left.
    void setLayoutOrientation(bool vertical);
    Q_INVOKABLE void MakeHoriOrVertText(QAction *sender);
    // Answer of the question before rich text becomes plain: 1 convert, 0 convert and stop
    // asking, -1 cancel.
    void didEndToggleRichSheet(int returnCode);
    void doToggleRich();
    void setRichText(bool rich);
    float spaceWidth() const { return m_spaceWidth; }
    void changeDocumentWidth(float width, int syncFlag);
    // The usable width of the paper, points.
    float paperVirtualWidth() const;
    QSizeF paperSize() const;
    void changeTabWidth(float width);
    void setlineSpace(float spacing) override;
    float linespaceForRange(platform::Range range) const override;
    Q_INVOKABLE void changeWordwrappingMode(QAction *sender);
    Q_INVOKABLE void changeDocWidthMode(QAction *sender);
    // The frame the window zooms to inside the given area: the text at its width mode's width
    // and the paper's height, keeping the window's left and top edges.
    QRect windowWillUseStandardFrame(const QRect &defaultFrame) const;
    platform::Range paragraphRangeForRange(platform::Range range) const;
    bool wrappedLineIndentFlag() const { return m_settings.wrappedLineIndentFlag; }
    int wrappedLineIndentValue() const { return m_settings.wrappedLineIndentValue; }
    void setIndentWrappedLineFlag(bool on, int value);
    void changeForeColor(const QColor &color);

    // --- the document's side of the window toolbar (Vx5Document_Toolbar.cpp): the controls
    // follow the selection through the lazy update; only controls standing in the toolbar
    // are touched.
    void updateToolbarForNewSelection(platform::Range range);
    void updateToolbarLocationFieldForRange(platform::Range range);
    // Raise or lower the baseline of the focused text; with Alt, super- or subscript instead.
    Q_INVOKABLE void upBaseLineClicked(QAction *sender);
    Q_INVOKABLE void downBaseLineClicked(QAction *sender);
    // The font at the range, or of the typing attributes for an empty range or text.
    QFont fontForRange(platform::Range range) const;
    // A new line ending or encoding is used at the next save; the text is not converted.
    void changeLineEndingFromToolbar(LineEnding lineEndings);
    Q_INVOKABLE void changeLineEndingFromToolbar(QAction *sender);
    void changeEncodingFromToolbar(platform::StringEncoding encoding);
    Q_INVOKABLE void changeEncodingFromToolbar(QAction *sender);
    // Tags 0 fixed width (the sheet), 1 window, 2 paper, 3 no wrapping.
    void docWidthMenuSelectedFromToolbar(int tag);
    Q_INVOKABLE void docWidthMenuSelectedFromToolbar(QAction *sender);
    void changeFontFromToolbar(const QString &fontName);
    // The size is kept within 5 to 500 points.
    void changeCharSizeFromToolbar(double size);
    Q_INVOKABLE void changeCharSizeFromToolbar(QAction *sender);
    // One point up or down, within 5 to 500.
    Q_INVOKABLE void fontBigger(QAction *sender);
    Q_INVOKABLE void fontSmaller(QAction *sender);
    // The toolbar's search and replace fields.
    Q_INVOKABLE void searchUsingToolbarTextField(QAction *sender);
    Q_INVOKABLE void replaceUsingToolbarTextField(QAction *sender);
    Q_INVOKABLE void selectToolbarFindField(QAction *sender);
    bool isToolbarFindFieldAvailable() const;
    // After a failed find: the toolbar's search field, when shown, has its whole text selected
    // so the user can type a new string at once.
    void selectAllToolbarSearchField();
    // Every control of the toolbar set for this document (tab selection, end of opening).
    void updateToolbarControls();

    // --- quoting prefixes, joining and hard wrap (Vx5Document_Prefixes.cpp): each command
    // works on the selected paragraphs, or the whole text after asking, as one undo step.
    Q_INVOKABLE void addPrefix(QAction *sender);
    Q_INVOKABLE void addPrefixWithWrapping(QAction *sender);
    Q_INVOKABLE void removePrefix(QAction *sender);
    Q_INVOKABLE void removeLFandTab(QAction *sender);
    Q_INVOKABLE void trimLines(QAction *sender);
    Q_INVOKABLE void takePrefixFromSelection(QAction *sender);
    // The range workers (range widened to whole paragraphs); the paragraphs end up selected.
    // recordUndo false: the services' tools, which leave no undo step.
    void doAddPrefixForRange(platform::Range range);
    void doRemovePrefixForRange(platform::Range range, bool recordUndo = true);
    void doRemveLFandTabForRange(platform::Range range, bool recordUndo = true);
    void doAddPrefixWithWrappingForRange(platform::Range range);
    // False when the width is too small for the text put in front of each line (the user
    // was told; what was wrapped before stays).
    bool doHardWrapLinesForRange(platform::Range range);
    // The sheets of the hard wrap and of the prefix (Vx5Document_Sheets.cpp).
    Q_INVOKABLE void showTrimSettings(QAction *sender);
    Q_INVOKABLE void showPrefix(QAction *sender);
    // --- sorting lines (Vx5Document_Sort.cpp)
    Q_INVOKABLE void doSort(QAction *sender);
    // Sorts the lines the range touches by the stored options, as one undo step; false with
    // the engine's message shown when the delimiter does not compile.
    bool sortRange(platform::Range range);
    // --- garbled text (Vx5Document_GarbledText.cpp)
    Q_INVOKABLE void showFixGrabledSheet(QAction *sender);
    // The characters of the range the encoding cannot hold, in text order, as they stand
    // afterwards: each given the colour (when valid) and, in an editable document with replace,
    // made one "?" (Vx5Document_IncompatibleCharacters.cpp).
    QVector<platform::Range> doEncodingCompatibilityCheck(platform::StringEncoding encoding,
                                                          platform::Range range,
                                                          const QColor &color, bool replace);
    // Every selected range repaired, as one undo step; the repaired ranges selected.
    void fixGarbledSelection(platform::StringEncoding wrongEncoding,
                             platform::StringEncoding rightEncoding);
    void doFixEncodingForRange(platform::Range range, platform::StringEncoding wrongEncoding,
                               platform::StringEncoding rightEncoding);

    // --- sheets (Vx5Document_Sheets.cpp)
    class Vx5SheetController *loadSheetController();
    class Vx5SheetController *sheetController() const { return m_sheetController.get(); }
    Q_INVOKABLE void showTabWidthSheet(QAction *sender);
    Q_INVOKABLE void showDocWidthSheet(QAction *sender);
    Q_INVOKABLE void changeLineSpacing(QAction *sender);
    Q_INVOKABLE void changeWrappedLineIndent(QAction *sender);
    Q_INVOKABLE void showColoringSheet(QAction *sender);
    Q_INVOKABLE void goToLine(QAction *sender);
    // The encoding-compatibility sheet (Vx5Document_EncodingCheck.cpp); its Continue asks
    // checkEncodingCompatibilityFor with the chosen encoding. The check itself is the text
    // tools' hook: without it the sheet is not offered.
    Q_INVOKABLE void showEncodingCompatibilitySheet(QAction *sender);
    void checkEncodingCompatibilityFor(platform::StringEncoding encoding);
    bool canCheckEncodingCompatibility() const;

    // --- word completion (Vx5Document_Completion.cpp): a pause after a typed letter asks the
    // focused text view to complete; the candidates come from the document's word list.
    bool isAutoCompletion() const override;
    void startCompletionTimer() override;
    void stopCompletionTimer() override;
    bool isCompletionTimerActive() const { return m_completionTimer.isActive(); }
    qsizetype completionInsertionIndex() const { return m_completionInsertionIndex; }
    void setCompletionInsertionIndex(qsizetype index) override;
    Q_INVOKABLE void toggleCompletionMode(QAction *sender);
    Q_INVOKABLE void doCompletion(QAction *sender);
    // The language set's completion dictionary, or the common one without a set; nothing when
    // the set is not in the store.
    std::optional<QVariantMap> completionDictionaryInUse() const;
    // Drops the word list; the options are read again from the dictionary in use.
    void resetCompletionDictionary();
    // Builds the word list unless it exists; for a save, learning runs only when the
    // dictionary keeps what it learns.
    void setupCompletionWordsForSave(bool forSave);
    // Before the file is written: the learned words join the dictionary when it keeps them.
    void saveCompletionWords();
    // Sorted for prefix search (Vx5FindFieldCompletion).
    const QStringList &mergedCompletionWords();
    bool completionUseDefaults() const;
    bool completionUseGeneral() const;
    Vx5CompletionWords completionWords();
    QStringList completionsForPartialWordRange(platform::Range range,
                                               const QStringList &systemWords) override;

    // --- the auto index (Vx5Document_AutoIndex.cpp)
    // The language set's index rows, or the general rows without a set; nothing when the set
    // is not in the store or has no rows.
    std::optional<QVariantList> autoIndexTableArray() const;
    Q_INVOKABLE void prevSmartIndex(QAction *sender);
    Q_INVOKABLE void nextSmartIndex(QAction *sender);

    // --- the text views' key-bound commands and the panes' requests (Vx5Document_ViewCommands.cpp)
    bool performTextCommand(const QString &name) override;
    void redrawTabBar() override;

signals:
    void editedStateChanged(bool edited);
    // Plain text became rich or rich text plain.
    void richTextChanged(bool rich);
    void didOpen();
    // The bookmark tree was replaced as a whole (a file read); views of the old tree let go.
    void rootBookMarkReplaced();
    // The panes were laid out anew: the window's tab bar repaints.
    void tabBarNeedsRedraw();

private:
    // The first stage: text storage, undo manager, settings; plainText overrides Vx5PlainText.
    explicit Vx5Document(std::optional<bool> plainText = std::nullopt);
    static Vx5Document *createAttached(const QString &path, DocumentWindow *window,
                                       std::optional<bool> plainText = std::nullopt);
    // transient: the untitled document the file replaces once it has been read, or nullptr.
    bool initWithPath2(const QString &path, QWidget *window,
                       const QPointer<Vx5Document> &transient = nullptr);
    static void releaseTransientDocument(const QPointer<Vx5Document> &transient);
    // After either view switch: toolbar, editable state, the noted selection in view.
    void finishViewSwitch(platform::Range selected);
    // The tab's title, kept here too: an untitled document is named by it.
    void setTabLabel(const QString &label);
    bool loadFromPath(const QString &path);
    bool loadFromPath(const QString &path, const Vx5OpenOptions &options, ReadResult &result);
    void loadAttributeRecords(const QString &path, const ReadResult &result);
    bool isValidRecord(const OtherAttributeRecord &record) const;
    void applyWindowSize(const std::optional<QSizeF> &storedSize);
    void tellRevertFailure(const ReadResult &result);
    void applyReadResult(ReadResult &result);
    void keepFileFormat(const FileFormat &format);
    void tellOfPicturesLeftOut();
    // The mark a save in this encoding keeps: the file's own when it was read or saved in it.
    std::optional<bool> fileByteOrderMark(platform::StringEncoding encoding) const;
    // The save road's steps and sheets.
    void prepareRichTextSave(const std::shared_ptr<DocumentSaveInfo> &info);
    void preparePlainTextSave(const std::shared_ptr<DocumentSaveInfo> &info);
    void askFormatQuestion(const std::shared_ptr<DocumentSaveInfo> &info, int question,
                           const QString &formatName);
    void didEndFormatWarningSheet(const std::shared_ptr<DocumentSaveInfo> &info, int answer);
    void showUnsupportedCharSheet(const std::shared_ptr<DocumentSaveInfo> &info);
    // The encoding offered when the document's cannot hold the text.
    platform::StringEncoding suggestedEncoding(const QString &text) const;
    // The text a save writes: the selection of a Save Selection, else the whole text.
    QString textToSave(const DocumentSaveInfo &info) const;
    // The writer of a rich type: its codec over the attributed text, else plain RTF.
    std::unique_ptr<RichTextWriter> richTextWriterFor(const DocumentSaveInfo &info,
                                                      const SaveRequest &request) const;
    // Step D's reading of the format accessories; false when the save ended there.
    bool applyFormatChoice(const std::shared_ptr<DocumentSaveInfo> &info, int formatTag);
    SaveRequest saveRequestFor(const DocumentSaveInfo &info, bool overwriteOK) const;
    void askSelectionEncoding(const std::shared_ptr<DocumentSaveInfo> &info);
    void didEndEncodingSheet(const std::shared_ptr<DocumentSaveInfo> &info, int answer);
    void doSaveTargetString(const std::shared_ptr<DocumentSaveInfo> &info);
    SavePanelRequest savePanelRequest(const std::shared_ptr<DocumentSaveInfo> &info);
    QString proposedFileName(const QString &proposedName) const;
    QList<int> richFormatTagsHolding(const DocumentSaveInfo &info) const;
    void didEndSaveSheet(const std::shared_ptr<DocumentSaveInfo> &info,
                         const SavePanelResult &result);
    void showSaveErrorAlert(const std::shared_ptr<DocumentSaveInfo> &info, int code,
                            bool overwriteOK, const QString &reason);
    void didSave(const std::shared_ptr<DocumentSaveInfo> &info, const SaveResult &result);
    void endTypingRuns();
    void beginSaveAlert(const std::shared_ptr<DocumentSaveInfo> &info,
                        const platform::AlertSpec &spec, std::function<void(int)> didEnd);
    bool hasAttachments() const;
    void awakeFromNib();
    // Hands the settings a new editing view is built without to it.
    void applySettingsToEditingView();
    void didDocumentOpened();
    void setInitialState();
    void observeUndoManager();
    void undoManagerChangeDone();
    void undoManagerChangeUndone();
    void applyTitleToWindow();
    void releaseTabItem();
    void noteEditForBackup();

    DocumentWindow *m_window = nullptr;
    QPointer<QObject> m_windowObject; // the window's own object: a closed window is gone
    Vx6TabViewItem *m_tabViewItem = nullptr;
    QString m_tabLabel;
    std::unique_ptr<platform::UndoManager> m_undoManager;
    std::unique_ptr<Vx5TextStorage> m_textStorage;
    QPointer<Vx5SplitView> m_splitView;
    pageview::PageStrip *m_pageStrip = nullptr; // a child of the document
    mutable std::optional<pageview::PrintInfo> m_printInfo;
    bool m_printInfoChosen = false; // set in page setup or the page layout: saved with the file
    QPointer<QObject> m_printJob;   // a Vx5PrintJob, a child of the document while it prints
    Vx5DocumentSettings m_settings;

    QString m_documentName;
    QString m_unwrittenFile;
    QString m_revertFileName;
    quint32 m_untitledDocNumber = 0;
    QString m_fileType;
    QUrl m_remoteURL;
    QDateTime m_fileModDate;
    double m_dateModified = 0;
    QString m_potentialSaveDirectory;

    int m_openFileDocumentType = DocumentTypePlainText;
    int m_revertDocumentType = DocumentTypePlainText;
    // The file's format; a new document's holds the defaults it will be saved in.
    FileFormat m_fileFormat{.isRichText = false,
                            .encoding = platform::StringEncodings::UTF8,
                            .lineEndings = LineEndingLF};
    // Whether m_fileFormat's byte-order mark is that of plain text read from or saved to a file,
    // which a save in its encoding keeps.
    bool m_fileMarkKnown = false;
    // What the next save writes: the file's encoding and line endings until the user picks
    // others (toolbar, drawer) or the document changes kind; the text is not converted.
    FileFormat m_saveFormat{.isRichText = false,
                            .encoding = platform::StringEncodings::UTF8,
                            .lineEndings = LineEnding::LF};
    ContentDigest m_md5Digest;
    bool m_convertedDocument = false;
    bool m_lossy = false;
    int m_picturesLeftOut = 0;
    QVariantMap m_richDocumentAttributes;
    bool m_hasSheet = false; // a save panel, sheet or alert of the save road is up

    int m_changeCount = 0;
    bool m_isDocumentEdited = false;
    bool m_isDocumentAwaken = false;
    bool m_initialDocumentEditedState = false;
    bool m_closing = false;

    QRect m_initialWindowFrame;
    platform::Range m_initialSelectedRange;
    QPointF m_initialScrollPosition;
    int m_requestToShowDrawer = -1;
    bool m_requestToShowBookmarks = false;
    QString m_requestToFileDrawer;

    // Per-file records: the other attributes stay held until the document goes; what the
    // editor has no subsystem for yet is carried back into the next save.
    std::optional<DocumentAttributeRecord> m_openDocumentAttribute;
    std::optional<OtherAttributeRecord> m_openOtherAttribute;
    DocumentAttributeRecord m_carriedDocumentAttributes;
    std::unique_ptr<Vx5BookMark> m_rootBookMark;
    static quint64 takeNextSerial();
    const quint64 m_serial = takeNextSerial();
    // Inserts text with links over parts of it, as one undo step through the first text view.
    bool insertLinkedText(const QString &text,
                          const QList<std::pair<platform::Range, QVariant>> &links,
                          qsizetype index);
    QPointer<QObject> m_linkSheet;   // a Vx5LinkSheet, made on first use
    QPointer<QObject> m_revertSheet; // a Vx5RevertSheet, made on first use

    // The text tools' replacements (ascending, not overlapping) as one change through the
    // tools' edit sink, attributes kept; the change in length (0 when refused). recordUndo
    // false: silent, for the services.
    qsizetype applyToolReplacements(const QList<struct ToolReplacement> &edits,
                                    bool recordUndo = true);
    // Hard-wraps whole paragraphs at the stored width with the given one-level prefix.
    bool hardWrapParagraphs(platform::Range paragraphs, const QString &prefix, bool addPrefix);

    // The file for the browsers (the preview file, or the saved document itself).
    void withFileForBrowsing(const std::function<void(const QString &)> &browse);
    bool startBrowsers(const QString &file, const QStringList &applicationPaths);
    QString m_writtenPreviewPath;
    void showExportedSource(const QString &text, platform::StringEncoding encoding);
    bool insertAttachment(const platform::TextAttachment &attachment, platform::Range range);
    // The size an inserted picture is shown at, and whether that is smaller than its own.
    QSizeF imageInsertionSize(QSizeF size, bool *oversized) const;

    int m_keyStrokesAfterBackup = 0;
    std::shared_ptr<Vx5BackupInfo> m_backupInfo;

    // Edit events and the lazy update.
    void setUpEditEvents();
    Vx5TextView *firstPaneTextView() const;
    void textStorageDidProcessEditing(const platform::TextEdit &edit);
    void doLazyUpdate();
    void recolorWholeText();
    void colorRequestedRange();
    void colorRangeInSlices(platform::Range range);
    qsizetype charactersOnFirstScreen() const;
    void applyHTMLRule();
    void insertSpaceKeepingSelection(Vx5TextView *view, qsizetype at,
                                     QVector<platform::Range> &selection);
    void shiftLines(const QString &pattern, const QString &replacement);
    qreal leadingBlankWidth(platform::Range paragraph) const;
    QColor colorAttributeForRange(const QString &name, platform::Range range) const;
    void changeColorAttribute(const QString &name, const QColor &color);
    void setColorAttributeUndoably(Vx5TextView *view, platform::Range range, const QString &name,
                                   const QColor &color);
    void colorFoundCharacterUndoably(Vx5TextView *view, platform::Range range, const QColor &color);
    void
    setAttributeRunsUndoably(const QVector<std::pair<platform::Range, platform::Attributes>> &runs);
    // Font changes of the toolbar and menus: each run's font mapped by fontFor.
    void changeFontAttribute(const std::function<QFont(const QFont &)> &fontFor,
                             platform::TextViewBase *askedView);
    QVector<std::pair<platform::Range, platform::Attributes>>
    attributeRunsOver(platform::Range range) const;
    QTimer m_lazyUpdateTimer;
    int m_lazyUpdateRequestFlag = 0;
    platform::Range m_requestSyntaxColoringRange;
    QString m_syntaxColoringName;
    bool m_continousColoringCheck = false;
    std::unique_ptr<Vx5SlicedColoring> m_slicedColoring;
    platform::Range m_previousSelection;
    QPointF m_previousScrollPosition;
    QPointer<QObject> m_prevTextView; // a Vx5TextView
    bool m_layoutUpdating = false;
    std::optional<platform::ParagraphStyle> m_defaultParaStyle;
    float m_spaceWidth = 12;
    std::unique_ptr<class Vx5SheetController> m_sheetController;
    void applyParagraphStylesUndoably(const QList<QPair<platform::Range, QVariant>> &styles);

    QTimer m_didOpenTimer;
    QTimer m_shortMessageTimer;
    QString m_shortMessage;
    QColor m_shortMessageColor;

    void jumpToSmartIndexPlace(bool forward);
    void readCompletionOptions(const QVariantMap &dictionary);
    QStringList learnedCompletionWords(const QStringList &known);
    QTimer m_completionTimer;
    qsizetype m_completionInsertionIndex = platform::NotFound;
    std::optional<QStringList> m_mergedCompletionWords;
    QString m_completionKeyPattern;
    bool m_completionAutoLearn = false;
    bool m_completionSaveResults = false;
    bool m_completionUseDefaults = false;
    bool m_completionUseGeneral = false;
};
