/*
 * Provides the widget behind a pane's numbers: it holds the background colour, the pointer and the
 * focus line, while its child number view covers its whole area. setTextView attaches the pane and
 * takes both colour and pointer from it. The pointer is worked out again there and on each resize;
 * other changes of number visibility need a call to resetCursorRects.
 */
#include "views/Vx5NumberScrollView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "views/EditingViewDocument.h"
#include "views/Vx5NumberView.h"
#include "views/Vx5TextView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

Vx5NumberScrollView::Vx5NumberScrollView(QWidget *parent)
    : QWidget(parent), m_numberView(new Vx5NumberView(this)), m_openCursor(makeOpenCursor())
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Writes the current group's colour into the active, inactive and disabled groups alike.
    colours.setColor(QPalette::Window, colours.color(QPalette::Window));
    setPalette(colours);
}

QCursor Vx5NumberScrollView::makeOpenCursor()
{
    QPixmap image(QStringLiteral(":/images/OpenNumberViewCursor.png"));
    if (image.isNull()) {
        // A plain arrow pointing into the text, its tip at the hot spot's side.
        image = QPixmap(16, 16);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        arrow.moveTo(1, 4);
        arrow.lineTo(9, 4);
        arrow.lineTo(9, 1);
        arrow.lineTo(15, 7);
        arrow.lineTo(9, 13);
        arrow.lineTo(9, 10);
        arrow.lineTo(1, 10);
        arrow.closeSubpath();
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::black);
        painter.drawPath(arrow);
    }
    return QCursor(image, 0, 0);
}

void Vx5NumberScrollView::setTextView(Vx5TextView *textView)
{
    m_textView = textView;
    setDrawsNumberBackground();
    resetCursorRects();
}

bool Vx5NumberScrollView::drawsBackground()
{
    return platform::UserDefaults::standard().boolForKey(settingskey::drawsNumberBackground);
}

void Vx5NumberScrollView::setDrawsNumberBackground()
{
    // Without a text view, a document or the setting, the palette stays as it stands.
    EditingViewDocument *doc = m_textView ? m_textView->document() : nullptr;
    if (!doc || !drawsBackground())
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, doc->backColor());
    setPalette(colours);
}

void Vx5NumberScrollView::setFocusMark(bool on)
{
    if (on == m_focusMark)
        return;
    m_focusMark = on;
    update();
}

void Vx5NumberScrollView::resetCursorRects()
{
    // The number view sets no pointer of its own, so it shows the one chosen here.
    if (m_textView && !m_textView->numberVisible())
        setCursor(m_openCursor);
    else
        unsetCursor();
}

void Vx5NumberScrollView::resizeEvent(QResizeEvent *)
{
    // No layout manages the child, so its size has to follow by hand.
    m_numberView->setGeometry(rect());
    resetCursorRects();
}

void Vx5NumberScrollView::paintEvent(QPaintEvent *)
{
    if (!m_focusMark)
        return;
    QPainter painter(this);
    // The number view lies over this column too, but it fills no background, so the line shows
    // through.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), palette().color(QPalette::Highlight));
}
