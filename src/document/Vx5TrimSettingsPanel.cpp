/*
 * Edits the hard-wrap width and its three options, and keeps them in the standard user defaults.
 * dispCurrentStates loads the controls and has to run before the sheet is shown, because the
 * constructor reads no settings. The width lives in points in m_trimWidth; showWidth turns it into
 * the chosen unit for the field and trimWidthChanged turns the field's text back. Both confirming
 * buttons pass through getCurrentStates, which reads the field again and checks the width before
 * it writes.
 */
#include "document/Vx5TrimSettingsPanel.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using platform::localized;

namespace {
platform::UserDefaults &trimDefaults()
{
    return platform::UserDefaults::standard();
}
// Position of the characters entry in the unit popup. The popup's index is itself what is stored
// as the unit, so reordering the entries would change the meaning of saved settings.
constexpr int kCharactersUnit = 3;
} // namespace

Vx5TrimSettingsPanel::Vx5TrimSettingsPanel(QWidget *parent)
    : QDialog(parent),
      m_chkboxAddPrefix(new QCheckBox(localized("Add the prefix to every line"), this)),
      m_chkboxRemoveLFs(new QCheckBox(localized("Join the lines first"), this)),
      m_chkboxAutoIndent(new QCheckBox(localized("Repeat the indent"), this)),
      m_fieldTrimWidth(sheetfields::makeNumberField(this)),
      m_popWidthUnit(sheetfields::makeUnitPopup(this))
{
    setObjectName(QStringLiteral("trimSettingsSheet"));
    setWindowTitle(localized("Trim Settings"));
    m_chkboxAddPrefix->setObjectName(QStringLiteral("chkboxAddPrefix"));
    m_chkboxRemoveLFs->setObjectName(QStringLiteral("chkboxRemoveLFs"));
    m_chkboxAutoIndent->setObjectName(QStringLiteral("chkboxAutoIndent"));
    m_fieldTrimWidth->setObjectName(QStringLiteral("fieldTrimWidth"));
    m_popWidthUnit->setObjectName(QStringLiteral("popWidthUnit"));
    auto *form = new QFormLayout(this);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(m_fieldTrimWidth);
    widthRow->addWidget(m_popWidthUnit);
    form->addRow(localized("Width:"), widthRow);
    form->addRow(m_chkboxAddPrefix);
    form->addRow(m_chkboxRemoveLFs);
    form->addRow(m_chkboxAutoIndent);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *trim = sheetfields::addButton(this, buttons, localized("Wrap Lines"), false);
    trim->setObjectName(QStringLiteral("trimLinesButton"));
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    set->setObjectName(QStringLiteral("setButton"));
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5TrimSettingsPanel::cancelClicked);
    connect(trim, &QPushButton::clicked, this, &Vx5TrimSettingsPanel::trimLinesClicked);
    connect(set, &QPushButton::clicked, this, &Vx5TrimSettingsPanel::setClicked);
    // activated is emitted only for a choice by the user, so setCurrentIndex in dispCurrentStates
    // does not come back through widthUnitChanged.
    connect(m_popWidthUnit, &QComboBox::activated, this, &Vx5TrimSettingsPanel::widthUnitChanged);
    connect(m_fieldTrimWidth, &QLineEdit::editingFinished, this,
            &Vx5TrimSettingsPanel::trimWidthChanged);
}

// showWidth subtracts this and trimWidthChanged adds it, so the two must use the same value to
// cancel out. With the allowance at 1, a stored width of 41 characters shows as 40, and typing 40
// stores 41 again.
double Vx5TrimSettingsPanel::hangingAllowance() const
{
    return m_popWidthUnit->currentIndex() == kCharactersUnit && m_document &&
                   m_document->wordWrappingMode() == 1
               ? 1.0
               : 0.0;
}

void Vx5TrimSettingsPanel::showWidth()
{
    const double points = sheetfields::pointsPerUnit(m_popWidthUnit->currentIndex());
    m_shownWidth = sheetfields::formatNumber(m_trimWidth / points - hangingAllowance());
    // The exact points are kept beside the text they produced, so that trimWidthChanged can undo
    // the rounding when the text has not changed.
    m_shownPoints = m_trimWidth;
    m_fieldTrimWidth->setText(m_shownWidth);
}

void Vx5TrimSettingsPanel::dispCurrentStates()
{
    m_chkboxAddPrefix->setChecked(trimDefaults().boolForKey(settingskey::addPrefix));
    m_chkboxRemoveLFs->setChecked(trimDefaults().boolForKey(settingskey::trimmingRemovesLineFeeds));
    m_chkboxAutoIndent->setChecked(trimDefaults().boolForKey(settingskey::trimmingAutoIndent));
    // The stored index is clamped to 0 to 3, so a damaged setting still selects an entry. The unit
    // has to be set before showWidth, which converts by the popup's current index.
    m_popWidthUnit->setCurrentIndex(
        std::clamp(int(trimDefaults().integerForKey(settingskey::trimmingUnit)), 0, 3));
    m_trimWidth = trimDefaults().doubleForKey(settingskey::trimmingWidth);
    showWidth();
}

// Only the display changes: m_trimWidth stays the same number of points and is shown in the new
// unit.
void Vx5TrimSettingsPanel::widthUnitChanged()
{
    showWidth();
}

void Vx5TrimSettingsPanel::trimWidthChanged()
{
    // An untouched field keeps the width it shows rounded.
    if (m_fieldTrimWidth->text() == m_shownWidth) {
        // Reading the rounded text back would shift the width: if 100 points at 3 points per unit
        // showed as 33.33, it would return as 99.99. Assigning the points, not just returning,
        // also restores them when the user edits the field and then types the first text again.
        m_trimWidth = m_shownPoints;
        return;
    }
    const std::optional<double> value = sheetfields::numberIn(m_fieldTrimWidth);
    if (!value) {
        // Zero marks a field without a number; getCurrentStates then refuses it.
        m_trimWidth = 0;
        return;
    }
    // The reverse of showWidth: the allowance is added in units, before the conversion to points.
    // Running it again on the same text and unit gives the same width.
    m_trimWidth = ((*value + hangingAllowance()) *
                   sheetfields::pointsPerUnit(m_popWidthUnit->currentIndex()));
}

// The check comes before the first write, so a refused width leaves the checkbox settings unsaved
// too. The form !(width > 0) also catches NaN, which a plain width <= 0 would let through;
// isfinite stops infinity.
bool Vx5TrimSettingsPanel::getCurrentStates()
{
    // Read here as well, so that the result does not depend on editingFinished having been emitted
    // before the button's click.
    trimWidthChanged();
    // Lines cannot be laid out at no width.
    if (!(m_trimWidth > 0) || !std::isfinite(m_trimWidth)) {
        platform::Alert::beep();
        return false;
    }
    // Each write keeps only what differs from the factory value.
    trimDefaults().setBool(settingskey::addPrefix, m_chkboxAddPrefix->isChecked());
    trimDefaults().setBool(settingskey::trimmingRemovesLineFeeds, m_chkboxRemoveLFs->isChecked());
    trimDefaults().setBool(settingskey::trimmingAutoIndent, m_chkboxAutoIndent->isChecked());
    trimDefaults().setInteger(settingskey::trimmingUnit, m_popWidthUnit->currentIndex());
    trimDefaults().setDouble(settingskey::trimmingWidth, m_trimWidth);
    return true;
}

// On a refused width the sheet stays open for a correction, and the result is false.
bool Vx5TrimSettingsPanel::setClicked()
{
    if (!getCurrentStates())
        return false;
    done(1);
    return true;
}

bool Vx5TrimSettingsPanel::trimLinesClicked()
{
    if (!getCurrentStates())
        return false;
    // The settings are stored and the sheet is closed before the document is asked to wrap.
    // m_document is a QPointer, so if the document is gone the wrap is skipped and the stored
    // settings remain.
    done(1);
    if (m_document)
        m_document->trimLines(nullptr);
    return true;
}

void Vx5TrimSettingsPanel::cancelClicked()
{
    // Nothing is written, but an edited m_trimWidth stays in the panel until dispCurrentStates
    // loads the stored one again.
    done(0);
}
