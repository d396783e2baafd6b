// The view and format settings of the New Document pane.
#include "prefs/Vx5NewDocPrefView.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "prefs/NewDocPrefControls.h"
#include "views/DocumentWidthUnits.h"
#include "views/ScaleFactorTable.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

using newdocprefcontrols::defaults;
using sheetfields::formatNumber;
using sheetfields::numberIn;
using sheetfields::pointsPerUnit;

namespace {

// An id the group does not have leaves the current selection alone.
void checkButton(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

// Limits the stored unit to the four pop-up items, so -1 reads as 0 and 7 as 3. The clamp works on
// the 64-bit value, before the conversion to int could cut it.
int rulerUnit()
{
    return int(std::clamp<qint64>(defaults().integerForKey(settingskey::rulerUnit), 0, 3));
}

} // namespace

// Loads the view controls from the defaults. Values the controls cannot represent are mapped to a
// fallback item rather than corrected in the defaults.
void Vx5NewDocPrefView::dispViewSettings()
{
    // Only a stored 1 selects button 1; any other value selects button 0.
    checkButton(m_radioWrapToPage, defaults().integerForKey(settingskey::windowType) == 1 ? 1 : 0);
    m_fieldWinWidth->setText(formatNumber(defaults().doubleForKey(settingskey::windowWidth)));
    m_fieldWinHeight->setText(formatNumber(defaults().doubleForKey(settingskey::windowHeight)));
    m_chkBoxToolBar->setChecked(defaults().boolForKey(settingskey::showToolBar));
    m_chkBoxRuler->setChecked(defaults().boolForKey(settingskey::showRuler));
    m_chkBoxLineNumber->setChecked(defaults().boolForKey(settingskey::showLineNumber));
    m_chkBoxShowControlCode->setChecked(defaults().boolForKey(settingskey::showControlCharacters));
    // Bit n belongs to the nth check box, so a mask of 5 checks the first and third.
    // enableInvisibles builds the same mask in reverse.
    const qint64 invisibles = defaults().integerForKey(settingskey::showInvisibles);
    for (int bit = 0; bit < m_invisibles.size(); ++bit)
        m_invisibles[bit]->setChecked(invisibles & (qint64(1) << bit));
    // Only 40 selects the first item; every other width shows as the second, which
    // changeLineNumberWidth stores as 24.
    m_popLineNumberWidth->setCurrentIndex(
        defaults().integerForKey(settingskey::lineNumberWidth) == 40 ? 0 : 1);
    m_popLineNumberUnit->setCurrentIndex(
        defaults().integerForKey(settingskey::lineNumberUnit) == 0 ? 0 : 1);
    m_popRulerUnit->setCurrentIndex(rulerUnit());
    const int scaleItem = views::ScaleFactorTable::itemForFactor(
        float(defaults().doubleForKey(settingskey::scaleOfView)));
    if (scaleItem >= 0) // a scale off the table keeps the pop-up's selection
        m_popViewScale->setCurrentIndex(scaleItem);
}

// Loads the format controls from the defaults. The unit and wrapping pop-ups have to be set before
// the document and tab widths, because both conversions read the pop-ups' current items.
void Vx5NewDocPrefView::dispFormatSettings()
{
    checkButton(m_radioPlainOrRich, defaults().boolForKey(settingskey::plainText) ? 0 : 1);
    checkButton(m_radioHoriOrVert, defaults().boolForKey(settingskey::verticalLayout) ? 1 : 0);
    const qint64 widthType = defaults().integerForKey(settingskey::docWidthType);
    // A type outside 0 to 3 falls back to button 1.
    checkButton(m_radioDocWidth, widthType >= 0 && widthType <= 3 ? int(widthType) : 1);
    // Both unit pop-ups start from the ruler unit; their own selections are not stored and only
    // affect how the widths are shown and read.
    m_popWidthUnit->setCurrentIndex(rulerUnit());
    m_popTabUnit->setCurrentIndex(rulerUnit());
    m_popWordWrapping->setCurrentIndex(
        int(std::clamp<qint64>(defaults().integerForKey(settingskey::wordWrappingMode), 0, 2)));
    dispDocumentWidth();
    // The tab width is stored in points. With 72 points to the unit, a stored 36 shows as 0.5.
    m_fieldTabWidth->setText(formatNumber(defaults().doubleForKey(settingskey::tabWidth) /
                                          pointsPerUnit(m_popTabUnit->currentIndex())));
    m_chkBoxSpacesForTab->setChecked(defaults().boolForKey(settingskey::insertSpacesForTab));
    m_fieldLineSpace->setText(formatNumber(defaults().doubleForKey(settingskey::lineSpacing)));
    m_chkBoxAutoIndent->setChecked(defaults().boolForKey(settingskey::autoIndent));
    m_chkBoxWrappedLine->setChecked(defaults().boolForKey(settingskey::wrappedIndentFlag));
    m_fieldWrappedLine->setText(
        formatNumber(defaults().doubleForKey(settingskey::wrappedIndentValue)));
    m_popNewDocName->setCurrentIndex(
        int(std::clamp<qint64>(defaults().integerForKey(settingskey::newDocumentNameType), 0, 4)));
}

void Vx5NewDocPrefView::changeWrapToPgae()
{
    storeSetting(settingskey::windowType, m_radioWrapToPage->checkedId());
}

// Text that does not read as a number is ignored without a beep, and the stored width stays.
void Vx5NewDocPrefView::changeWinWidth()
{
    if (const auto width = numberIn(m_fieldWinWidth))
        storeSetting(settingskey::windowWidth, *width);
}

void Vx5NewDocPrefView::changeWinHeight()
{
    if (const auto height = numberIn(m_fieldWinHeight))
        storeSetting(settingskey::windowHeight, *height);
}

// Rebuilds the whole mask from the check boxes, so one click rewrites every bit. With the first
// and fourth boxes checked the mask is 1 + 8 = 9.
void Vx5NewDocPrefView::enableInvisibles()
{
    qint64 mask = 0;
    for (int bit = 0; bit < m_invisibles.size(); ++bit) {
        if (m_invisibles[bit]->isChecked())
            mask |= qint64(1) << bit;
    }
    storeSetting(settingskey::showInvisibles, mask);
}

void Vx5NewDocPrefView::changeLineNumberWidth()
{
    storeSetting(settingskey::lineNumberWidth, m_popLineNumberWidth->currentIndex() == 0 ? 40 : 24);
}

void Vx5NewDocPrefView::changeLineNumberUnit()
{
    storeSetting(settingskey::lineNumberUnit, m_popLineNumberUnit->currentIndex() == 0 ? 0 : 1);
}

// The width and tab unit pop-ups are not touched here; they pick up the new unit when
// dispFormatSettings next runs.
void Vx5NewDocPrefView::changeRulerUnit()
{
    storeSetting(settingskey::rulerUnit, m_popRulerUnit->currentIndex());
}

// The check keeps an empty selection, index -1, or an index past the table from reaching factorAt.
void Vx5NewDocPrefView::changeViewScale()
{
    const int item = m_popViewScale->currentIndex();
    if (item >= 0 && item < views::ScaleFactorTable::count())
        storeSetting(settingskey::scaleOfView, double(views::ScaleFactorTable::factorAt(item)));
}

// Button 0 is plain text, so the stored flag is true for id 0, matching dispFormatSettings.
void Vx5NewDocPrefView::changePlainOrRich()
{
    storeSetting(settingskey::plainText, m_radioPlainOrRich->checkedId() == 0);
}

void Vx5NewDocPrefView::changeHoriOrVert()
{
    const bool vertical = m_radioHoriOrVert->checkedId() == 1;
    // The ruled paper's vertical switch stores the direction and moves the line spacing.
    m_chkboxVertical->setChecked(vertical);
    // setChecked does not send clicked, so the handler has to be called directly. It reads the
    // direction from the check box, which therefore must be set first.
    verticalLayoutClicked();
    // The handler has already written this value to the defaults; here it also goes through
    // storeSetting, like the other settings of the pane.
    storeSetting(settingskey::verticalLayout, vertical);
}

void Vx5NewDocPrefView::changeDocWidthType()
{
    storeSetting(settingskey::docWidthType, m_radioDocWidth->checkedId());
}

namespace {

views::DocumentWidthUnits widthUnits(int unit, int wrappingMode)
{
    views::DocumentWidthUnits units;
    units.pointsPerUnit = pointsPerUnit(unit);
    units.unit = unit;
    units.wrappingMode = wrappingMode;
    return units;
}

} // namespace

// Shows the stored width in the chosen unit and wrapping mode without changing it. setText also
// clears the field's modified flag, so leaving the field afterwards stores nothing.
void Vx5NewDocPrefView::dispDocumentWidth()
{
    const auto units =
        widthUnits(m_popWidthUnit->currentIndex(), m_popWordWrapping->currentIndex());
    m_fieldDocWidth->setText(
        formatNumber(units.shownWidth(defaults().doubleForKey(settingskey::docWidth))));
}

// Takes a typed width through four steps: reject what is unreadable, not positive or above 1e6,
// drop the fraction, convert it for the unit and wrapping mode, and store the whole part.
void Vx5NewDocPrefView::changeDocWidth()
{
    if (!m_fieldDocWidth->isModified())
        return; // leaving the field stores nothing the user did not type
    const auto shown = numberIn(m_fieldDocWidth);
    if (!shown || *shown <= 0 || *shown > 1e6) {
        platform::Alert::beep();
        dispDocumentWidth();
        return;
    }
    const auto units =
        widthUnits(m_popWidthUnit->currentIndex(), m_popWordWrapping->currentIndex());
    // The fraction is dropped twice: 80.7 is converted as 80, and the converted width is cut to an
    // integer as well.
    storeSetting(settingskey::docWidth, qint64(std::trunc(units.storedWidth(std::trunc(*shown)))));
    // Shows the width as it was really stored, which can differ from what was typed.
    dispDocumentWidth();
}

// The stored width stays the same, but the number shown for it depends on the wrapping mode, so
// the field is refreshed after the pop-up has changed.
void Vx5NewDocPrefView::changeWordwrapping()
{
    storeSetting(settingskey::wordWrappingMode, m_popWordWrapping->currentIndex());
    dispDocumentWidth();
}

// Nothing is stored: the unit only changes how the same width is displayed.
void Vx5NewDocPrefView::changeWidthUnit()
{
    dispDocumentWidth();
}

// The input is converted to points before the range check, so the limit of 1e6 applies to points,
// not to the shown number. With 72 points to the unit, a typed 2 is stored as 144.
void Vx5NewDocPrefView::changeTabWidth()
{
    if (!m_fieldTabWidth->isModified())
        return; // leaving the field stores nothing the user did not type
    const auto shown = numberIn(m_fieldTabWidth);
    const double width = shown ? *shown * pointsPerUnit(m_popTabUnit->currentIndex()) : 0;
    // Unreadable text has become 0 and is refused here too. Writing the test as !(width > 0) also
    // refuses NaN, which width <= 0 would let through.
    if (!(width > 0) || width > 1e6) {
        platform::Alert::beep();
        // Called for its effect on the field: it puts the stored tab width back.
        changeTabUnit();
        return;
    }
    storeSetting(settingskey::tabWidth, width);
}

void Vx5NewDocPrefView::changeTabUnit()
{
    m_fieldTabWidth->setText(formatNumber(defaults().doubleForKey(settingskey::tabWidth) /
                                          pointsPerUnit(m_popTabUnit->currentIndex())));
}

// Copies the size of an open document window into the settings. With no document or no window it
// beeps and leaves both values alone.
void Vx5NewDocPrefView::copyWindowSize()
{
    Vx5Document *document = editorServices().currentDocumentOfNthWindow(1);
    QWidget *window = document ? document->windowWidget() : nullptr;
    if (!window) {
        platform::Alert::beep();
        return;
    }
    // frameGeometry includes the title bar and borders, so the stored size is that of the whole
    // window rather than its content.
    const QRect frame = window->frameGeometry();
    storeSetting(settingskey::windowWidth, double(frame.width()));
    storeSetting(settingskey::windowHeight, double(frame.height()));
    dispViewSettings();
}

// Only the keys listed here are handed over, so the format settings keep their values.
void Vx5NewDocPrefView::reverToDefaultViewSetting(QObject *sender)
{
    revertKeysAndAlert(
        {settingskey::showToolBar, settingskey::showRuler, settingskey::showLineNumber,
         settingskey::showInvisibles, settingskey::lineNumberWidth, settingskey::rulerUnit,
         settingskey::windowType, settingskey::lineNumberUnit, settingskey::scaleOfView,
         settingskey::windowHeight, settingskey::windowWidth},
        sender);
}

// The ruler unit, from which the width and tab pop-ups start, is in the view list and not in this
// one.
void Vx5NewDocPrefView::reverToDefaultFormatSetting(QObject *sender)
{
    revertKeysAndAlert({settingskey::docWidthType, settingskey::docWidth,
                        settingskey::wordWrappingMode, settingskey::plainText,
                        settingskey::verticalLayout, settingskey::tabWidth,
                        settingskey::insertSpacesForTab, settingskey::lineSpacing,
                        settingskey::autoIndent, settingskey::wrappedIndentFlag,
                        settingskey::wrappedIndentValue, settingskey::newDocumentNameType},
                       sender);
}
