/*
 * Lets the user choose an encoding and how characters it cannot hold are treated, then starts the
 * document's check. The constructor only builds the widgets; dispCurrentStates fills them from the
 * user defaults and the document, so it has to run after setDocument for the encoding to be
 * preselected. Continue writes the switches and colour back under the same keys, closes the sheet
 * and passes the chosen encoding to the document. Cancel closes it and stores nothing.
 */
#include "document/Vx5EncodingCompatibilityPanel.h"

#include "document/EncodingPopUpButton.h"
#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/ArchivedColor.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "views/Vx5ColorWell.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

namespace {
const QString kColorKey = settingskey::colorIncompatibleEncoding;
const QString kMarkKey = settingskey::markIncompatibleEncoding;
const QString kReplaceKey = settingskey::replaceIncompatibleEncoding;
const QString kBackColorKey = settingskey::incompatibleEncodingColor;
// The system encoding of this platform.
constexpr platform::StringEncoding kSystemEncoding = platform::StringEncodings::UTF8;
} // namespace

// The controls are children of the dialog, so Qt deletes them with it and the raw member pointers
// need no cleanup.
Vx5EncodingCompatibilityPanel::Vx5EncodingCompatibilityPanel(QWidget *parent)
    : QDialog(parent),
      m_checkBoxBackColor(new QCheckBox(localized("Give them a background color"), this)),
      m_checkBoxMarkIt(new QCheckBox(localized("Mark them"), this)),
      m_checkBoxReplace(new QCheckBox(localized("Replace them"), this)),
      m_encodingPopupMenu(new EncodingPopUpButton(this)), m_backColorWell(new Vx5ColorWell(this))
{
    setObjectName(QStringLiteral("encodingCompatiCheckSheet"));
    setWindowTitle(localized("Check Encoding Compatibility"));
    m_checkBoxBackColor->setObjectName(QStringLiteral("checkBoxBackColor"));
    m_checkBoxMarkIt->setObjectName(QStringLiteral("checkBoxMarkIt"));
    m_checkBoxReplace->setObjectName(QStringLiteral("checkBoxReplace"));
    m_encodingPopupMenu->setObjectName(QStringLiteral("encodingPopupMenu"));
    m_backColorWell->setObjectName(QStringLiteral("backColorWell"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(localized("Check the characters that the encoding cannot hold."), this));
    auto *form = new QFormLayout;
    form->addRow(localized("Encoding:"), m_encodingPopupMenu);
    layout->addLayout(form);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(m_checkBoxBackColor);
    colorRow->addWidget(m_backColorWell);
    colorRow->addStretch(1);
    layout->addLayout(colorRow);
    layout->addWidget(m_checkBoxMarkIt);
    layout->addWidget(m_checkBoxReplace);
    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    layout->addWidget(buttons);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &Vx5EncodingCompatibilityPanel::cancelClicked);
    QPushButton *proceed = sheetfields::addButton(this, buttons, localized("Continue"), true);
    proceed->setObjectName(QStringLiteral("continueButton"));
    connect(proceed, &QPushButton::clicked, this, &Vx5EncodingCompatibilityPanel::continueClicked);
}

void Vx5EncodingCompatibilityPanel::dispCurrentStates()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    m_checkBoxBackColor->setChecked(defaults.boolForKey(kColorKey));
    m_checkBoxMarkIt->setChecked(defaults.boolForKey(kMarkKey));
    m_checkBoxReplace->setChecked(defaults.boolForKey(kReplaceKey));
    // Stored data that yields no colour leaves the well showing the colour it already had.
    const std::optional<QColor> color =
        platform::ArchivedColor::unarchive(defaults.dataForKey(kBackColorKey), palette());
    if (color)
        m_backColorWell->setColor(*color);
    // The document is held by a QPointer, which turns null when the document is destroyed; the
    // menu then keeps its current selection.
    if (m_document)
        m_encodingPopupMenu->selectWithNSStringEncoding(
            m_document->isRichText() ? kSystemEncoding : m_document->openNSEncoding());
}

// The header routes reject() here, so Escape takes the same path as the button. It has to call
// done() and not reject(), which would come straight back here and recurse without end.
void Vx5EncodingCompatibilityPanel::cancelClicked()
{
    done(0);
}

// The choices are stored before the document is called, so they are already in the defaults when
// its check starts. The encoding is not stored; it goes to the document as an argument.
void Vx5EncodingCompatibilityPanel::continueClicked()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    defaults.setBool(kColorKey, m_checkBoxBackColor->isChecked());
    defaults.setBool(kMarkKey, m_checkBoxMarkIt->isChecked());
    defaults.setBool(kReplaceKey, m_checkBoxReplace->isChecked());
    defaults.setData(kBackColorKey, platform::ArchivedColor::archive(m_backColorWell->color()));
    // The sheet closes with result 1, against 0 for Cancel, before the check starts. Slots
    // connected to the dialog's finished signal run inside this call, so the document pointer is
    // tested only afterwards.
    done(1);
    if (m_document)
        m_document->checkEncodingCompatibilityFor(m_encodingPopupMenu->selectedNSStringEncoding());
}
