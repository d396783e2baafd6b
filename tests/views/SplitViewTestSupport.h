// A document stand-in and a shown window with a split view, for the editing-view tests.
#pragma once

#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "support/PlainEditingDocument.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// Records what the views ask of it and shows their requests in the split view.
class FakeDocument : public PlainEditingDocument
{
public:
    // The overrides below answer from these fields, so a test sets a field to change what the
    // views are told and reads a counter to see what they asked for.
    float scale = 1.0f;
    int widthMode = 1;
    float width = 600.0f;
    bool vertical = false;
    bool indent = true;
    bool tabsAsSpaces = false;
    bool nonContiguous = false;
    bool numberVisible = true;
    int documentType = -7;
    int lineNumberMode = 0;
    int recolorings = 0;
    int keyStrokes = 0;
    int backups = 0;
    bool edited = false;
    // Ranges in the order of the calls, kept so that a test can check both how many passes were
    // asked for and where.
    QList<platform::Range> wrappedIndentPasses;
    platform::UndoManager undo;
    // Not owned. SplitViewWindow sets it after creating the view and clears it before deleting the
    // view; scaleMenuSelected() and the other calls that use it without a check need it to be set.
    Vx5SplitView *splitView = nullptr;

    float scaleFactor() const override { return scale; }
    int docWidthSyncFlag() const override { return widthMode; }
    float docWidth() const override { return width; }
    void setDocWidth(float value) override { width = value; }
    bool verticalLayoutFlag() const override { return vertical; }
    bool autoIndent() const override { return indent; }
    bool spacesForTab() const override { return tabsAsSpaces; }
    bool allowsNonContiguousLayout() const override { return nonContiguous; }
    int revertDocumentType() const override { return documentType; }
    platform::UndoManager *undoManager() const override
    {
        // The method is const but callers need a manager they can change. The cast is valid as
        // long as the document object itself was not created const.
        return const_cast<platform::UndoManager *>(&undo);
    }
    void doRecoloring() override { ++recolorings; }
    int keyStrokesAfterBackup() const override { return keyStrokes; }
    void saveBackup() override { ++backups; }
    bool isDocumentEdited() const override { return edited; }
    void setDocumentEdited(bool value) override { edited = value; }
    void doWrappedLineIndentRange(platform::Range range) override
    {
        wrappedIndentPasses.append(range);
        // The document counts as edited after the call, although no text changes here.
        edited = true;
    }
    void setLineNumberMode(int mode) override
    {
        lineNumberMode = mode;
        splitView->setNumberMode(mode);
    }
    void setNumberVisible(bool visible) override
    {
        numberVisible = visible;
        // Visibility may be set while no view is attached; the value is then only stored.
        if (splitView)
            splitView->setNumberVisible(visible);
    }
    void scaleMenuSelected(float factor) override
    {
        // Stored first, so that scaleFactor() already gives the new value if the view asks for it
        // during changeScale().
        scale = factor;
        splitView->changeScale(factor);
    }
    void doTabToSpaceForRange(platform::Range range) override
    {
        splitView->firstTextView()->convertTabsToSpaces(range);
    }
};

// A shown, active window holding a split view over a storage with the given text.
class SplitViewWindow
{
public:
    // Pass a document when its fields must differ from the defaults from the beginning, because
    // the constructor already shows the view and settles it.
    explicit SplitViewWindow(const QString &text = QString(), FakeDocument *document = nullptr);
    ~SplitViewWindow();

    Vx5SplitView *splitView() const { return m_splitView; }
    // Panes count from 0, and a number past the last pane gives nullptr.
    Vx5TextView *textView(int pane = 0) const;
    Vx5TextStorage &storage() { return m_storage; }
    FakeDocument &document() { return *m_document; }
    QWidget &window() { return m_window; }
    // Lets layout and timers run, then gives every pane one idle tick.
    void settle();

private:
    // Stays empty when the caller passed a document; m_document points to the one in use in both
    // cases.
    std::unique_ptr<FakeDocument> m_ownDocument;
    FakeDocument *m_document;
    // Declared before m_window, so it is destroyed after the window.
    Vx5TextStorage m_storage;
    QWidget m_window;
    Vx5SplitView *m_splitView = nullptr;
};
