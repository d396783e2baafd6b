// The base of every editing text view: a scroll area over one layout manager, with a list of
// selected ranges (not a single cursor), a blinking caret, input-method composition kept as
// marked text in the storage, the standard editing commands by name, and typing that undoes
// as one step until the user does something else.
//
// Edits made by the user go through shouldChangeTextInRange / didChangeText, which subclasses
// override to veto edits, record them elsewhere or react to them.
#pragma once

#include "platform/Range.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/SpellingMarks.h"
#include "platform/text/TextSubstitutions.h"
#include "platform/text/TextViewGeometry.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QColor>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class AttributedString;

class CompletionPopup;
class ContainerPlacement;
class LayoutManager;
class SpellChecker;
class TextContainer;
class TextStorage;
struct TextEdit;

class TextViewBase : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TextViewBase(QWidget *parent = nullptr);
    ~TextViewBase() override;

    // The view shows layoutManager's storage through layoutManager's container; none is owned.
    void setLayoutManager(LayoutManager *layoutManager);
    LayoutManager *layoutManager() const { return m_layoutManager; }
    TextStorage *textStorage() const;
    TextContainer *textContainer() const;
    QString string() const;

    const TextViewGeometry &geometry() const { return m_geometry; }
    qreal scaleFactor() const { return m_geometry.scaleFactor(); }
    void setScaleFactor(qreal factor);
    QSizeF textContainerInset() const { return m_geometry.textContainerInset(); }
    void setTextContainerInset(QSizeF inset);
    // Vertical layout: lines run down as columns from right to left; the layout manager draws
    // them turned, with upright glyphs where vertical text keeps them upright.
    bool isVerticalLayout() const { return m_geometry.isVertical(); }
    void setLayoutOrientation(bool vertical);
    // Where the container's parts are shown (pages); nullptr: one column. Not owned.
    const ContainerPlacement *containerPlacement() const { return m_geometry.placement(); }
    void setContainerPlacement(const ContainerPlacement *placement);
    // One step of the scroll bars' arrows and of a wheel notch, in text points; 0 (the
    // default) steps by a line of the default font.
    void setLineScrollStep(qreal step);
    qreal lineScrollStep() const { return m_lineScrollStep; }

    // Selection: one or more ranges, sorted and not overlapping; the first is "the" range.
    QVector<Range> selectedRanges() const { return m_selection; }
    Range selectedRange() const { return m_selection.isEmpty() ? Range{} : m_selection.first(); }
    virtual void setSelectedRanges(const QVector<Range> &ranges, bool stillSelecting = false);
    void setSelectedRange(Range range) { setSelectedRanges({range}); }

    // What new text gets: font, colours and paragraph style. Moving the selection takes them from
    // the character before it; an empty text keeps what was set.
    Attributes typingAttributes() const { return m_typingAttributes; }
    void setTypingAttributes(const Attributes &attributes);
    static bool isTypingAttribute(const QString &name);
    // The style of paragraphs that carry none, given to the layout manager.
    ParagraphStyle defaultParagraphStyle() const;
    void setDefaultParagraphStyle(const ParagraphStyle &style);

    bool isEditable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool on) { m_selectable = on; }

    // Undo: the document's manager (not owned). allowsUndo false records nothing.
    UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(UndoManager *manager);
    bool allowsUndo() const { return m_allowsUndo; }
    void setAllowsUndo(bool on) { m_allowsUndo = on; }
    // Ends the current run of typing, so the next keystroke starts a new undo step.
    void breakUndoCoalescing();
    // Called as each key, click or input-method event begins: what an earlier event recorded
    // becomes its own undo step even when events come faster than the event loop turns.
    void beginUserEvent();

    // User edits. insertText replaces every selected range (typing, coalesced for undo);
    // replaceCharacters is one undoable replacement of a range. Both answer whether they ran.
    virtual bool insertText(const QString &text);
    bool replaceCharacters(Range range, const QString &text);
    // One undoable replacement of several ranges (ascending, not overlapping) by their texts,
    // one edit batch; a caret ends after each inserted text. Answers whether it ran.
    bool replaceCharactersInRanges(const QVector<Range> &ranges, const QVector<QString> &texts);
    // Inserts text as a paste does: over every selected range, an undo step of its own.
    void pasteText(const QString &text);
    // Styled text: one undoable replacement that keeps the attributes of what it puts in and,
    // for undo, of what it takes away; the inserted text is selected. Answers whether it ran.
    bool replaceCharacters(Range range, const AttributedString &text);
    // Styled text as a paste does over the (first) selected range; the caret ends after it.
    void pasteAttributedText(const AttributedString &text);
    virtual bool shouldChangeTextInRange(Range range, const QString &replacement);
    virtual void didChangeText();

    // Commands by name ("moveLeft", "deleteBackward", "insertNewline", …), for key bindings.
    bool doCommandBySelector(const QString &name);
    bool hasCommand(const QString &name) const { return m_commands.contains(name); }
    QStringList commandNames() const { return m_commands.keys(); }
    // The command a key press runs when no key binding of the editor claims it.
    virtual QString commandForKeyEvent(const QKeyEvent *event) const;
    // Whether the view wants the key before the window's shortcuts and menu mnemonics do.
    virtual bool takesKeyBeforeShortcuts(const QKeyEvent *key) const;

    // Input method composition, held as marked text inside the storage.
    bool hasMarkedText() const { return m_markedRange.location != NotFound; }
    Range markedRange() const { return hasMarkedText() ? m_markedRange : Range{NotFound, 0}; }
    void setMarkedText(const QString &text, Range selectionInMarkedText);
    void unmarkText();

    // The caret and drawing.
    QColor insertionPointColor() const { return m_caretColor; }
    void setInsertionPointColor(const QColor &color);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Caret rectangle before a character, in container coordinates.
    QRectF insertionPointRect(qsizetype index) const;
    bool isCaretVisible() const { return m_caretOn; }

    // Scrolling and coordinates.
    QRectF visibleContainerRect() const { return m_geometry.visibleContainerRect(); }
    virtual void scrollRangeToVisible(Range range);
    void scrollContainerRectToVisible(const QRectF &rect);
    void scrollToContainerPoint(QPointF point);
    qsizetype characterIndexForViewportPoint(QPointF point) const;
    // Re-reads the text size and the viewport into the geometry and the scroll bars.
    void updateGeometryModel();
    // Room below the end of a text taller than the view, as a fraction of the visible height.
    void setMarginForDocumentEnd(qreal fraction);
    // The place a command showed stays where it is in the view while layout replaces estimated
    // heights before it; after the user scrolls, the line at the top stays instead.
    void keepPlaceShown(qsizetype index);
    void keepTopLineShown();

    // The kill buffer that yank inserts.
    QString killBuffer() const { return m_killBuffer; }
    // The text of every non-empty selected range, one line feed between pieces.
    QString selectedText() const;
    // Inserts the X11 primary selection at a viewport point, as a middle click does.
    void pastePrimarySelectionAt(QPointF viewportPoint);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Text checking and the substitutions made as the user types. The view keeps each switch;
    // the commands below flip them as the user asks and announce it (textCheckingToggled).
    enum class TextChecking {
        ContinuousSpelling,
        Grammar,
        SpellingCorrection,
        SmartInsertDelete,
        QuoteSubstitution,
        LinkDetection,
        DataDetection,
        TextReplacement,
        DashSubstitution,
    };
    Q_ENUM(TextChecking)
    bool isTextCheckingOn(TextChecking which) const;
    void setTextCheckingOn(TextChecking which, bool on);
    // Whether the switch can work here: spelling needs a dictionary; grammar checking and data
    // detection have no library on this platform.
    bool canCheck(TextChecking which) const;
    std::shared_ptr<SpellChecker> spellChecker();
    // The application's checker unless a test gives one.
    void setSpellChecker(std::shared_ptr<SpellChecker> checker);
    QVector<substitutions::TextReplacement> textReplacements() const { return m_replacements; }
    void setTextReplacements(const QVector<substitutions::TextReplacement> &table);
    // The words marked as misspelled so far (what was shown or edited has been checked).
    QVector<Range> misspelledRanges() const { return m_spelling.misspelled(); }
    // Checks what is visible now, as painting does.
    void checkVisibleSpelling();
    // The next misspelled word from a position on, wrapping round; empty at NotFound if none.
    Range nextMisspelledWord(qsizetype from);

    // Menu commands, by the names of their selectors.
    Q_INVOKABLE void showGuessPanel(QAction *sender);
    Q_INVOKABLE void checkSpelling(QAction *sender);
    Q_INVOKABLE void toggleContinuousSpellChecking(QAction *sender);
    Q_INVOKABLE void toggleGrammarChecking(QAction *sender);
    Q_INVOKABLE void toggleAutomaticSpellingCorrection(QAction *sender);
    Q_INVOKABLE void toggleSmartInsertDelete(QAction *sender);
    Q_INVOKABLE void toggleAutomaticQuoteSubstitution(QAction *sender);
    Q_INVOKABLE void toggleAutomaticLinkDetection(QAction *sender);
    Q_INVOKABLE void toggleAutomaticDataDetection(QAction *sender);
    Q_INVOKABLE void toggleAutomaticTextReplacement(QAction *sender);
    Q_INVOKABLE void toggleAutomaticDashSubstitution(QAction *sender);
    Q_INVOKABLE void startSpeaking(QAction *sender);
    Q_INVOKABLE void stopSpeaking(QAction *sender);
    // Enabled state, check mark and title of the text-checking items, by tag; other tags are
    // enabled. Subclasses answer their own tags first.
    Q_INVOKABLE virtual bool validateMenuItem(QAction *item) const;
    // What the spelling panel asks: the selected misspelled word becomes the correction (one
    // undo step); a word is ignored for the session or learned for good. Each goes on to the
    // next misspelled word.
    void changeSpelling(const QString &word, const QString &correction);
    void ignoreSpelling(const QString &word);
    void learnSpelling(const QString &word);

    // Word completion: the list of words for the partial word before the caret, shown under
    // the caret; moving in it proposes a word (not final), choosing or leaving it ends it
    // (final; Cancel puts the partial word back).
    enum class CompletionMovement { Other, Return, Tab, Left, Right, Up, Down, Cancel };
    Range rangeForUserCompletion() const;
    virtual QStringList completionsForPartialWordRange(Range range, int *indexOfSelectedItem);
    virtual void insertCompletion(const QString &word, Range range, CompletionMovement movement,
                                  bool isFinal);
    // The words of the view's own text that begin like the partial word.
    QStringList proposedCompletions(Range range) const;
    // The list while it is shown, else nullptr.
    QWidget *completionPopup() const;

    // The standard commands; all are also reachable by name.
public slots:
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    void moveForward() { moveRight(); }
    void moveBackward() { moveLeft(); }
    void moveWordLeft();
    void moveWordRight();
    void moveToBeginningOfLine();
    void moveToEndOfLine();
    void moveToBeginningOfParagraph();
    void moveToEndOfParagraph();
    void moveToBeginningOfDocument();
    void moveToEndOfDocument();
    void pageUp();
    void pageDown();
    void moveLeftAndModifySelection();
    void moveRightAndModifySelection();
    void moveUpAndModifySelection();
    void moveDownAndModifySelection();
    void moveWordLeftAndModifySelection();
    void moveWordRightAndModifySelection();
    void moveToBeginningOfLineAndModifySelection();
    void moveToEndOfLineAndModifySelection();
    void moveToBeginningOfParagraphAndModifySelection();
    void moveToEndOfParagraphAndModifySelection();
    void moveToBeginningOfDocumentAndModifySelection();
    void moveToEndOfDocumentAndModifySelection();
    void pageUpAndModifySelection();
    void pageDownAndModifySelection();
    void selectAll();
    void selectLine();
    void selectParagraph();
    void selectWord();
    void deleteBackward();
    void deleteForward();
    void deleteWordBackward();
    void deleteWordForward();
    void deleteToBeginningOfLine();
    void deleteToEndOfLine();
    void deleteToBeginningOfParagraph();
    void deleteToEndOfParagraph();
    void transpose();
    void yank();
    void insertNewline();
    void insertLineBreak();
    void insertParagraphSeparator();
    void insertTab();
    void insertBacktab();
    void scrollPageUp();
    void scrollPageDown();
    void scrollLineUp();
    void scrollLineDown();
    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();
    void centerSelectionInVisibleArea();
    void cut();
    void copy();
    void paste();
    void undo();
    void redo();
    void complete();

signals:
    void selectionChanged();
    void textChanged();
    // The user switched a text-checking feature with its command.
    void textCheckingToggled(platform::TextViewBase::TextChecking which, bool on);

protected:
    // Moves every selected range: `to` gives the new end of the moving side; extending keeps the
    // anchor. Ranges that meet are merged.
    using Mover = std::function<qsizetype(qsizetype position)>;
    void moveSelection(const Mover &to, bool extend);
    // Deletes every selected range; empty ranges first become what `extent` gives.
    void deleteSelection(const std::function<Range(qsizetype position)> &extent,
                         bool toKillBuffer = false);
    qsizetype positionOfWordLeft(qsizetype position) const;
    qsizetype positionOfWordRight(qsizetype position) const;
    Range lineRangeAt(qsizetype position) const;
    Range paragraphRangeAt(qsizetype position, bool withSeparator = true) const;
    qsizetype positionOnAdjacentLine(qsizetype position, int lines);
    void registerCommands();
    void addCommand(const QString &name, void (TextViewBase::*command)());

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Paints the text of a container rect; subclasses draw more before or after.
    virtual void drawText(QPainter *painter, const QRectF &containerRect);
    virtual void drawInsertionPoint(QPainter *painter, const QRectF &rect);
    // What drawing a caret at rect (container coordinates) covers: a subclass that draws more
    // than the bar widens it, so that a moving caret repaints only where it was and where it is.
    virtual QRectF insertionPointExtent(const QRectF &rect) const;
    // Paints placed slices of the container (pages) and what the placement draws around them.
    void paintPlacedSlices(QPainter *painter, const QRectF &boundsRect);
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    // In vertical layout the wheel runs across the columns: down moves on through the text.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    virtual void textStorageDidProcessEditing(const TextEdit &edit);
    // Underlines the misspelled words of the visible glyphs, checking what was not yet.
    void drawSpellingMarks(QPainter *painter, Range glyphs);

private:
    // The ranges of an Alt-drag: on each line the block crosses, the characters between its two
    // sides (an empty range at the end of a line too short to reach it).
    QVector<Range> rangesInBlock(QPointF corner, QPointF oppositeCorner) const;

    struct TypingRun;
    void applyReplacements(const QVector<Range> &ranges, const QVector<QString> &texts,
                           bool typing);
    void insertPastedText(const QString &text);
    void schedulePrimarySelectionUpdate();
    void updatePrimarySelection();
    void registerUndoForReplacement(Range newRange, const QString &oldText);
    void restartCaretBlink();
    void blinkCaret();
    void updateScrollBars();
    // Scrolls so that the kept place is where it was in the view; whether the view moved.
    bool holdShownPlace();
    // Lays out what is in view and holds the kept place until both stand still.
    void settleShownPlace();
    void layOutBeforeShownPlace();
    qreal lineTopAt(qsizetype index) const;
    bool shownPlaceIsLaidOut() const;
    qsizetype shownPlaceIndex() const;
    // The point goes to the top left of the viewport (its top right in vertical layout).
    void moveContainerPointToViewportStart(QPointF point);
    QRect viewportRectForContainerRect(const QRectF &rect) const;
    void invalidateSelectionDisplay();
    // A keystroke repaints the paragraphs it edited (down to the bottom when their height
    // changed) and the carets, not the whole view: the parts are gathered during the key's turn
    // and handed to update() once the edit is laid out.
    void repaintAll();
    void noteEditForRepaint(const TextEdit &edit);
    void layoutDidInvalidate();
    void noteCaretsForRepaint();
    void scheduleChangedPartsRepaint();
    void repaintChangedParts();
    QVector<QRectF> caretExtents() const;
    void takeTypingAttributesFromText();
    QVector<Range> normalized(QVector<Range> ranges) const;
    void toggleTextChecking(TextChecking which);
    bool spellingAvailable() const;
    SpellChecker *ensureSpellChecker();
    // The range grown over the word characters around its ends (at most a word each way).
    Range wordExtended(Range range) const;
    void followEditForSpelling(const TextEdit &edit);
    void restartSpelling();
    QString typedWithSubstitutions(const QString &typed) const;
    void substituteAfterTyping(const QString &typed);
    QString correctionFor(const QString &word);
    // Smart insert and delete, when switched on: otherwise the text or range unchanged.
    QString smartInsertion(const QString &pasted) const;
    Range smartDeletion(Range selected) const;
    bool replaceBeforeCaret(Range range, const QString &text);

    LayoutManager *m_layoutManager = nullptr;
    QPointer<UndoManager> m_undoManager;
    TextViewGeometry m_geometry;
    QVector<Range> m_selection{Range{}};
    QVector<qsizetype> m_anchors{0};
    Range m_markedRange{NotFound, 0};
    std::shared_ptr<TypingRun> m_typing;
    QHash<QString, std::function<void()>> m_commands;
    QString m_killBuffer;
    Attributes m_typingAttributes;
    QColor m_caretColor = Qt::black;
    QColor m_selectionColor = QColor(181, 213, 255);
    QColor m_backgroundColor = Qt::white;
    qreal m_lineScrollStep = 0;
    QTimer m_caretTimer;
    qreal m_goalX = -1;
    qsizetype m_dragAnchor = 0;
    std::optional<QPointF> m_blockCorner; // an Alt-drag's first corner, in container points
    // What stays in place: a character and how far below the visible top its line starts, or
    // (index NotFound) the line that is at the top when the view is next painted.
    struct ShownPlace
    {
        qsizetype index = NotFound;
        qreal offset = 0;
    } m_shownPlace;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_allowsUndo = true;
    bool m_caretOn = false;
    bool m_dragging = false;
    bool m_inCommand = false;
    bool m_ownEdit = false;
    bool m_primaryUpdatePending = false;
    bool m_typingKey = false; // inside a key press: typed text may be substituted
    bool m_holdingPlace = false;

    std::shared_ptr<SpellChecker> m_spellChecker;
    SpellingMarks m_spelling;
    qsizetype m_spellingHoldBack = NotFound; // the end of the word being typed
    QVector<substitutions::TextReplacement> m_replacements = substitutions::standardReplacements();
    quint32 m_textChecking = 0; // bit per TextChecking

    QPointer<CompletionPopup> m_completionPopup;

    struct PendingRepaint
    {
        enum class Edit { None, Noticed, Followed };
        bool scheduled = false;
        bool all = false;
        bool carets = false;
        Edit edit = Edit::None;
        qreal oldTop = 0; // the edited paragraphs before the edit, in container coordinates
        qreal oldBottom = 0;
        Range edited; // in the new text
    };
    PendingRepaint m_repaint;
    QVector<QRectF> m_shownCarets; // extents of the carets on screen, container coordinates
    bool m_shownHighlight = true;  // more than the known carets may mark the selection on screen
};

} // namespace platform
