// The editing text view of one pane of the window view. Besides the base's editing it runs
// an idle tick that does what must wait until layout has settled (queued selections, the
// document's deferred passes, autosave backups, the timeout of a held first key stroke), and
// it looks every key stroke up in the current key-binding set before ordinary key handling.
#pragma once

#include "platform/text/TextViewBase.h"
#include "views/KeyStrokeInterpreter.h"
#include "views/Vx5LineTables.h"
#include "views/Vx5NumberView.h"
#include "views/Vx5RulerView.h"

#include <QAction>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>

class EditingViewDocument;
class QAction;
class QMenu;
class QMimeData;
class Vx5MultiPasteAlertController;
class Vx5SplitView;
class Vx5TextScrollView;
class Vx5FindIndicator;

class Vx5TextView : public platform::TextViewBase
{
    Q_OBJECT
public:
    // The largest float as x: no scroll position given.
    static constexpr qreal noScrollPosition = std::numeric_limits<float>::max();
    static constexpr int spendTimeInterval = 100; // ms, from set-up
    static constexpr int restartedInterval = 200; // ms, after the window becomes main again
    static constexpr quint64 autosaveQuietTicks = 180;

    explicit Vx5TextView(QWidget *parent = nullptr);
    ~Vx5TextView() override;

    // Called once by the pane after the view is built.
    void setupWithTextStorage(platform::TextStorage *storage,
                              platform::LayoutManager *layoutManager,
                              Vx5TextScrollView *textScrollView, Vx5SplitView *splitView);
    // Stops timers and observers; afterwards the view only paints like the base.
    void myFinalize();
    bool myFinalized() const { return m_finalized; }

    Vx5SplitView *splitView() const;
    Vx5TextScrollView *textScrollView() const;
    EditingViewDocument *document() const;

    // Idle tick and its timer.
    void spendTime();
    // Starts a 0.2 s repeating tick when none runs (on), or stops it (off).
    void validateSpentTimeTimer(bool on);
    bool isSpendTimeTimerRunning() const { return m_spendTimeTimer.isActive(); }
    int spendTimeTimerInterval() const { return m_spendTimeTimer.interval(); }

    // Layout state the tick waits for.
    bool validLayout() const { return m_validLayout; }
    bool isInProcessEditing() const { return m_inProcessEditing; }
    void setInProcessEditing(bool on);
    bool isLayoutSettled() const { return m_validLayout && !m_inProcessEditing; }

    // Requests the document queues for the tick.
    void setSelectionChangeRequest(const QVector<platform::Range> &ranges, QPointF scrollPosition,
                                   bool findIndicator);
    void clearSelectionChangeRequest();
    bool hasSelectionChangeRequest() const { return m_selectionChangeRequest; }
    void requestToSeparateJapaneseAndEnglish(platform::Range range);
    bool separateJapaneseAndEnglishRequest() const { return m_separateRequest; }
    platform::Range rangeForSeparateJapaneseAndEnglishRequest() const { return m_separateRange; }
    void setWrappedLineIndentRequest(platform::Range range);
    void claerWrappedLineIndentRequest() { m_wrappedLineIndentRequest = 0; }
    void setClearDocumentEditedRequest(bool on) { m_clearDocumentEditedRequest = on; }
    void setUpdateNumberView(bool on);
    // Rebuilds the line tables of the layout in use now, when that layout allows (else on the
    // next idle tick), and redraws the number strip.
    void rebuildLineTablesNow();
    bool updateNumberView() const;
    void setLineInfoInvalidLocation(qsizetype index);
    qsizetype lineInfoInvalidLocation() const;
    // The visual-line and paragraph tables of this view (none before set-up).
    Vx5LineTables *lineTables() const { return m_lineTables.get(); }
    void setRulerVisibleLater() { m_rulerVisibleRequest = true; }

    // Selections, clamped into the text.
    void setSelectedRangesSafely(const QVector<platform::Range> &ranges);
    void setMultiSelectionChange(const QVector<platform::Range> &ranges, QPointF scrollPosition);
    void setSelectionChange(platform::Range range, QPointF scrollPosition);
    void setSelectedRangeClamped(platform::Range range);
    // Tells the document before the selection changes.
    void setSelectedRanges(const QVector<platform::Range> &ranges,
                           bool stillSelecting = false) override;
    using platform::TextViewBase::setSelectedRange;

    // The ruler's caret marker follows the caret: moved once the caret's line is laid out, and
    // again when the layout changes while the caret stays, never by a timer that runs on.
    using RulerLineMover = std::function<void(qreal from, qreal to)>;
    void setRulerLineMover(RulerLineMover mover) { m_rulerLineMover = std::move(mover); }
    void updateCaretMarkerForRanges(const QVector<platform::Range> &ranges);
    bool isRulerCaretTimerActive() const { return m_rulerCaretTimer.isActive(); }
    qreal caretMarkerLocation() const { return m_oldCaretMarkerLocation; }

    // Ruler and number strip switches kept for the panes.
    // Also while the ruler waits for the idle tick to appear.
    bool rulerVisible() const { return m_rulerVisible || m_rulerVisibleRequest; }
    void setRulerVisible(bool visible);
    // The unit the ruler measures in: 0 points, 1 centimetres, 2 inches, 3 characters.
    int rulerUnit() const { return m_rulerUnit; }
    // Units other than 0 to 3 are ignored.
    void setRulerUnit(int unit);
    bool numberVisible() const { return m_numberVisible; }
    void setNumberVisible(bool visible);
    // The pane's number strip, which follows this view's frame (not owned).
    Vx5NumberView *numberView() const { return m_numberView; }
    void setNumberView(Vx5NumberView *view) { m_numberView = view; }
    bool isRichText() const { return m_richText; }
    void setRichText(bool rich)
    {
        m_richText = rich;
        setUsesRuler(rich);
    }

    // The ruler over the text (at its left in vertical layout), made when first used
    // (Vx5TextView_Ruler.cpp). Showing it while the text is not empty waits for the idle tick.
    Vx5RulerView *myRulerView() const { return m_rulerView; }
    void setRulerVisibleLater(bool flag);
    // Whether the ruler offers paragraph editing: rich text gets markers and the style strip.
    void setUsesRuler(bool flag);
    void setUsesVerticalRuler(bool flag);
    bool usesRuler() const { return m_usesRuler; }
    void updateRuler();

    // Scrolling and geometry (Vx5TextView_Geometry.cpp). A line just outside the view is
    // brought in with a small scroll that keeps one line of room below it; anything farther
    // is left to the base's scrolling, which scrollRangeToVisibleOriginal always uses.
    void scrollRangeToVisible(platform::Range range) override;
    void scrollRangeToVisibleOriginal(platform::Range range);
    // Text points per screen point, as the number strip follows the view.
    qreal actualScaleFactor() const;
    // Re-reads "Vx5_MarginForDocumentEnd".
    void readMarginForDocumentEnd();

    // Key-binding state, for the pane and tests.
    const views::KeyStrokeInterpreter &keyStrokeInterpreter() const { return m_keys; }
    bool insertsNextKeyLiterally() const { return m_inputControlKey; }
    qsizetype completionPartialWordLength() const;
    // Candidates come from the document; a proposal or choice is inserted only where the
    // completion settings allow it (Vx5TextView_Completion.cpp).
    QStringList completionsForPartialWordRange(platform::Range range,
                                               int *indexOfSelectedItem) override;
    void insertCompletion(const QString &word, platform::Range range, CompletionMovement movement,
                          bool isFinal) override;

    // Re-reads the text-checking switches and replacements from the user defaults.
    void didPrefChanged();

    // Replaces every tab of the range by the spaces that fill its laid-out width, as one
    // undoable change, and selects the converted text. What a document's tab-to-space
    // conversion can use.
    void convertTabsToSpaces(platform::Range range);

    // A highlight over the range that fades within a second (after a find).
    void showFindIndicatorForRange(platform::Range range);
    Vx5FindIndicator *findIndicator() const;

    // The colour commands on the shared colour panel.
    Q_INVOKABLE void orderFrontForeColorPanel(QAction *sender);
    Q_INVOKABLE void orderFrontBackColorPanel(QAction *sender);
    void changeForeColor(const QColor &color);
    void changeBackColor(const QColor &color);
    // The panel's plain colour change; ignored while a well or the background colour holds it.
    void changeColor(const QColor &color);
    Q_INVOKABLE void toggleLanguageSeparation(QAction *sender);

public slots:
    // Commands this view adds to or changes in the base's set.
    void insertNewline();
    void insertTab();
    void insertPageBreak();
    void insertControlCode();
    void insertNewlineIgnoringFieldEditor();
    void cancelOperation();
    void undoIfEditable();
    void redoIfEditable();

public:
    // Menu commands this view answers by name, and their validation
    // (Vx5TextView_MenuValidation.cpp).
    using platform::TextViewBase::redo;
    using platform::TextViewBase::undo;
    Q_INVOKABLE void undo(QAction *) { undoIfEditable(); }
    Q_INVOKABLE void redo(QAction *) { redoIfEditable(); }
    // One step (a tenth, at least a point) less or more line spacing at the selection.
    Q_INVOKABLE void decreaseLineSpace(QAction *sender);
    Q_INVOKABLE void increaseLineSpace(QAction *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item) const override;

    // Character styles of rich text (Vx5TextView_Styles.cpp): over every selected range as
    // one undo step, or on the typing attributes when nothing is selected.
    Q_INVOKABLE void underline(QAction *sender);
    Q_INVOKABLE void superscript(QAction *sender);
    Q_INVOKABLE void subscript(QAction *sender);
    // Back to the baseline: no super- or subscript, no offset.
    Q_INVOKABLE void unscript(QAction *sender);
    Q_INVOKABLE void raiseBaseline(QAction *sender);
    Q_INVOKABLE void lowerBaseline(QAction *sender);
    Q_INVOKABLE void tightenKerning(QAction *sender);
    Q_INVOKABLE void loosenKerning(QAction *sender);
    Q_INVOKABLE void useStandardKerning(QAction *sender);

public:
    // Pointer, caret and tool tips (Vx5TextView_Mouse.cpp, Vx5TextView_Caret.cpp).
    // The character a viewport point lies on as clicks count it: the one after when the point
    // is past its middle, the text end below a final line feed.
    qsizetype characterIndexOfPoint(QPointF viewportPoint);
    // The context menu: the standard editing items with Vx5ShowDefaultContextMenu, else empty.
    QMenu *defaultMenu();
    // Puts a character-code tool tip on every selected character on screen.
    Q_INVOKABLE void showCodeWithToolTip(QAction *sender);
    // The tool tip at a viewport point: a link's description or a character's codes.
    QString toolTipAtPoint(QPointF viewportPoint);
    // The character-code text of the characters at index (a whole cluster).
    QString codeToolTipForCharacterAt(qsizetype index);
    platform::Range codeToolTipSpan() const { return m_codeToolTipSpan; }

    // Copy, cut and the paste commands (Vx5TextView_Paste.cpp).
    Q_INVOKABLE void copy(QAction *sender);
    Q_INVOKABLE void cut(QAction *sender);
    Q_INVOKABLE void paste(QAction *sender);
    Q_INVOKABLE void pasteAsPlainText(QAction *sender);
    Q_INVOKABLE void pasteStyleOnly(QAction *sender);
    // The style Paste Style Only applies from the clipboard's data.
    platform::Attributes pastedStyle(const QMimeData *data) const;
    void copySelection();
    void cutSelection();
    void pasteFromClipboard();
    void askMultiplePaste(bool forcePlainText);
    void singlePaste(bool forcePlainText);
    // Pastes the pieces of a multiple selection one per line from the selection on.
    void doBoxPaste(const QMimeData *data, bool forcePlain);
    // The ranges a box paste of `count` pieces goes into (adds line feeds at the text end).
    QVector<platform::Range> addSelecedRangeForMultiplePaste(qsizetype count);
    // The mime data a copy of the selection puts on the clipboard or a drag.
    QMimeData *mimeDataForSelection() const;

signals:
    // The line tables were rebuilt: the number strips redraw.
    void lineTablesRebuilt();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawInsertionPoint(QPainter *painter, const QRectF &rect) override;
    QRectF insertionPointExtent(const QRectF &rect) const override;
    void drawText(QPainter *painter, const QRectF &containerRect) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool takesKeyBeforeShortcuts(const QKeyEvent *key) const override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    using StyleChange = std::function<void(platform::Attributes &)>;
    void changeCharacterStyle(const StyleChange &change);
    void registerOwnCommands();
    void setUpTextChecking();
    void readTextCheckingDefaults();
    void storeTextCheckingSwitch(platform::TextViewBase::TextChecking which, bool on);
    void performBoundCommand(const QString &command, QKeyEvent *event);
    void handToPlatform(QKeyEvent *event);
    void releaseHeldStroke();
    void runCompletionTrigger(char16_t character);
    void applyQueuedSelection();
    void runDeferredPasses();
    void considerAutosave();
    // Autosave is on and more edits than its interval wait for a copy.
    bool isBackupDue() const;
    // Stops the idle tick, writing the copy it would have written.
    void stopTick();
    void updateTickActivity();
    void noteLayoutCompleted(qsizetype upTo, bool atEnd);
    void noteLayoutInvalidated();
    Vx5LineTables::Hooks lineTableHooks();
    void setRulerCaret();
    void moveCaretMarkerTo(qreal location);
    void trySafeSelection();
    QVector<platform::Range> clampedRanges(QVector<platform::Range> ranges) const;

    QPointer<Vx5SplitView> m_splitView;
    QPointer<Vx5TextScrollView> m_textScrollView;
    QTimer m_spendTimeTimer;
    bool m_spendTimeWanted = false;
    bool m_finalized = false;
    bool m_validLayout = false;
    bool m_inProcessEditing = false;
    bool m_numberVisible = true;
    bool m_rulerVisible = false;
    int m_rulerUnit = 0;
    bool m_richText = false;
    bool m_rulerVisibleRequest = false;
    std::unique_ptr<Vx5LineTables> m_lineTables;

    bool m_selectionChangeRequest = false;
    bool m_findIndicatorRequest = false;
    QVector<platform::Range> m_newSelectedRanges;
    QPointF m_newScrollPosition{noScrollPosition, 0};
    int m_wrappedLineIndentRequest = 0;
    platform::Range m_wrappedLineIndentRange;
    bool m_separateRequest = false;
    platform::Range m_separateRange;
    bool m_clearDocumentEditedRequest = false;

    views::KeyStrokeInterpreter m_keys;
    std::unique_ptr<QKeyEvent> m_eventSuspended;
    bool m_inputControlKey = false;
    bool m_atokUndoFixing = false;
    Qt::KeyboardModifiers m_currentKeyModifiers;

    QTimer m_rulerCaretTimer;
    qsizetype m_newCaretCharIndex = -1;
    qreal m_oldCaretMarkerLocation = -1.0;
    RulerLineMover m_rulerLineMover;

    QTimer m_safeSelectionTimer;
    QVector<platform::Range> m_safeSelectionRanges;

    QPointer<Vx5FindIndicator> m_findIndicator;

    // Mouse (Vx5TextView_Mouse.cpp).
    bool commandClick(QMouseEvent *event);
    void openClickedAddress(const QString &address);
    void openCssUrl(const QString &url);
    QVariant linkAt(qsizetype index) const;
    void updatePointer(QPointF viewportPoint);
    void setPointerShape(Qt::CursorShape shape);
    bool m_paperDragging = false;
    QPointF m_paperLastGlobal;
    qsizetype m_linkPressIndex = -1;
    platform::Range m_codeToolTipSpan{platform::NotFound, 0};

    // Drops (Vx5TextView_Drop.cpp).
public:
    QRectF dropInserterRect() const { return m_dropInserterRect; }
    bool drawsDropInserter() const { return m_drawDropInserter; }
    // The drop dispatcher: turns dropped files, URLs, text and selections into edits.
    bool velloxDragOperation(const QMimeData *data, QPointF viewportPoint,
                             Qt::KeyboardModifiers modifiers, bool fromThisView,
                             Qt::DropActions sourceActions);
    // The drop operation for data dragged over a viewport point (the marker follows).
    Qt::DropAction dragOperationAt(const QMimeData *data, QPointF viewportPoint,
                                   Qt::KeyboardModifiers modifiers, bool fromThisView);
    // Starts dragging the selection (from a press inside it).
    void dragSelection();
    // Adds the record of the selection that the mark list and the bookmark outline take.
    void addCurrentMarkObjectToPboard(QMimeData *data) const;

private:
    QRectF dropMarkerRect(qsizetype glyph, qreal fraction, QPointF containerPoint);
    bool dropFiles(const QStringList &paths, qsizetype tail, Qt::KeyboardModifiers modifiers,
                   bool *handled);
    bool dropMultipleSelection(const QMimeData *data, qsizetype dropIndex, bool fromThisView,
                               Qt::DropActions sourceActions);
    void insertTextAt(qsizetype location, const QString &text);
    void insertTextAt(qsizetype location, const platform::AttributedString &text);
    bool m_drawDropInserter = false;
    QRectF m_dropInserterRect;
    QPoint m_selectionPressPoint{-1, -1};

    // Ruler and scrolling (Vx5TextView_Ruler.cpp).
    void applyRulerVisible(bool visible);
    void placeRuler();
    Vx5RulerView *ensureRulerView();
    bool scrollLineIntoViewByMargin(platform::Range range);
    void scrollVerticallyTo(qreal y);
    QPointer<Vx5RulerView> m_rulerView;
    bool m_usesRuler = false;
    QPointer<Vx5NumberView> m_numberView;
};
