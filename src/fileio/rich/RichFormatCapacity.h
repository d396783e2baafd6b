// Whether a rich format's writer keeps every attachment of a text: the save panel offers only
// the formats that do, so a chosen format is never refused at the end of a save.
#pragma once

#include "platform/text/AttributedString.h"

#include <optional>

namespace rich {

// RTF keeps PNG and JPEG pictures; docx, odt and Word XML keep any picture; RTFD and web
// archives keep every attachment; Word and HTML files keep none. Plain text is a conversion
// the user confirms, and holds a text for this purpose.
bool documentTypeHoldsText(int documentType, const platform::AttributedString &text);

} // namespace rich
