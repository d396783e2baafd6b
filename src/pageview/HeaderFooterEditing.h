// Editing a page header or footer template in a small text view: its text and paragraph
// alignment as the stored paragraph text, the alignment buttons a ruler button shows, and the
// variables a pull-down inserts (its item 0 is the title).
#pragma once

#include "platform/ArchivedParagraphText.h"

#include <QColor>

class QComboBox;
class QTextEdit;
class QWidget;

namespace pageview::headerfooterediting {

platform::ParagraphText paragraphTextOf(const QTextEdit *view);
// The text goes in whole; typing continues in the text colour over the background colour.
void showParagraphText(QTextEdit *view, const platform::ParagraphText &text,
                       const QColor &background, const QColor &foreground);
void setAlignment(QTextEdit *view, platform::TextAlignment alignment);
// A hidden row of alignment buttons for the view.
QWidget *makeAlignmentBar(QWidget *parent, QTextEdit *view, const char *name);
// A pull-down of the header variables whose item i inserts variable i - 1 into the view.
QComboBox *makeVariablePopup(QWidget *parent, QTextEdit *view, const char *name);

} // namespace pageview::headerfooterediting
