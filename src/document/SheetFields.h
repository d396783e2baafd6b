// Small pieces the layout sheets share: the unit pop-up, number fields and button rows.
#pragma once

#include <QString>

#include <optional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace sheetfields {

// Points, centimetres, inches, characters: in the order of the ruler-unit codes.
QComboBox *makeUnitPopup(QWidget *parent);
double pointsPerUnit(int unit);
QLineEdit *makeNumberField(QWidget *parent);
// The field's number; nothing when it holds none.
std::optional<double> numberIn(const QLineEdit *field);
// "%g"-like: no trailing zeros, at most two decimals.
QString formatNumber(double value);
// A row of buttons added to the dialog's layout; the first is the default button.
QPushButton *addButton(QDialog *dialog, QWidget *row, const QString &title, bool isDefault);

} // namespace sheetfields
