// The style of the first character of the rich text a clipboard offers: from its RTF
// ("text/rtf" or "application/rtf") when it has some, else from its HTML, which many programs
// here offer alone. Rich text without characters counts as none.
#pragma once

#include "platform/text/AttributeRuns.h"

#include <QString>
#include <QVariant>

#include <optional>

class QMimeData;

namespace clipboardstyle {

// The attributes of the first character; nullopt when the data holds no readable rich text.
std::optional<platform::Attributes> firstCharacterAttributes(const QMimeData *data);

// The point size truncated to an integer; 0 without rich text or without a font.
int characterSize(const QMimeData *data);
// (red, green, blue), each 0–65535; (0, 0, 0) when the character has no colour; an invalid
// QVariant (nothing) without rich text.
QVariant characterColor(const QMimeData *data);
// The family name of the character's font; "" without rich text or without a font.
QString fontName(const QMimeData *data);

} // namespace clipboardstyle
