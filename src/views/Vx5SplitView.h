// The editing view of a document in window view: a vertical stack of panes over the
// document's one text storage. It fans the document's messages out to the panes, keeps
// their selections and horizontal scroll positions in step and tracks the focused pane.
#pragma once

#include "platform/Range.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSplitter>

class EditingViewDocument;
class Vx5SingleTextView;
class Vx5TextView;

namespace platform {
class ContainerPlacement;
class TextStorage;
struct TextEdit;
} // namespace platform

class Vx5SplitView : public QSplitter
{
    Q_OBJECT
public:
    Vx5SplitView(platform::TextStorage *storage, EditingViewDocument *document,
                 QWidget *parent = nullptr);
    ~Vx5SplitView() override;

    EditingViewDocument *document() const { return m_document; }
    platform::TextStorage *textStorage() const;
    const QList<Vx5SingleTextView *> &textViewArray() const { return m_panes; }
    Vx5TextView *firstTextView() const;
    // The pane text view that is the window's focus widget, else the first text view.
    Vx5TextView *focusTextView() const;
    bool isMyTextView(const Vx5TextView *view) const;

    // The editing-view messages.
    void insertText(const QString &text);
    // Line queries, answered by the first text view's line tables.
    platform::Range lineRangeAtCharIndex(qsizetype index) const;
    platform::Range lineRangeAtLineIndex(quint32 line) const;
    void updateAllNumebrView();
    // Every pane's line tables rebuilt at once and its strip redrawn (the unit changed).
    void rebuildNumberStrips();
    void textStorageWillProcessEditing();
    void textStorageDidProcessEditing();
    void setLineInfoInvalidLocation(qsizetype index);
    void validateSpentTimeTimer(bool on);
    void clearSelectionChangeRequest();
    void displayShortMessage(const QString &message, const QColor &color = QColor());
    void setEditable(bool editable);
    void setRichText(bool rich);
    bool rulerVisible() const;
    void setRulerVisible(bool visible);
    void setRulerUnit(int unit);
    void setTypingFont(const QFont &font);
    void setInsertPointColor(const QColor &color);
    void setSelectionColor(const QColor &color);
    void setBackColor(const QColor &color);
    void setMarkColor(const QColor &color);
    void setShowsControlCharacters(bool on);
    void setInvisibles(int mask);
    bool numberVisible() const;
    void setNumberVisible(bool visible);
    int numberMode() const;
    void setNumberMode(int mode);
    void changeScale(float scale);
    void selectScaleMenuItemOfScale(float scale);
    void setLayoutOrientation(bool vertical);
    // Page view: the first pane alone shows its text through the placement (pages) with lines
    // of the given width, without number strip or split buttons; nullptr returns to the
    // window view's column.
    void setPagePlacement(const platform::ContainerPlacement *placement, qreal lineWidth);
    bool showsPages() const { return m_pagePlacement != nullptr; }
    void myFinalize();

    // Messages only the window view answers.
    void changeSplitViewFocus(Vx5TextView *textView);
    void changeDocumentWidth(float width, int mode);
    void setNumberMenuEnabled(bool enabled);
    void numberMenuSelected(int item);
    void sycHorizontalOriginWith(Vx5SingleTextView *pane);
    void redrawTabBar();

    // The pane stack.
    void splitPane(Vx5SingleTextView *pane);
    void collapsePane(Vx5SingleTextView *pane);
    void didSelectionChanged(Vx5SingleTextView *pane);
    // Double-clicking the divider above a pane collapses that pane.
    void dividerDoubleClicked(int handleIndex);

protected:
    QSplitterHandle *createHandle() override;

private:
    void changePageScale(float scale);
    void updateCollapseButtons();
    void updatePaneMinimumHeights();
    QWidget *focusWidgetOfWindow() const;

    QPointer<platform::TextStorage> m_storage;
    EditingViewDocument *m_document;
    QList<Vx5SingleTextView *> m_panes;
    bool m_syncingHorizontally = false;
    bool m_finalized = false;
    const platform::ContainerPlacement *m_pagePlacement = nullptr;
};
