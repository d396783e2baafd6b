// A colour well for settings (preferences, sheets): clicking it lends it the shared colour
// panel. While it holds the panel the text views ignore the panel's colours, and when the
// panel closes the focus returns to where it was.
#pragma once

#include <QColor>
#include <QPointer>
#include <QToolButton>

class Vx5ColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit Vx5ColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool sendsFirstResponderSetColorMessage() const { return m_sendsFirstResponderSetColorMessage; }
    void setSendsFirstResponderSetColorMessage(bool on)
    {
        m_sendsFirstResponderSetColorMessage = on;
    }
    bool isActive() const { return m_holdsPanel; }

signals:
    void colorChanged(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void activate();
    void colorPanelWillClose();

    QColor m_color = Qt::black;
    bool m_sendsFirstResponderSetColorMessage = false;
    bool m_holdsPanel = false;
    QPointer<QWidget> m_oldResponder;
};
