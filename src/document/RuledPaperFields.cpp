/*
 * Reads and fills the row, column and character fields of ruled paper, switching the first two
 * between typed input and a plain read-only look.
 */
#include "document/RuledPaperFields.h"

#include "document/SheetFields.h"
#include "platform/Alert.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace ruledpaperfields {

void beepUnlessTaken(pageview::EditOutcome outcome)
{
    if (outcome != pageview::EditOutcome::Taken)
        platform::Alert::beep();
}

int integerIn(const QLineEdit *field)
{
    const auto value = sheetfields::numberIn(field);
    // Capped before the cast, because converting a double beyond int's range is undefined: 12.7
    // gives 12, 0.4 gives 0 and 5e12 gives 1000000000.
    return value && *value > 0 ? int(std::min(std::trunc(*value), 1e9)) : 0;
}

void showRowsAndColumns(QLineEdit *rowsField, QLineEdit *columnsField, QLineEdit *charactersField,
                        int rows, int columns, bool fitted)
{
    for (QLineEdit *field : {rowsField, columnsField}) {
        field->setReadOnly(fitted);
        field->setFrame(!fitted);
        field->setBackgroundRole(fitted ? QPalette::Window : QPalette::Base);
        field->setAutoFillBackground(fitted);
    }
    rowsField->setText(QString::number(rows));
    columnsField->setText(QString::number(columns));
    // Widened first, since 100000 rows of 100000 columns make 10000000000, more than an int holds.
    charactersField->setText(QString::number(qint64(rows) * columns));
}

} // namespace ruledpaperfields
