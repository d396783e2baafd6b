/*
 * Edits a document's wrapped-line indent, a flag and a number of characters. setupWithDocument has
 * to run before the sheet is used: it remembers the document and fills the controls from it. Set
 * hands both values back in one call, while Cancel changes nothing.
 */
#include "document/Vx5WrappedLineSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using platform::localized;

Vx5WrappedLineSheet::Vx5WrappedLineSheet(QWidget *parent)
    : QDialog(parent),
      m_chkBoxIndentWrappedLine(new QCheckBox(localized("Indent wrapped lines"), this)),
      m_fieldIndentWarppedLine(new QLineEdit(this))
{
    setWindowTitle(localized("Wrapped Line Indent"));
    // Keeps typed values in the range of a signed byte.
    m_fieldIndentWarppedLine->setValidator(new QIntValidator(-128, 127, m_fieldIndentWarppedLine));
    auto *form = new QFormLayout(this);
    form->addRow(m_chkBoxIndentWrappedLine);
    form->addRow(localized("Indent (characters):"), m_fieldIndentWarppedLine);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5WrappedLineSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5WrappedLineSheet::setClicked);
}

// The document is read at once, so it must not be null here; later it may go away, which the
// QPointer notices.
void Vx5WrappedLineSheet::setupWithDocument(Vx5Document *document)
{
    m_document = document;
    m_chkBoxIndentWrappedLine->setChecked(document->wrappedLineIndentFlag());
    m_fieldIndentWarppedLine->setText(QString::number(document->wrappedLineIndentValue()));
}

void Vx5WrappedLineSheet::setClicked()
{
    // The sheet closes first, so it is already gone when the check shows its message. If the check
    // returns true, the entered values are dropped.
    done(1);
    if (!m_document || m_document->checkRectanglarSelectionWithMessage(true))
        return;
    const std::optional<double> value = sheetfields::numberIn(m_fieldIndentWarppedLine);
    // A field without a number counts as 0. lround rounds halves away from zero, so 2.5 would
    // become 3 and -2.5 would become -3.
    m_document->setIndentWrappedLineFlag(m_chkBoxIndentWrappedLine->isChecked(),
                                         int(std::lround(value.value_or(0))));
}

void Vx5WrappedLineSheet::cancelClicked()
{
    done(0);
}
