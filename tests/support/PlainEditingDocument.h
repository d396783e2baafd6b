// A stand-in document for editing views shown without the editor's document: an untitled,
// editable plain text with the usual colours that carries out no command. Tests and benchmarks
// derive from it and answer what they look at.
#pragma once

#include "views/EditingViewDocument.h"
#include "views/LinkDescription.h"

// Answers every question an editing view asks of its document with a fixed value, and ignores what
// the view tells it to change. No state is kept: a setter leaves its getter as it was, so a test
// that needs a changed value overrides the getter. Commands, drops and clicks answer false,
// meaning that nothing was done. Two answers are worked out instead of fixed: whether it is a tag
// document, and the description of a link.
class PlainEditingDocument : public EditingViewDocument
{
public:
    float scaleFactor() const override { return 1.0f; }
    int docWidthSyncFlag() const override { return 1; }
    float docWidth() const override { return 600.0f; }
    // The width stays 600 whatever the view asks for.
    void setDocWidth(float) override {}
    bool verticalLayoutFlag() const override { return false; }
    bool isRichText() const override { return false; }
    bool isEditable() const override { return true; }
    bool rulerVisible() const override { return false; }
    int rulerUnit() const override { return 0; }
    void setRulerUnit(int) override {}
    // The width is given together with visible line numbers; a derived class that hides the
    // numbers overrides lineNumberVisible() and not only this.
    int lineNumberWidth() const override { return 40; }
    bool lineNumberVisible() const override { return true; }
    bool allowsNonContiguousLayout() const override { return false; }
    float hyphenationFactor() const override { return 0.0f; }
    bool showsControlCharacters() const override { return false; }
    int showsInvisibles() const override { return 0; }
    QColor markColor() const override { return QColor(Qt::gray); }
    QColor backColor() const override { return QColor(Qt::white); }
    QColor numberColor() const override { return QColor(Qt::gray); }
    float lineSpace() const override { return 0.0f; }
    QColor insertPointColor() const override { return QColor(Qt::black); }
    // A light blue: red 181, green 213, blue 255.
    QColor selectionColor() const override { return QColor(0xB5, 0xD5, 0xFF); }
    QFont plainTextFont() const override { return QFont(QStringLiteral("Noto Sans Mono CJK JP")); }
    // A style with its default values, made anew for each call.
    platform::ParagraphStyle defaultParagraphStyle() override { return {}; }

    bool autoIndent() const override { return true; }
    bool spacesForTab() const override { return false; }
    // isTagDocument() reads this value, so overriding it can change that answer too.
    int revertDocumentType() const override { return -7; }
    bool isXHTML() const override { return false; }

    // None of these leaves a trace: lineNumberVisible() stays true and isEditable() stays true
    // after toggleEditable().
    void setLineNumberMode(int) override {}
    void setNumberVisible(bool) override {}
    void scaleMenuSelected(float) override {}
    void rulerButtonClicked() override {}
    void toggleEditable() override {}
    void redrawTabBar() override {}
    float linespaceForRange(platform::Range) const override { return 0; }
    void setlineSpace(float) override {}
    // False whatever the command's name, so a derived class overrides this to see or carry out
    // commands.
    bool performTextCommand(const QString &) override { return false; }

    void postponeLazyUpdate() override {}
    void doRecoloring() override {}
    void doWrappedLineIndentRange(platform::Range) override {}
    void doSeparateJapaneseAndEnglish(platform::Range) override {}
    // Stays false even after setDocumentEdited(true), which is dropped below.
    bool isDocumentEdited() const override { return false; }
    void setDocumentEdited(bool) override {}
    // The old and new selections are both dropped; a test that checks selection changes overrides
    // this.
    void textViewWillChangeSelection(Vx5TextView *, const QVector<platform::Range> &,
                                     const QVector<platform::Range> &) override
    {
    }
    void setPrevTextView(Vx5TextView *) override {}
    // There is no undo manager here, so code that uses this document must cope with null, or the
    // derived class must supply one.
    platform::UndoManager *undoManager() const override { return nullptr; }

    // An invalid QColor, which says that the range has no colour of its own. It is not the same as
    // black, which textForeColor() gives.
    QColor characterColorForRange(platform::Range) const override { return {}; }
    QColor backColorForRange(platform::Range) const override { return {}; }
    void changeCharColorFromToolbar(const QColor &) override {}
    void changeCharBackColor(const QColor &) override {}
    bool smartSeparateJpAndEngFlag() const override { return false; }
    void setSmartSeparateJpAndEng(bool) override {}

    bool isAutoCompletion() const override { return false; }
    void startCompletionTimer() override {}
    void stopCompletionTimer() override {}
    void setCompletionInsertionIndex(qsizetype) override {}
    // The list is empty whatever words are passed in, so no completion is offered.
    QStringList completionsForPartialWordRange(platform::Range, const QStringList &) override
    {
        return {};
    }
    void doTabToSpaceForRange(platform::Range) override {}

    // Stays at zero, as no key strokes are counted and saveBackup() writes nothing.
    int keyStrokesAfterBackup() const override { return 0; }
    void saveBackup() override {}

    // Empty, as for a document never saved.
    QString documentFilePath() const override { return {}; }
    bool isCSS() const override { return false; }
    // With the values here, -7 is not -4 and isCSS() is false, so the answer is false. A derived
    // class turns it true by overriding either of the two.
    bool isTagDocument() const override { return revertDocumentType() == -4 || isCSS(); }
    QColor textForeColor() const override { return QColor(Qt::black); }
    // False for every index, so no bracket counts as balanced.
    bool balanceBracketAt(qsizetype) override { return false; }
    void openSavedResult(const QString &, platform::Range) override {}
    // False tells the view that no plugin took the click.
    bool pluginTookClickAtIndex(qsizetype) override { return false; }
    bool pluginTookStyleSheetAddress(const QString &) override { return false; }
    bool followClickedLink(const QVariant &, qsizetype) override { return false; }
    // Uses the shared description function, so link texts can be tested without a real document.
    QString describeLink(const QVariant &link) const override
    {
        return views::linkDescription(link);
    }
    // This and the insertions below put nothing into the text. Those with a result say so with
    // false; the others return silently.
    bool insertContentOfFile(const QString &, qsizetype) override { return false; }
    void insertDroppedLink(const QString &, const QVariant &, qsizetype) override {}
    bool hasBookmarkData(const QMimeData *) const override { return false; }
    bool insertDroppedBookmarks(const QMimeData *, qsizetype) override { return false; }
    void insertHTMLTagOfURL(const QUrl &, qsizetype, const QString &) override {}
    bool insertImage(const QImage &, platform::Range, const QString &) override { return false; }
    bool insertDroppedImageFile(const QString &, qsizetype) override { return false; }
    // Adds nothing to the mime data, which fits hasBookmarkData() answering false for any data.
    void writeMarkRecord(QMimeData *, platform::Range) const override {}
};
