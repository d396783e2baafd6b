// The attributes beyond the font that Qt's HTML import gives characters: colours, lines,
// raised or lowered text and links.
#pragma once

#include "platform/text/AttributeRuns.h"

class QTextCharFormat;

namespace rich {

// How the look Qt gives links (their colour, underlined) is told from the text's own.
enum class LinkLook {
    PaletteColor, // a link with a target, in the palette's link colour
    AnyAnchor,    // every anchor, whatever its colour
};

void addCharacterDecorations(const QTextCharFormat &format, LinkLook linkLook,
                             platform::Attributes &attributes);

} // namespace rich
