/*
 * Returns preference images by name. The two navigation arrows come from the application style;
 * the rest are painted from a table of colours and glyphs when first asked for and then kept.
 * Painting uses QPixmap and the application font, so a QApplication must exist and calls belong on
 * the GUI thread.
 */
#include "prefs/Vx6PrefIcons.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace Vx6PrefIcons {

namespace {

// The one colour yields the whole tile: a lighter shade for the top, a darker one for the border.
// The glyph is drawn in white.
struct Tile
{
    QColor color;
    QString glyph;
};

// A rounded tile with a symbol: the panes' images are drawn, not shipped.
QIcon drawTile(const Tile &tile)
{
    constexpr int side = 64;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, side);
    gradient.setColorAt(0, tile.color.lighter(135));
    gradient.setColorAt(1, tile.color);
    painter.setPen(QPen(tile.color.darker(140), 2));
    painter.setBrush(gradient);
    // The inset of 4 on each side leaves a 56 pixel tile and room for the 2 pixel border, which
    // would be cut off at the pixmap's edge.
    painter.drawRoundedRect(QRectF(4, 4, side - 8, side - 8), 12, 12);
    QFont font = QApplication::font();
    // Longer glyphs get a smaller font to fit the tile: "</>" is drawn at 22 pixels, "+" at 32.
    font.setPixelSize(tile.glyph.size() > 1 ? 22 : 32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, tile.glyph);
    return QIcon(pixmap);
}

const QHash<QString, Tile> &tiles()
{
    static const QHash<QString, Tile> table = {
        {"VelloxX2App", {QColor(0x4a, 0x6f, 0xa5), QStringLiteral("\u25A6")}},
        {"GeneralImage", {QColor(0x70, 0x78, 0x84), QStringLiteral("\u2699")}},
        {"NewDocImage", {QColor(0x3b, 0x8e, 0xd0), QStringLiteral("+")}},
        {"OpenFolder", {QColor(0xd9, 0x9a, 0x2b), QStringLiteral("\u25B1")}},
        {"print", {QColor(0x55, 0x60, 0x6e), QStringLiteral("\u25A4")}},
        {"SaveDocumentItemImage", {QColor(0x2e, 0x8b, 0x57), QStringLiteral("\u2193")}},
        {"KeyBindIcon", {QColor(0x6a, 0x5a, 0xcd), QStringLiteral("\u2328")}},
        {"FindPrefIcon", {QColor(0x1e, 0x90, 0xa0), QStringLiteral("\u2315")}},
        {"completion", {QColor(0xc0, 0x5a, 0x8a), QStringLiteral("ab\u2026")}},
        {"WordwrappingPrefIcon", {QColor(0x8a, 0x6d, 0x3b), QStringLiteral("\u21B5")}},
        {"encoding", {QColor(0x9b, 0x3b, 0x3b), QStringLiteral("\u3042")}},
        {"htmlPrefIcon", {QColor(0xe0, 0x6c, 0x2c), QStringLiteral("</>")}},
        {"ColoringPrefIcon", {QColor(0xb0, 0x3a, 0xb0), QStringLiteral("\u25D1")}},
        {"autoIndexPrefIcon", {QColor(0x3a, 0x7a, 0x5a), QStringLiteral("\u2261")}},
    };
    return table;
}

} // namespace

QIcon imageNamed(const QString &name)
{
    if (name == QLatin1String("prefPreviousButton"))
        return QApplication::style()->standardIcon(QStyle::SP_ArrowBack);
    if (name == QLatin1String("prefNextButton"))
        return QApplication::style()->standardIcon(QStyle::SP_ArrowForward);
    // Filled on demand and never emptied, so a tile keeps the font it was first drawn with. The
    // arrows bypass it and follow the current style.
    static QHash<QString, QIcon> drawn;
    const auto tile = tiles().constFind(name);
    if (tile == tiles().cend())
        return QIcon();
    auto icon = drawn.find(name);
    if (icon == drawn.end())
        icon = drawn.insert(name, drawTile(tile.value()));
    return icon.value();
}

} // namespace Vx6PrefIcons
