// The background every find field takes while regular-expression mode is on, and off.
#pragma once

#include <QColor>

namespace Vx5RegExpTint {
// The alternating row colours of the palette: the second while on, the first while off.
QColor backgroundColor(bool regularExpression);
} // namespace Vx5RegExpTint
