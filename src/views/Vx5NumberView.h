// The numbers of a pane's number strip: the visual line or paragraph number beside each line of
// the text view, drawn from the view's line tables for the lines in sight only. A click
// selects whole lines (a drag extends by lines), a double click collapses the strip, and a
// click on the collapsed strip opens it again.
#pragma once

#include "platform/Range.h"

#include <QPointer>
#include <QRectF>
#include <QToolButton>
#include <QWidget>

#include <optional>

class Vx5TextView;
class EditingViewDocument;
namespace views {
struct NumberLabel;
}

class Vx5NumberView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5NumberView(QWidget *parent = nullptr);
    ~Vx5NumberView() override;

    // Follows the text view's frame and redraws with it; sets the number pop-up's states.
    void initConnectionWithTextView(Vx5TextView *textView, QToolButton *numberMenu);
    Vx5TextView *textView() const { return m_textView; }
    QToolButton *numberMenu() const { return m_numberMenu; }

    // 0 visual lines, 1 paragraphs.
    int numberMode() const { return m_numberMode; }
    void setNumberMode(int mode);
    bool requestToSetFrame() const { return m_requestToSetFrame; }
    void setRequestToSetFrame(bool on) { m_requestToSetFrame = on; }

    qreal actualScaleFactor() const;
    // The strip's extent along the text view's frame (screen points).
    QRectF numberFrame() const { return m_frame; }
    static QRectF frameForTextBounds(const QRectF &numberFrame, const QRectF &textBounds,
                                     qreal actualScale);
    void didTextFrameChanged();

    // The label font: "Helvetica" 9 points (else the system font), italic for paragraphs.
    static QFont labelFont(bool paragraphMode);

    void myFinalize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Painting;
    EditingViewDocument *document() const;
    bool numbersShown() const;
    QPoint viewportOrigin() const;
    // Text container y of a y of this widget, and back.
    qreal containerY(qreal y) const;
    qreal stripY(qreal frameY) const;
    void drawLineTableLabels(Painting &painting, qreal y0, qreal yEnd);
    void drawParagraphTableLabels(Painting &painting, qreal y0, qreal yEnd);
    void drawLabel(Painting &painting, const QString &text, const QRectF &fragment);
    platform::Range lineRangeAtY(qreal y) const;
    bool clickOpensStrip(const QMouseEvent *event);
    bool isSecondClickOfOpening(const QMouseEvent *event) const;
    void updateMenuStates();

    QPointer<Vx5TextView> m_textView;
    QPointer<QToolButton> m_numberMenu;
    QRectF m_frame;
    platform::Range m_anchorLine{platform::NotFound, 0};
    int m_numberMode = 0;
    int m_drawRectLoopCount = 0;
    bool m_requestToSetFrame = false;
    std::optional<quint64> m_openedAt; // event time of the click that opened the strip
    bool m_finalized = false;
};
