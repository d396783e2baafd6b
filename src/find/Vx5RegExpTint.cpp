#include "find/Vx5RegExpTint.h"

#include <QApplication>
#include <QPalette>

namespace Vx5RegExpTint {

QColor backgroundColor(bool regularExpression)
{
    const QPalette palette = QApplication::palette();
    const QColor base = palette.color(QPalette::Base);
    if (!regularExpression)
        return base;
    const QColor alternate = palette.color(QPalette::AlternateBase);
    // Some styles make the two rows nearly alike; the tint must show.
    const int difference =
        std::abs(alternate.lightness() - base.lightness()) + std::abs(alternate.hue() - base.hue());
    return difference >= 12 ? alternate : QColor(224, 236, 255);
}

} // namespace Vx5RegExpTint
