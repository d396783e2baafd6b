// The find indicator: a highlight laid over a found range of a text view, which fades away
// within a second. It draws over the view's viewport and lets every event through.
#pragma once

#include "platform/Range.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace platform {
class TextViewBase;
}

class Vx5FindIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int holdMilliseconds = 400;
    static constexpr int fadeMilliseconds = 500;

    explicit Vx5FindIndicator(platform::TextViewBase *view);

    void showForRange(platform::Range range);
    platform::Range range() const { return m_range; }
    // 1 while the indicator holds, then down to 0 at the end of the fade.
    qreal opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    platform::TextViewBase *m_view;
    platform::Range m_range;
    QElapsedTimer m_shown;
    QTimer m_fadeTimer;
};
