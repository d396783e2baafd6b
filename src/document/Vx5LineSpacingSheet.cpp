/*
 * Edits a single number, the line spacing in points, and hands it to the document.
 * setupWithDocument has to run first: it stores the document and fills the field from the current
 * selection. OK parses the field and either refuses, leaving the sheet open, or closes it and
 * writes the value; Cancel just closes.
 */
#include "document/Vx5LineSpacingSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using platform::localized;

Vx5LineSpacingSheet::Vx5LineSpacingSheet(QWidget *parent)
    : QDialog(parent), m_fieldSpacing(sheetfields::makeNumberField(this))
{
    setWindowTitle(localized("Line Spacing"));
    auto *form = new QFormLayout(this);
    form->addRow(localized("Line spacing (points):"), m_fieldSpacing);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *ok = sheetfields::addButton(this, buttons, localized("OK"), true);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5LineSpacingSheet::cancelClicked);
    connect(ok, &QPushButton::clicked, this, &Vx5LineSpacingSheet::okClicked);
}

void Vx5LineSpacingSheet::setupWithDocument(Vx5Document *document)
{
    m_document = document;
    const float spacing = document->linespaceForRange(document->selectedRange());
    // The field shows whole points: lround takes a spacing of 2.5 to 3.
    m_fieldSpacing->setText(QString::number(int(std::lround(spacing))));
}

bool Vx5LineSpacingSheet::okClicked()
{
    const std::optional<double> spacing = sheetfields::numberIn(m_fieldSpacing);
    // Zero passes as a valid spacing.
    if (!spacing || *spacing < 0) {
        platform::Alert::beep();
        return false;
    }
    done(1);
    // The QPointer turns null once the document is destroyed, and the value is then dropped.
    if (m_document)
        m_document->setlineSpace(float(*spacing));
    return true;
}

void Vx5LineSpacingSheet::cancelClicked()
{
    done(0);
}
