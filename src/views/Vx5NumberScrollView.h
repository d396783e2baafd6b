// A pane's number strip: the numbers (Vx5NumberView) over the strip's background, the focus
// line along its right edge while its pane has the focus among several, and the opening
// pointer over the 4-point edge the strip collapses to.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

class Vx5NumberView;
class Vx5TextView;

class Vx5NumberScrollView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int collapsedWidth = 4;

    explicit Vx5NumberScrollView(QWidget *parent = nullptr);

    Vx5NumberView *numberView() const { return m_numberView; }
    Vx5TextView *textView() const { return m_textView; }
    void setTextView(Vx5TextView *textView);

    // "Vx6DrawsNumberBackground": the strip takes the document's background colour.
    static bool drawsBackground();
    void setDrawsNumberBackground();
    bool focusMark() const { return m_focusMark; }
    void setFocusMark(bool on);
    // The pointer over the collapsed edge.
    void resetCursorRects();
    QCursor openNumberViewCursor() const { return m_openCursor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCursor makeOpenCursor();

    QPointer<Vx5TextView> m_textView;
    Vx5NumberView *m_numberView;
    QCursor m_openCursor;
    bool m_focusMark = false;
};
