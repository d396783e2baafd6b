// Right-to-left paragraphs set justified are drawn right-aligned instead, for readers whose
// justified right-to-left lines came out wrong (the "Vx5WorkaroundArabicBug" switch).
#pragma once

namespace platform {
class AttributedString;
}

void mendJustifiedTextAlignment(platform::AttributedString &text);
