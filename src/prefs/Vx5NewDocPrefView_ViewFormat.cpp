// The view and format settings of the New Document pane.
#include "prefs/Vx5NewDocPrefView.h"

#include "app/Vx5DocumentController.h"
#include "document/SheetFields.h"
#include "document/Vx5Document.h"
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

void check(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

int rulerUnit()
{
    return int(std::clamp<qint64>(defaults().integerForKey(QStringLiteral("Vx5RulerUnit")), 0, 3));
}

} // namespace

void Vx5NewDocPrefView::dispViewSettings()
{
    check(m_radioWrapToPage, defaults().integerForKey(QStringLiteral("Vx5WindowType")) == 1 ? 1 : 0);
    m_fieldWinWidth->setText(formatNumber(defaults().doubleForKey(QStringLiteral("Vx5WindowWidth"))));
    m_fieldWinHeight->setText(
        formatNumber(defaults().doubleForKey(QStringLiteral("Vx5WindowHeight"))));
    m_chkBoxToolBar->setChecked(defaults().boolForKey(QStringLiteral("Vx5ShowToolBar")));
    m_chkBoxRuler->setChecked(defaults().boolForKey(QStringLiteral("Vx5ShowRuler")));
    m_chkBoxLineNumber->setChecked(defaults().boolForKey(QStringLiteral("Vx5ShowLineNumber")));
    m_chkBoxShowControlCode->setChecked(
        defaults().boolForKey(QStringLiteral("Vx5ShowControlCode")));
    const qint64 invisibles = defaults().integerForKey(QStringLiteral("Vx5ShowInvisibles"));
    for (int bit = 0; bit < m_invisibles.size(); ++bit)
        m_invisibles[bit]->setChecked(invisibles & (qint64(1) << bit));
    m_popLineNumberWidth->setCurrentIndex(
        defaults().integerForKey(QStringLiteral("Vx5LineNumberWidth")) == 40 ? 0 : 1);
    m_popLineNumberUnit->setCurrentIndex(
        defaults().integerForKey(QStringLiteral("Vx5LineNumberUnit")) == 0 ? 0 : 1);
    m_popRulerUnit->setCurrentIndex(rulerUnit());
    const int scaleItem = views::ScaleFactorTable::itemForFactor(
        float(defaults().doubleForKey(QStringLiteral("Vx5ScaleOfView"))));
    if (scaleItem >= 0) // a scale off the table keeps the pop-up's selection
        m_popViewScale->setCurrentIndex(scaleItem);
}

void Vx5NewDocPrefView::dispFormatSettings()
{
    check(m_radioPlainOrRich, defaults().boolForKey(QStringLiteral("Vx5PlainText")) ? 0 : 1);
    check(m_radioHoriOrVert, defaults().boolForKey(QStringLiteral("Vx7_HoriOrVert")) ? 1 : 0);
    const qint64 widthType = defaults().integerForKey(QStringLiteral("Vx5DocWidthType"));
    check(m_radioDocWidth, widthType >= 0 && widthType <= 3 ? int(widthType) : 1);
    m_popWidthUnit->setCurrentIndex(rulerUnit());
    m_popTabUnit->setCurrentIndex(rulerUnit());
    m_popWordWrapping->setCurrentIndex(int(
        std::clamp<qint64>(defaults().integerForKey(QStringLiteral("Vx5WordwrappingMode")), 0, 2)));
    dispDocumentWidth();
    m_fieldTabWidth->setText(formatNumber(defaults().doubleForKey(QStringLiteral("Vx5TabWidth")) /
                                          pointsPerUnit(m_popTabUnit->currentIndex())));
    m_chkBoxSpacesForTab->setChecked(
        defaults().boolForKey(QStringLiteral("Vx5_InsertSpacesForTab")));
    m_fieldLineSpace->setText(formatNumber(defaults().doubleForKey(QStringLiteral("Vx5LineSpace"))));
    m_chkBoxAutoIndent->setChecked(defaults().boolForKey(QStringLiteral("Vx5AutoIndent")));
    m_chkBoxWrappedLine->setChecked(defaults().boolForKey(QStringLiteral("Vx5WrappedIndentFlag")));
    m_fieldWrappedLine->setText(
        formatNumber(defaults().doubleForKey(QStringLiteral("Vx5WrappedIndentValue"))));
    m_popNewDocName->setCurrentIndex(int(std::clamp<qint64>(
        defaults().integerForKey(QStringLiteral("Vx5NewDocumentNameType")), 0, 4)));
}

void Vx5NewDocPrefView::changeWrapToPgae()
{
    storeSetting(QStringLiteral("Vx5WindowType"), m_radioWrapToPage->checkedId());
}

void Vx5NewDocPrefView::changeWinWidth()
{
    if (const auto width = numberIn(m_fieldWinWidth))
        storeSetting(QStringLiteral("Vx5WindowWidth"), *width);
}

void Vx5NewDocPrefView::changeWinHeight()
{
    if (const auto height = numberIn(m_fieldWinHeight))
        storeSetting(QStringLiteral("Vx5WindowHeight"), *height);
}

void Vx5NewDocPrefView::enableInvisibles()
{
    qint64 mask = 0;
    for (int bit = 0; bit < m_invisibles.size(); ++bit) {
        if (m_invisibles[bit]->isChecked())
            mask |= qint64(1) << bit;
    }
    storeSetting(QStringLiteral("Vx5ShowInvisibles"), mask);
}

void Vx5NewDocPrefView::changeLineNumberWidth()
{
    storeSetting(QStringLiteral("Vx5LineNumberWidth"),
                 m_popLineNumberWidth->currentIndex() == 0 ? 40 : 24);
}

void Vx5NewDocPrefView::changeLineNumberUnit()
{
    storeSetting(QStringLiteral("Vx5LineNumberUnit"), m_popLineNumberUnit->currentIndex() == 0 ? 0 : 1);
}

void Vx5NewDocPrefView::changeRulerUnit()
{
    storeSetting(QStringLiteral("Vx5RulerUnit"), m_popRulerUnit->currentIndex());
}

void Vx5NewDocPrefView::changeViewScale()
{
    const int item = m_popViewScale->currentIndex();
    if (item >= 0 && item < views::ScaleFactorTable::count())
        storeSetting(QStringLiteral("Vx5ScaleOfView"), double(views::ScaleFactorTable::factorAt(item)));
}

void Vx5NewDocPrefView::changePlainOrRich()
{
    storeSetting(QStringLiteral("Vx5PlainText"), m_radioPlainOrRich->checkedId() == 0);
}

void Vx5NewDocPrefView::changeHoriOrVert()
{
    const bool vertical = m_radioHoriOrVert->checkedId() == 1;
    // The ruled paper's vertical switch stores the direction and moves the line spacing.
    m_chkboxVertical->setChecked(vertical);
    verticalLayoutClicked();
    storeSetting(QStringLiteral("Vx7_HoriOrVert"), vertical);
}

void Vx5NewDocPrefView::changeDocWidthType()
{
    storeSetting(QStringLiteral("Vx5DocWidthType"), m_radioDocWidth->checkedId());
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

void Vx5NewDocPrefView::dispDocumentWidth()
{
    const auto units = widthUnits(m_popWidthUnit->currentIndex(), m_popWordWrapping->currentIndex());
    m_fieldDocWidth->setText(
        formatNumber(units.shownWidth(defaults().doubleForKey(QStringLiteral("Vx5DocWidth")))));
}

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
    const auto units = widthUnits(m_popWidthUnit->currentIndex(), m_popWordWrapping->currentIndex());
    storeSetting(QStringLiteral("Vx5DocWidth"),
                 qint64(std::trunc(units.storedWidth(std::trunc(*shown)))));
    dispDocumentWidth();
}

void Vx5NewDocPrefView::changeWordwrapping()
{
    storeSetting(QStringLiteral("Vx5WordwrappingMode"), m_popWordWrapping->currentIndex());
    dispDocumentWidth();
}

void Vx5NewDocPrefView::changeWidthUnit()
{
    dispDocumentWidth();
}

void Vx5NewDocPrefView::changeTabWidth()
{
    if (!m_fieldTabWidth->isModified())
        return; // leaving the field stores nothing the user did not type
    const auto shown = numberIn(m_fieldTabWidth);
    const double width = shown ? *shown * pointsPerUnit(m_popTabUnit->currentIndex()) : 0;
    if (!(width > 0) || width > 1e6) {
        platform::Alert::beep();
        changeTabUnit();
        return;
    }
    storeSetting(QStringLiteral("Vx5TabWidth"), width);
}

void Vx5NewDocPrefView::changeTabUnit()
{
    m_fieldTabWidth->setText(formatNumber(defaults().doubleForKey(QStringLiteral("Vx5TabWidth")) /
                                          pointsPerUnit(m_popTabUnit->currentIndex())));
}

void Vx5NewDocPrefView::copyWindowSize()
{
    Vx5DocumentController *controller = Vx5DocumentController::sharedDocumentController();
    Vx5Document *document = controller ? controller->currentDocumentOfNthWindow(1) : nullptr;
    QWidget *window = document ? static_cast<QWidget *>(document->window()) : nullptr;
    if (!window) {
        platform::Alert::beep();
        return;
    }
    const QRect frame = window->frameGeometry();
    storeSetting(QStringLiteral("Vx5WindowWidth"), double(frame.width()));
    storeSetting(QStringLiteral("Vx5WindowHeight"), double(frame.height()));
    dispViewSettings();
}

void Vx5NewDocPrefView::reverToDefaultViewSetting(QObject *sender)
{
    revertKeysAndAlert({"Vx5ShowToolBar", "Vx5ShowRuler", "Vx5ShowLineNumber",
                        "Vx5ShowInvisibles", "Vx5LineNumberWidth", "Vx5RulerUnit",
                        "Vx5WindowType", "Vx5LineNumberUnit", "Vx5ScaleOfView",
                        "Vx5WindowHeight", "Vx5WindowWidth"},
                       sender);
}

void Vx5NewDocPrefView::reverToDefaultFormatSetting(QObject *sender)
{
    revertKeysAndAlert({"Vx5DocWidthType", "Vx5DocWidth", "Vx5WordwrappingMode", "Vx5PlainText",
                        "Vx7_HoriOrVert", "Vx5TabWidth", "Vx5_InsertSpacesForTab",
                        "Vx5LineSpace", "Vx5AutoIndent", "Vx5WrappedIndentFlag",
                        "Vx5WrappedIndentValue", "Vx5NewDocumentNameType"},
                       sender);
}
