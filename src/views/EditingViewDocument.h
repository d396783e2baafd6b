// What the window view's panes and text views ask of the document they show. Every method is
// the document's to answer: a missing one does not compile. Work of a subsystem that is not
// built yet is answered through the document's hooks, not here.
#pragma once

#include "platform/Range.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QImage;
class QMimeData;
class QUrl;
namespace platform {
class UndoManager;
}
class Vx5TextView;

class EditingViewDocument
{
public:
    virtual ~EditingViewDocument() = default;

    // View settings.
    virtual float scaleFactor() const = 0;
    virtual int docWidthSyncFlag() const = 0;
    virtual float docWidth() const = 0;
    virtual void setDocWidth(float width) = 0;
    virtual bool verticalLayoutFlag() const = 0;
    virtual bool isRichText() const = 0;
    virtual bool isEditable() const = 0;
    virtual bool rulerVisible() const = 0;
    virtual int rulerUnit() const = 0;
    virtual void setRulerUnit(int unit) = 0;
    virtual int lineNumberWidth() const = 0;
    virtual bool lineNumberVisible() const = 0;
    virtual bool allowsNonContiguousLayout() const = 0;
    virtual float hyphenationFactor() const = 0;
    virtual bool showsControlCharacters() const = 0;
    virtual int showsInvisibles() const = 0;
    virtual QColor markColor() const = 0;
    virtual QColor backColor() const = 0;
    virtual QColor numberColor() const = 0;
    // Points added below every line.
    virtual float lineSpace() const = 0;
    virtual QColor insertPointColor() const = 0;
    virtual QColor selectionColor() const = 0;
    // The font of plain text (the document's default text attributes for plain text).
    virtual QFont plainTextFont() const = 0;
    // The style of paragraphs that carry none: tab interval and line spacing of the document.
    virtual platform::ParagraphStyle defaultParagraphStyle() = 0;

    // Typing switches.
    virtual bool autoIndent() const = 0;
    virtual bool spacesForTab() const = 0;
    virtual int revertDocumentType() const = 0; // -4: HTML as source text
    virtual bool isXHTML() const = 0;

    // Commands the panes' controls send.
    virtual void setLineNumberMode(int mode) = 0;
    virtual void setNumberVisible(bool visible) = 0;
    virtual void scaleMenuSelected(float factor) = 0;
    virtual void rulerButtonClicked() = 0;
    virtual void toggleEditable() = 0;
    virtual void redrawTabBar() = 0;
    // The line spacing (points) at a range, and setting it: the text view's spacing steps.
    virtual float linespaceForRange(platform::Range range) const = 0;
    virtual void setlineSpace(float spacing) = 0;
    // A key-bound command the text view does not know ("shiftLeft:", "selectToolbarFindField:"
    // …); answers whether the document ran it.
    virtual bool performTextCommand(const QString &name) = 0;

    // Edit events, deferred passes and the selection pass.
    virtual void postponeLazyUpdate() = 0;
    virtual void doRecoloring() = 0;
    virtual void doWrappedLineIndentRange(platform::Range range) = 0;
    virtual void doSeparateJapaneseAndEnglish(platform::Range range) = 0;
    virtual bool isDocumentEdited() const = 0;
    virtual void setDocumentEdited(bool edited) = 0;
    // Before a text view's selection changes; the new selection is not altered.
    virtual void textViewWillChangeSelection(Vx5TextView *view,
                                             const QVector<platform::Range> &from,
                                             const QVector<platform::Range> &to) = 0;
    virtual void setPrevTextView(Vx5TextView *view) = 0;
    virtual platform::UndoManager *undoManager() const = 0;

    // Character colours and the Japanese/Latin spacing switch (an invalid colour: none).
    virtual QColor characterColorForRange(platform::Range range) const = 0;
    virtual QColor backColorForRange(platform::Range range) const = 0;
    virtual void changeCharColorFromToolbar(const QColor &color) = 0;
    virtual void changeCharBackColor(const QColor &color) = 0;
    virtual bool smartSeparateJpAndEngFlag() const = 0;
    virtual void setSmartSeparateJpAndEng(bool on) = 0;

    // Word completion while typing: the timer runs it after a pause, at the insertion index
    // (platform::NotFound: none).
    virtual bool isAutoCompletion() const = 0;
    virtual void startCompletionTimer() = 0;
    virtual void stopCompletionTimer() = 0;
    virtual void setCompletionInsertionIndex(qsizetype index) = 0;
    // The candidates for the partial word at range, with the words of the system's word list
    // that may join them; empty for none.
    virtual QStringList completionsForPartialWordRange(platform::Range range,
                                                       const QStringList &systemWords) = 0;
    // Text tools.
    // Replaces the tabs of the range by spaces as one undoable change.
    virtual void doTabToSpaceForRange(platform::Range range) = 0;

    // Autosave backups.
    virtual int keyStrokesAfterBackup() const = 0;
    virtual void saveBackup() = 0;

    // What the text view's clicks, pastes and drops ask (Vx5TextView_Mouse, _Paste, _Drop).
    // The document's file, empty while untitled.
    virtual QString documentFilePath() const = 0;
    // A style sheet: "css" in any case as the file's extension.
    virtual bool isCSS() const = 0;
    // HTML edited as source text or a style sheet: drops become tags there.
    virtual bool isTagDocument() const = 0;
    virtual QColor textForeColor() const = 0;
    // Selects the bracketed group when the character at index is a bracket (answers true).
    virtual bool balanceBracketAt(qsizetype index) = 0;
    // Opens a saved find result's file or URL and selects range there.
    virtual void openSavedResult(const QString &pathOrUrl, platform::Range range) = 0;
    // A Ctrl-click offered to the plug-ins first: at an index of an HTML source document, on a
    // relative address of a style sheet. True when one took it.
    virtual bool pluginTookClickAtIndex(qsizetype index) = 0;
    virtual bool pluginTookStyleSheetAddress(const QString &address) = 0;
    // Follows the value of the link attribute clicked at index; false when it leads nowhere.
    virtual bool followClickedLink(const QVariant &link, qsizetype index) = 0;
    // The tool tip of a link ("Link to File\n…", "Link to URL\n…", "Link to Bookmark\n…").
    virtual QString describeLink(const QVariant &link) const = 0;
    virtual bool insertContentOfFile(const QString &path, qsizetype index) = 0;
    // Rich text: " name " at location, the name carrying a link to target.
    virtual void insertDroppedLink(const QString &name, const QVariant &target,
                                   qsizetype location) = 0;
    // Dropped bookmarks: whether data holds any, and inserting them as links at index
    // (answers whether the drop was taken, also when it is refused with a message).
    virtual bool hasBookmarkData(const QMimeData *data) const = 0;
    virtual bool insertDroppedBookmarks(const QMimeData *data, qsizetype index) = 0;
    // HTML or CSS source: the tag for a dropped file or address at index (title: the address's
    // own, may be empty).
    virtual void insertHTMLTagOfURL(const QUrl &url, qsizetype index, const QString &title) = 0;
    // Rich text: a dropped or pasted picture over range under the name; a dropped picture file
    // at location. Each answers whether it inserted.
    virtual bool insertImage(const QImage &image, platform::Range range, const QString &name) = 0;
    virtual bool insertDroppedImageFile(const QString &path, qsizetype location) = 0;
    // Adds the record of the document's range that the mark list and the outline take.
    virtual void writeMarkRecord(QMimeData *data, platform::Range range) const = 0;
};
