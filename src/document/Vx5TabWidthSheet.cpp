/*
 * Shows a document's tab width in a chosen unit and writes the change back. setupWithDocument
 * reads the width in points into m_tabWidth, the field shows it divided by the unit's size, and
 * setClicked multiplies the typed number by that size again.
 */
#include "document/Vx5TabWidthSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using platform::localized;

Vx5TabWidthSheet::Vx5TabWidthSheet(QWidget *parent)
    : QDialog(parent), m_unitPopup(sheetfields::makeUnitPopup(this)),
      m_widthField(sheetfields::makeNumberField(this)),
      m_spacesForTab(new QCheckBox(localized("Insert spaces for Tab"), this))
{
    setWindowTitle(localized("Tab Width"));
    auto *form = new QFormLayout(this);
    form->addRow(localized("Tab width:"), m_widthField);
    form->addRow(localized("Unit:"), m_unitPopup);
    form->addRow(m_spacesForTab);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5TabWidthSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5TabWidthSheet::setClicked);
    // activated fires only for a choice made by the user, so setupWithDocument can set the index
    // before it has read the width.
    connect(m_unitPopup, &QComboBox::activated, this, &Vx5TabWidthSheet::unitChanged);
}

void Vx5TabWidthSheet::setupWithDocument(Vx5Document *document)
{
    m_document = document;
    // The document must not be null here. A ruler unit outside 0 to 3 is moved to the nearer end.
    m_unitPopup->setCurrentIndex(std::clamp(document->rulerUnit(), 0, 3));
    m_tabWidth = document->tabWidth();
    showWidth();
    m_spacesForTab->setChecked(document->spacesForTab());
}

void Vx5TabWidthSheet::showWidth()
{
    // Works from the stored points, not from the field's text, so switching units back and forth
    // adds up no rounding. With a unit of 72 points, 36 points show as 0.5.
    m_widthField->setText(sheetfields::formatNumber(
        m_tabWidth / sheetfields::pointsPerUnit(m_unitPopup->currentIndex())));
}

void Vx5TabWidthSheet::unitChanged()
{
    showWidth();
}

bool Vx5TabWidthSheet::setClicked()
{
    // Text that is not a number counts as 0 and is refused below like a zero width.
    const std::optional<double> value = sheetfields::numberIn(m_widthField);
    const double points =
        value.value_or(0) * sheetfields::pointsPerUnit(m_unitPopup->currentIndex());
    // A zero interval would stop every tab where it starts.
    if (!(points > 0)) {
        platform::Alert::beep();
        return false;
    }
    if (m_document)
        m_document->setSpacesForTab(m_spacesForTab->isChecked());
    done(1);
    // The pointer is tested again because closing the sheet can run other code in which the
    // document goes away.
    if (m_document)
        m_document->changeTabWidth(float(points));
    return true;
}

void Vx5TabWidthSheet::cancelClicked()
{
    done(0);
}
