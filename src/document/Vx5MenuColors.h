// The colours of the Format menu's text-colour items (tags 140211 to 140226) and marker items
// (140231 to 140237, the last removing the marker).
#pragma once

#include <QColor>

#include <optional>

// The text colour of an item, or nullopt for a tag outside the table.
std::optional<QColor> menuTextColorForTag(int tag);

struct MenuMarkerColor
{
    bool known = false; // the tag is one of the marker items
    QColor color;       // invalid: no marker
};
MenuMarkerColor menuMarkerColorForTag(int tag);
