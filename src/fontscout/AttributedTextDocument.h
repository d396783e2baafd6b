// Attributed text shown in a QTextDocument: its fonts, colours, underlines and paragraph ends.
#pragma once

class QTextDocument;

namespace platform {
class AttributedString;
}

namespace attributedtextdocument {

// Replaces the document's contents with the text.
void fill(QTextDocument *document, const platform::AttributedString &text);

} // namespace attributedtextdocument
