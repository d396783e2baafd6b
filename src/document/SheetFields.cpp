/*
 * Builds the sheets' number fields, unit pop-up and buttons, and converts between field text and
 * numbers. Validator, reader and formatter all use the C locale, so text from formatNumber() reads
 * back through numberIn() whatever the user's locale. pointsPerUnit() asks the editor's services,
 * so their provider must be registered first.
 */
#include "document/SheetFields.h"

#include "document/Vx5Document.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sheetfields {

QComboBox *makeUnitPopup(QWidget *parent)
{
    auto *popup = new QComboBox(parent);
    for (const char *unit : {"points", "cm", "inches", "characters"})
        popup->addItem(platform::localized(unit));
    return popup;
}

namespace {
// The factors are floats: a typed value converts by the decimal the float stands for (28.35),
// not by its binary neighbour (28.350000381…).
double decimalValue(float factor)
{
    // to_chars writes the shortest decimal that reads back as the same float, here "28.35", and
    // from_chars parses that as a double. 32 characters are ample for any float in this form.
    char digits[32];
    const char *end = std::to_chars(digits, digits + sizeof digits, factor).ptr;
    double value = factor;
    std::from_chars(digits, end, value);
    return value;
}
} // namespace

double pointsPerUnit(int unit)
{
    const float factor = editorServices().unitConversionFactor(unit);
    // A zero, negative or NaN factor becomes 1, so the result can be used as a divisor.
    return factor > 0 ? decimalValue(factor) : 1;
}

QLineEdit *makeNumberField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    auto *validator = new QDoubleValidator(field);
    validator->setLocale(QLocale::c());
    field->setValidator(validator);
    return field;
}

std::optional<double> numberIn(const QLineEdit *field)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(field->text().trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatNumber(double value)
{
    // 1.239 becomes 123.9, then 124, and prints as 1.24; the 'g' format drops trailing zeros, so
    // 2.50 prints as 2.5.
    return QLocale::c().toString(std::round(value * 100) / 100, 'g', 12);
}

QPushButton *addButton(QDialog *dialog, QWidget *row, const QString &title, bool isDefault)
{
    auto *button = new QPushButton(title, dialog);
    button->setDefault(isDefault);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Return key from the default button.
    button->setAutoDefault(isDefault);
    if (auto *layout = qobject_cast<QHBoxLayout *>(row->layout()))
        layout->addWidget(button);
    return button;
}

} // namespace sheetfields
