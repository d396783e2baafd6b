// Font measurements the ruled paper and the settings that show it share.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace pageview {

// One character laid out alone: the advance of its first glyph, and the default line height
// of the font (as the layout manager lines up text). Laid out vertically, a character that
// vertical text sets upright advances by the font's vertical advance.
QSizeF characterSize(const QFont &font, const QString &string, bool vertical);

// The font's size in the units text is laid out in (the point size at the screen's resolution,
// as the layout manager measures every glyph).
double emSize(const QFont &font);

// Ascent plus descent: the full height of the font's glyphs.
double characterHeight(const QFont &font);

} // namespace pageview
