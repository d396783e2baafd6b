// What the window view's panes and text views ask of the document they show. The document
// implements it; every answer has a plain default so a document can grow into it.
#pragma once

#include "platform/Range.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

class QMimeData;
namespace platform {
class UndoManager;
}
class Vx5TextView;

class EditingViewDocument
{
public:
    virtual ~EditingViewDocument() = default;

    // View settings.
    virtual float scaleFactor() const { return 1.0f; }
    virtual int docWidthSyncFlag() const { return 1; }
    virtual float docWidth() const { return 600.0f; }
    virtual void setDocWidth(float width) { Q_UNUSED(width); }
    virtual bool verticalLayoutFlag() const { return false; }
    virtual bool isRichText() const { return false; }
    virtual bool isEditable() const { return true; }
    virtual bool rulerVisible() const { return false; }
    virtual int rulerUnit() const { return 0; }
    virtual void setRulerUnit(int unit) { Q_UNUSED(unit); }
    virtual int lineNumberWidth() const { return 40; }
    virtual bool lineNumberVisible() const { return true; }
    virtual bool allowsNonContiguousLayout() const { return false; }
    virtual float hyphenationFactor() const { return 0.0f; }
    virtual bool showsControlCharacters() const { return false; }
    virtual int showsInvisibles() const { return 0; }
    virtual QColor markColor() const { return QColor(Qt::gray); }
    virtual QColor backColor() const { return QColor(Qt::white); }
    virtual QColor numberColor() const { return QColor(Qt::gray); }
    // Points added below every line.
    virtual float lineSpace() const { return 0.0f; }
    virtual QColor insertPointColor() const { return QColor(Qt::black); }
    virtual QColor selectionColor() const { return QColor(0xB5, 0xD5, 0xFF); }
    // The font of plain text (the document's default text attributes for plain text).
    virtual QFont plainTextFont() const { return QFont(QStringLiteral("Noto Sans Mono CJK JP")); }
    // The style of paragraphs that carry none: tab interval and line spacing of the document.
    virtual platform::ParagraphStyle defaultParagraphStyle() { return {}; }

    // Typing switches.
    virtual bool autoIndent() const { return true; }
    virtual bool spacesForTab() const { return false; }
    virtual int revertDocumentType() const { return -7; } // -4: HTML as source text
    virtual bool isXHTML() const { return false; }

    // Commands the panes' controls send.
    virtual void setLineNumberMode(int mode) { Q_UNUSED(mode); }
    virtual void setNumberVisible(bool visible) { Q_UNUSED(visible); }
    virtual void scaleMenuSelected(float factor) { Q_UNUSED(factor); }
    virtual void rulerButtonClicked() {}
    virtual void toggleEditable() {}
    virtual void redrawTabBar() {}
    // The line spacing (points) at a range, and setting it: the text view's spacing steps.
    virtual float linespaceForRange(platform::Range range) const { Q_UNUSED(range); return 0; }
    virtual void setlineSpace(float spacing) { Q_UNUSED(spacing); }
    // A key-bound command the text view does not know ("shiftLeft:", "increaseLineSpace:",
    // "selectToolbarFindField:" …); answers whether the document ran it.
    virtual bool performTextCommand(const QString &name) { Q_UNUSED(name); return false; }

    // Edit events, deferred passes and the selection pass.
    virtual void postponeLazyUpdate() {}
    virtual void doRecoloring() {}
    virtual void doWrappedLineIndentRange(platform::Range range) { Q_UNUSED(range); }
    virtual void doSeparateJapaneseAndEnglish(platform::Range range) { Q_UNUSED(range); }
    virtual bool isDocumentEdited() const { return false; }
    virtual void setDocumentEdited(bool edited) { Q_UNUSED(edited); }
    virtual void textViewDidChangeSelection(Vx5TextView *view,
                                            const QList<platform::Range> &ranges)
    {
        Q_UNUSED(view);
        Q_UNUSED(ranges);
    }
    // Before a text view's selection changes; the new selection is not altered.
    virtual void textViewWillChangeSelection(Vx5TextView *view, const QVector<platform::Range> &from,
                                             const QVector<platform::Range> &to)
    {
        Q_UNUSED(view);
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
    virtual void setPrevTextView(Vx5TextView *view) { Q_UNUSED(view); }
    virtual platform::UndoManager *undoManager() const { return nullptr; }

    // Character colours and the Japanese/Latin spacing switch (an invalid colour: none).
    virtual QColor characterColorForRange(platform::Range range) const
    {
        Q_UNUSED(range);
        return {};
    }
    virtual QColor backColorForRange(platform::Range range) const
    {
        Q_UNUSED(range);
        return {};
    }
    virtual void changeCharColorFromToolbar(const QColor &color) { Q_UNUSED(color); }
    virtual void changeCharBackColor(const QColor &color) { Q_UNUSED(color); }
    virtual bool smartSeparateJpAndEngFlag() const { return false; }
    virtual void setSmartSeparateJpAndEng(bool on) { Q_UNUSED(on); }

    // Word completion and text tools.
    virtual bool isAutoCompletion() const { return false; }
    virtual void startCompletionTimer() {}
    virtual void stopCompletionTimer() {}
    virtual void setCompletionInsertionIndex(qsizetype index) { Q_UNUSED(index); }
    // Replaces the tabs of the range by spaces as one undoable change.
    virtual void doTabToSpaceForRange(platform::Range range) = 0;

    // Autosave backups.
    virtual int keyStrokesAfterBackup() const { return 0; }
    virtual void saveBackup() {}

    // What the text view's clicks, pastes and drops ask (Vx5TextView_Mouse, _Paste, _Drop).
    // The document's file, empty while untitled.
    virtual QString documentFilePath() const { return {}; }
    // A style sheet: "css" in any case as the file's extension.
    virtual bool isCSS() const { return false; }
    // HTML edited as source text or a style sheet: drops become tags there.
    bool isTagDocument() const { return revertDocumentType() == -4 || isCSS(); }
    virtual QColor textForeColor() const { return QColor(Qt::black); }
    // Selects the bracketed group when the character at index is a bracket (answers true).
    virtual bool balanceBracketAt(qsizetype index) { Q_UNUSED(index); return false; }
    // Opens a saved find result's file or URL and selects range there.
    virtual void openSavedResult(const QString &pathOrUrl, platform::Range range)
    {
        Q_UNUSED(pathOrUrl);
        Q_UNUSED(range);
    }
    // Follows the value of the link attribute clicked at index; false when it leads nowhere.
    virtual bool followClickedLink(const QVariant &link, qsizetype index)
    {
        Q_UNUSED(link);
        Q_UNUSED(index);
        return false;
    }
    // The tool tip of a link ("Link to File\n…", "Link to URL\n…", "Link to Bookmark\n…").
    virtual QString describeLink(const QVariant &link) const;
    virtual bool insertContentOfFile(const QString &path, qsizetype index)
    {
        Q_UNUSED(path);
        Q_UNUSED(index);
        return false;
    }
    // Rich text: " name " at location, the name carrying a link to target.
    virtual void insertDroppedLink(const QString &name, const QVariant &target,
                                   qsizetype location)
    {
        Q_UNUSED(name);
        Q_UNUSED(target);
        Q_UNUSED(location);
    }
    // Dropped bookmarks: whether data holds any, and inserting them as links at index
    // (answers whether the drop was taken, also when it is refused with a message).
    virtual bool hasBookmarkData(const QMimeData *data) const
    {
        Q_UNUSED(data);
        return false;
    }
    virtual bool insertDroppedBookmarks(const QMimeData *data, qsizetype index)
    {
        Q_UNUSED(data);
        Q_UNUSED(index);
        return false;
    }
    // Adds the record of the document's range that the mark list and the outline take.
    virtual void writeMarkRecord(QMimeData *data, platform::Range range) const
    {
        Q_UNUSED(data);
        Q_UNUSED(range);
    }
};
