/*
 * Converts between the text that office files hold and Qt values: fonts, six-digit colours, a
 * fixed highlight palette, lengths and plain numbers. The functions share nothing but constant
 * tables, so they can be called in any order. Colour and length parsing reports bad input as an
 * empty optional, while number returns the fallback its caller supplies. Colour text and palette
 * entries carry no alpha, so colours made from them are set opaque.
 */
#include "fileio/rich/OfficeFormatting.h"

#include <array>
#include <cmath>
#include <utility>

namespace rich::office {

namespace {
struct Highlight
{
    const char *name;
    QRgb rgb;
};
constexpr std::array<Highlight, 16> highlights{{
    {"black", 0x000000},
    {"blue", 0x0000FF},
    {"cyan", 0x00FFFF},
    {"green", 0x00FF00},
    {"magenta", 0xFF00FF},
    {"red", 0xFF0000},
    {"yellow", 0xFFFF00},
    {"white", 0xFFFFFF},
    {"darkBlue", 0x000080},
    {"darkCyan", 0x008080},
    {"darkGreen", 0x008000},
    {"darkMagenta", 0x800080},
    {"darkRed", 0x800000},
    {"darkYellow", 0x808000},
    {"darkGray", 0x808080},
    {"lightGray", 0xC0C0C0},
}};
} // namespace

QFont font(const QString &family, double pointSize, bool bold, bool italic)
{
    QFont font;
    font.setFamily(family);
    // Qt refuses point sizes of zero or less, so those become 12.
    font.setPointSizeF(pointSize > 0 ? pointSize : 12);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

std::optional<QColor> hexColor(const QString &text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    // Turns away "auto" and short forms such as "#F00" before any digits are parsed.
    if (hex.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgb(QRgb(value | 0xFF000000u));
}

QString hexOf(const QColor &color)
{
    // Zero padding keeps six digits: pure blue gives "0000FF", not "FF". Alpha is masked off.
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> highlightColor(const QString &name)
{
    for (const Highlight &highlight : highlights)
        if (name == QLatin1String(highlight.name))
            return QColor::fromRgb(highlight.rgb | 0xFF000000u);
    return std::nullopt;
}

QString nearestHighlight(const QColor &color)
{
    const Highlight *best = &highlights.front();
    int bestDistance = INT_MAX;
    for (const Highlight &highlight : highlights) {
        const int dr = qRed(highlight.rgb) - color.red();
        const int dg = qGreen(highlight.rgb) - color.green();
        const int db = qBlue(highlight.rgb) - color.blue();
        // Squared distance in RGB: (250, 10, 10) is 25 + 100 + 100 = 225 from red. The largest
        // possible sum, 195075, fits an int.
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so on a tie the entry earlier in the table wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &highlight;
        }
    }
    return QLatin1String(best->name);
}

std::optional<double> points(const QString &length)
{
    // No unit is the ending of another ("2inch" does not end in "in"), so the table order does not
    // affect the match. "10px" gives 10 * 0.75 = 7.5.
    static const std::array<std::pair<const char *, double>, 7> units{{
        {"cm", 72.0 / 2.54},
        {"mm", 72.0 / 25.4},
        {"in", 72.0},
        {"pt", 1.0},
        {"pc", 12.0},
        {"px", 0.75},
        {"inch", 72.0},
    }};
    const QString trimmed = length.trimmed();
    for (const auto &[unit, factor] : units) {
        if (!trimmed.endsWith(QLatin1String(unit)))
            continue;
        bool ok = false;
        const double value = trimmed.chopped(int(qstrlen(unit))).toDouble(&ok);
        if (ok && std::isfinite(value))
            return value * factor;
        return std::nullopt;
    }
    // A bare number such as "12" ends up here, since a unit is required.
    return std::nullopt;
}

QString pointLength(double points)
{
    return QString::number(points, 'g', 10) + QStringLiteral("pt");
}

double number(const QString &text, double fallback)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace rich::office
