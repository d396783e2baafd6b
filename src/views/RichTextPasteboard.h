// The rich flavours of copied and dragged text: our own archive of the attributed text, and
// RTF and HTML from the format writers this build has, beside the plain text. A paste into
// rich text takes the richest flavour it can read. Needs no widget.
#pragma once

#include "platform/text/AttributedString.h"

#include <QMimeData>
#include <QString>

#include <optional>

namespace RichTextPasteboard {

inline const QString mimeType = QStringLiteral("application/x-vellox-attributed-text");
inline const QString rtfType = QStringLiteral("text/rtf");
inline const QString rtfApplicationType = QStringLiteral("application/rtf");
inline const QString htmlType = QStringLiteral("text/html");

// Adds the rich flavours of text (the plain text is the caller's).
void writeRichText(QMimeData *data, const platform::AttributedString &text);
// Our archive, else RTF, else HTML, each read only when sound; nullopt leaves the plain text.
std::optional<platform::AttributedString> readRichText(const QMimeData *data);
bool hasRichText(const QMimeData *data);

// Text as pasted: LF line endings (attributes kept), and the full-width tilde rule of plain
// pastes.
platform::AttributedString normalizedForInsertion(platform::AttributedString text);

} // namespace RichTextPasteboard
