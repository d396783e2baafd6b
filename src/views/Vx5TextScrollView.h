// The controls a pane's scroll area carries beside its scroll bars: ruler, split and collapse
// buttons at the top of the vertical scroll bar and, for the bottom pane only, the zoom pop-up,
// the edit toggle and a short-message field at the left of the horizontal scroll bar.
// The scroll area itself is the text view.
#pragma once

#include "views/ScalePopUpButton.h"

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QToolButton>
class Vx5SingleTextView;
class Vx5SplitView;
class Vx5TextView;

class Vx5TextScrollView : public QObject
{
    Q_OBJECT
public:
    Vx5TextScrollView(Vx5TextView *textView, Vx5SplitView *splitView, Vx5SingleTextView *pane);
    ~Vx5TextScrollView() override;

    Vx5TextView *textView() const { return m_textView; }
    QToolButton *rulerButton() const { return m_rulerButton; }
    QToolButton *splitButton() const { return m_splitButton; }
    QToolButton *colapseButton() const { return m_colapseButton; }
    // Only while the scroll area has a horizontal scroll bar; null otherwise.
    ScalePopUpButton *scaleMenu() const { return m_scaleMenu; }
    QToolButton *editingButton() const { return m_editingButton; }
    QLabel *shortMessageField() const { return m_shortMessageField; }

    bool hasHorizontalScroller() const { return m_hasHorizontalScroller; }
    void setHasHorizontalScroller(bool on);
    bool hidesRulerButton() const { return m_hideRulerButton; }
    void setHideRulerButton(bool hide);
    // Places the buttons for the layout orientation: vertical text has no split or collapse,
    // and neither have pages.
    void tile();
    void setShowsPages(bool pages);

    // Shows a message in the bottom pane's field; panes without it show nothing.
    void displayShortMessage(const QString &message, const QColor &color = QColor());
    void setEditableImage(bool editable);
    void setRulersVisible(bool visible);
    // Height of the ruler over the text: 16 for plain text, 55 for rich text.
    qreal rulerHeight() const;

    void setScrollSpeedToSlow(bool slow);
    // One line of scrolling: 0.7, 1.6 or 3.2 font sizes plus the line spacing for units 0 to
    // 2, one font size for any other unit; half of it when slow.
    static qreal lineScrollStep(qreal fontSize, int unit, qreal lineSpace, bool slow);

private:
    void buildButtons();
    void buildBottomControls();
    void removeBottomControls();

    Vx5TextView *m_textView;
    QPointer<Vx5SplitView> m_splitView;
    Vx5SingleTextView *m_pane;
    QWidget *m_buttonsBox = nullptr;
    QToolButton *m_rulerButton = nullptr;
    QToolButton *m_splitButton = nullptr;
    QToolButton *m_colapseButton = nullptr;
    QPointer<QWidget> m_bottomControls;
    QPointer<ScalePopUpButton> m_scaleMenu;
    QPointer<QToolButton> m_editingButton;
    QPointer<QLabel> m_shortMessageField;
    bool m_hasHorizontalScroller = false;
    bool m_hideRulerButton = false;
    bool m_showsPages = false;
};
