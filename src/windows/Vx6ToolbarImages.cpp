/*
 * Supplies toolbar icons by name, taking a few from the application's style and painting the
 * others. A first request goes from image through makeImage to one of the drawing helpers, and the
 * result stays in a cache for the rest of the run. Names must match exactly; an unknown one gives
 * a null icon. Pixmaps and the unguarded cache call for use from the GUI thread, once the
 * application object exists.
 */
#include "windows/Vx6ToolbarImages.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <functional>

namespace {
// The shapes below use fixed coordinates within this square, so a new side would need them changed
// too.
constexpr int kSide = 64;
using Drawing = std::function<void(QPainter &)>;

QIcon drawn(const Drawing &draw)
{
    QPixmap pixmap(kSide, kSide);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 70), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    return QIcon(pixmap);
}

QIcon letter(const QString &text, const QColor &fill = QColor(230, 234, 242))
{
    return drawn([text, fill](QPainter &p) {
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(6, 6, 52, 52), 10, 10);
        QFont font = p.font();
        // Sized in pixels so that the letter fits its box whatever the screen's resolution.
        font.setPixelSize(34);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, text);
    });
}

void magnifier(QPainter &p)
{
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(8, 8, 34, 34));
    // The thicker pen is set only after the lens is drawn. The lens has its centre at 25 and a
    // radius of 17, so its edge meets the diagonal near 37, and the handle starts just outside at
    // 38.
    p.setPen(QPen(QColor(60, 60, 70), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 38), QPointF(56, 56));
}

void ribbon(QPainter &p, bool plus)
{
    QPainterPath path;
    path.moveTo(16, 6);
    path.lineTo(48, 6);
    path.lineTo(48, 58);
    // Rising from 58 to 44 in the middle cuts the notch at the ribbon's lower end.
    path.lineTo(32, 44);
    path.lineTo(16, 58);
    path.closeSubpath();
    p.setBrush(QColor(210, 60, 60));
    p.drawPath(path);
    if (plus) {
        p.setPen(QPen(Qt::white, 5));
        p.drawLine(QPointF(32, 14), QPointF(32, 34));
        p.drawLine(QPointF(22, 24), QPointF(42, 24));
    }
}

void listLines(QPainter &p)
{
    for (int y : {14, 26, 38, 50}) {
        // No brush is set, but the pen of width 4 around a radius of 2 fills the dot completely.
        p.drawEllipse(QPointF(12, y), 2, 2);
        p.drawLine(QPointF(20, y), QPointF(56, y));
    }
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style() ? QApplication::style()->standardIcon(which) : QIcon();
}

QIcon makeImage(const QString &name)
{
    if (name == QLatin1String("SaveDocumentItemImage"))
        return standardIcon(QStyle::SP_DialogSaveButton);
    if (name == QLatin1String("FileDrawerIcon"))
        return standardIcon(QStyle::SP_DirIcon);
    if (name == QLatin1String("FindPrefIcon"))
        return drawn(magnifier);
    if (name == QLatin1String("replaceMark"))
        return letter(QStringLiteral("⇄"));
    if (name == QLatin1String("docInfo"))
        return letter(QStringLiteral("i"), QColor(205, 225, 250));
    if (name == QLatin1String("bookMark"))
        return drawn([](QPainter &p) { ribbon(p, false); });
    if (name == QLatin1String("AddToBookmark"))
        return drawn([](QPainter &p) { ribbon(p, true); });
    if (name == QLatin1String("autoIndexPrefIcon"))
        return drawn(listLines);
    if (name == QLatin1String("Location_char"))
        return letter(QStringLiteral("A"));
    if (name == QLatin1String("Location_line"))
        return letter(QStringLiteral("≡"));
    if (name == QLatin1String("Location_para"))
        return letter(QStringLiteral("¶"));
    if (name == QLatin1String("Location_page"))
        return letter(QStringLiteral("P"));
    if (name == QLatin1String("FontMenuImage"))
        return letter(QStringLiteral("F"));
    if (name == QLatin1String("ColorMenuImage"))
        return letter(QStringLiteral("A"), QColor(250, 210, 210));
    if (name == QLatin1String("MarkerMenuImage"))
        return letter(QStringLiteral("M"), QColor(255, 250, 180));
    if (name == QLatin1String("BrowserImage"))
        return letter(QStringLiteral("W"));
    return {};
}
} // namespace

namespace Vx6ToolbarImages {

QIcon image(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    // Null icons are cached as well, so an unknown name is tried once. Style icons keep the look
    // of the style in use at their first request.
    if (it == cache.end())
        it = cache.insert(name, makeImage(name));
    return it.value();
}

} // namespace Vx6ToolbarImages
