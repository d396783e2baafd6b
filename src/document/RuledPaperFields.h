// What the ruled-paper sheet and the New Document pane show alike: the rows and columns that
// fit (read-only) or that cap the paper (typed), counts read from their fields, and the beep
// of a refused or capped entry.
#pragma once

#include "pageview/RuledPaperEditing.h"

class QLineEdit;

namespace ruledpaperfields {

void beepUnlessTaken(pageview::EditOutcome outcome);
// The field's whole number; 0 for none or a negative one.
int integerIn(const QLineEdit *field);
void showRowsAndColumns(QLineEdit *rowsField, QLineEdit *columnsField, QLineEdit *charactersField,
                        int rows, int columns, bool fitted);

} // namespace ruledpaperfields
