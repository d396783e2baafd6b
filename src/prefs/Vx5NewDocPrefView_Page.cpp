// The page margins, the printable area and the document properties of the New Document pane.
#include "prefs/Vx5NewDocPrefView.h"

#include "document/SheetFields.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/NewDocPrefControls.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace newdocprefcontrols;
using platform::localized;
using sheetfields::formatNumber;

namespace {

// Builds the page tab and the document properties tab and keeps their fields in step with the user
// defaults. Margins are stored in points and converted to the chosen unit only for display and
// input. An edited margin is checked against the cached printable area, stored, and then passed
// through dispAreaSize to the shared print info, after which the ruled paper is shown again.
// dispAreaSize must therefore have run before the first margin edit. The unit index selects the
// label text, the menu entry and the conversion factor alike, so their orders must agree.
const char *const kUnitStrings[] = {"pt.", "cm", "inches"};
const char *const kMarginKeys[] = {settingskey::topMargin, settingskey::bottomMargin,
                                   settingskey::leftMargin, settingskey::rightMargin};
// The order must match the titles and names in makePropertiesTab, because a field's position there
// is its index here.
const char *const kPropertyKeys[] = {settingskey::propertyAuthor, settingskey::propertyCompany,
                                     settingskey::propertyCopyright};

// The result is in points, whatever unit the pane is showing.
double marginFor(const char *key)
{
    return defaults().doubleForKey(QString::fromLatin1(key));
}

} // namespace

QWidget *Vx5NewDocPrefView::makePageTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *margins = new QGroupBox(localized("Margins"), tab);
    auto *grid = new QGridLayout(margins);

    m_popMarginUnit = new QToolButton(margins);
    m_popMarginUnit->setObjectName(QStringLiteral("popMarginUnit"));
    m_popMarginUnit->setText(localized("Unit"));
    m_popMarginUnit->setPopupMode(QToolButton::InstantPopup);
    m_marginUnitMenu = new QMenu(m_popMarginUnit);
    auto *units = new QActionGroup(m_marginUnitMenu);
    // The loop index becomes the unit index handed to unitSelected, so the menu order has to
    // follow kUnitStrings.
    for (int unit = 0; unit < 3; ++unit) {
        QAction *action = m_marginUnitMenu->addAction(localized(unit == 0   ? "Points"
                                                                : unit == 1 ? "Centimeters"
                                                                            : "Inches"));
        action->setCheckable(true);
        // An action group is exclusive by default, so ticking one unit clears the previous one.
        units->addAction(action);
        connect(action, &QAction::triggered, this, [this, unit] { unitSelected(unit); });
    }
    m_popMarginUnit->setMenu(m_marginUnitMenu);
    grid->addWidget(m_popMarginUnit, 0, 4);

    // The last two numbers are the grid row and the column of the title; the field and its unit
    // label go one column to the right. Top and Bottom thus use columns 0 and 1, Left and Right
    // use 2 and 3, and column 4 holds the unit button.
    const std::tuple<QLineEdit **, const char *, const char *, int, int> fields[] = {
        {&m_upMargin, "upMargin", "Top:", 0, 0},
        {&m_downMargin, "downMargin", "Bottom:", 1, 0},
        {&m_leftMargin, "leftMargin", "Left:", 0, 2},
        {&m_rightMargin, "rightMargin", "Right:", 1, 2}};
    for (const auto &[field, name, title, row, column] : fields) {
        *field = numberField(margins, name);
        auto *unitLabel = new QLabel(margins);
        m_unitLabels.append(unitLabel);
        auto *cell = new QHBoxLayout;
        cell->addWidget(*field);
        cell->addWidget(unitLabel);
        grid->addWidget(label(margins, title), row, column);
        grid->addLayout(cell, row, column + 1);
    }
    // editingFinished comes on Return and also when the field loses focus, which is why
    // changeMargin first asks whether anything was typed.
    connect(m_upMargin, &QLineEdit::editingFinished, this,
            [this] { changeMargin(m_upMargin, settingskey::topMargin); });
    connect(m_downMargin, &QLineEdit::editingFinished, this,
            [this] { changeMargin(m_downMargin, settingskey::bottomMargin); });
    connect(m_leftMargin, &QLineEdit::editingFinished, this,
            [this] { changeMargin(m_leftMargin, settingskey::leftMargin); });
    connect(m_rightMargin, &QLineEdit::editingFinished, this,
            [this] { changeMargin(m_rightMargin, settingskey::rightMargin); });

    m_fieldAreaWidth = readOnlyField(margins, "fieldAreaWidth");
    m_fieldAreaHeight = readOnlyField(margins, "fieldAreaHeight");
    auto *areaUnit = new QLabel(margins);
    areaUnit->setObjectName(QStringLiteral("areaUnit"));
    // Joining the list of margin labels lets dispMargins rename this one whenever the unit
    // changes.
    m_unitLabels.append(areaUnit);
    auto *area = new QHBoxLayout;
    area->addWidget(m_fieldAreaWidth);
    area->addWidget(new QLabel(QStringLiteral("×"), margins));
    area->addWidget(m_fieldAreaHeight);
    area->addWidget(areaUnit);
    grid->addWidget(label(margins, "Printable Area:"), 2, 0);
    grid->addLayout(area, 2, 1, 1, 3);
    layout->addWidget(margins);
    layout->addWidget(makeRuledPaperGroup());

    auto *foot = new QGridLayout;
    addRevertButton(foot, tab, "revertMarginSetting",
                    [this](QObject *sender) { reverToDefaultMarginSetting(sender); });
    layout->addLayout(foot);
    return tab;
}

// Changes only how lengths are shown; no stored margin is touched. Numbers outside 0 to 2 are
// refused because the index is used directly on kUnitStrings.
void Vx5NewDocPrefView::unitSelected(int unitIndex)
{
    if (unitIndex < 0 || unitIndex > 2)
        return;
    m_marginUnitIndex = unitIndex;
    dispCurrentStates();
}

void Vx5NewDocPrefView::dispMargins()
{
    // Dividing by points per unit turns stored points into the shown unit: a factor of 72 makes
    // 0.5 of a stored 36. Since setText clears a line edit's modified flag, refreshed fields count
    // as untouched for changeMargin.
    const double factor = sheetfields::pointsPerUnit(m_marginUnitIndex);
    m_upMargin->setText(formatNumber(marginFor(settingskey::topMargin) / factor));
    m_downMargin->setText(formatNumber(marginFor(settingskey::bottomMargin) / factor));
    m_leftMargin->setText(formatNumber(marginFor(settingskey::leftMargin) / factor));
    m_rightMargin->setText(formatNumber(marginFor(settingskey::rightMargin) / factor));
    for (QLabel *unitLabel : std::as_const(m_unitLabels))
        unitLabel->setText(localized(kUnitStrings[m_marginUnitIndex]));
    const QList<QAction *> actions = m_marginUnitMenu->actions();
    // setChecked does not emit triggered, so ticking the current unit here does not lead back into
    // unitSelected.
    for (int unit = 0; unit < actions.size(); ++unit)
        actions[unit]->setChecked(unit == m_marginUnitIndex);
}

// Hands the stored margins to the shared print info and reads back the area they leave. The area
// is cached unrounded in points for changeMargin; only the two fields are converted to the chosen
// unit.
void Vx5NewDocPrefView::dispAreaSize()
{
    Vx5SharedPrintInfo &printInfo = Vx5SharedPrintInfo::shared();
    // QMarginsF takes left, top, right, bottom, which differs from the order of the fields on the
    // pane.
    printInfo.setMargins(
        QMarginsF(marginFor(settingskey::leftMargin), marginFor(settingskey::topMargin),
                  marginFor(settingskey::rightMargin), marginFor(settingskey::bottomMargin)));
    const QSizeF area = printInfo.printableArea();
    m_docWidth = area.width();
    m_docHeight = area.height();
    const double factor = sheetfields::pointsPerUnit(m_marginUnitIndex);
    m_fieldAreaWidth->setText(formatNumber(m_docWidth / factor));
    m_fieldAreaHeight->setText(formatNumber(m_docHeight / factor));
}

void Vx5NewDocPrefView::changeMargin(QLineEdit *field, const QString &key)
{
    if (!field->isModified())
        return; // leaving the field stores nothing the user did not type
    const auto shown = sheetfields::numberIn(field);
    // A field that holds no number becomes -1, so the range check below rejects it together with
    // negative input.
    const double margin = shown ? *shown * sheetfields::pointsPerUnit(m_marginUnitIndex) : -1;
    // A margin must leave some of the paper to print on.
    const double previous = defaults().doubleForKey(key);
    const bool horizontal = key == QLatin1String(settingskey::leftMargin) ||
                            key == QLatin1String(settingskey::rightMargin);
    // The cached area already excludes this margin's old value, so adding it back gives the space
    // that the new value may use. With an area 451 points wide and an old left margin of 72, the
    // room is 523: 522 is accepted and 523 is refused.
    const double room = (horizontal ? m_docWidth : m_docHeight) + previous;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. dispMargins then puts the stored values back into the fields.
    if (!(margin >= 0) || margin >= room) {
        platform::Alert::beep();
        dispMargins();
        return;
    }
    // The margin must be stored first, because dispAreaSize reads all four from the defaults. The
    // ruled paper follows last, once the cached area is up to date.
    storeSetting(key, margin);
    dispAreaSize();
    dispRuledPaper();
}

// The ruled paper is reverted along with the margins, since its group sits on the same tab above
// this button.
void Vx5NewDocPrefView::reverToDefaultMarginSetting(QObject *sender)
{
    revertKeysAndAlert({settingskey::rightMargin, settingskey::leftMargin, settingskey::topMargin,
                        settingskey::bottomMargin, settingskey::ruledPaper},
                       sender);
}

QWidget *Vx5NewDocPrefView::makePropertiesTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    const char *titles[] = {"Author:", "Company:", "Copyright:"};
    const char *names[] = {"propertyAuthor", "propertyCompany", "propertyCopyright"};
    for (int cell = 0; cell < 3; ++cell) {
        auto *field = new QLineEdit(tab);
        field->setObjectName(QString::fromLatin1(names[cell]));
        connect(field, &QLineEdit::editingFinished, this,
                [this, cell] { changeDocumentProperties(cell); });
        grid->addWidget(label(tab, titles[cell]), cell, 0);
        grid->addWidget(field, cell, 1);
        // Fields are appended in cell order, so the list index, the cell number and the index into
        // kPropertyKeys are the same.
        m_matrixOfDocumentProperties.append(field);
    }
    QPushButton *revert = pushButton(tab, "revertProperties", "Revert to Defaults");
    connect(revert, &QPushButton::clicked, this, [this] { reverToDefaultProperties(); });
    // The empty row 3 takes the spare height and keeps the revert button at the bottom of the tab.
    grid->setRowStretch(3, 1);
    grid->addWidget(revert, 4, 0, 1, 2, Qt::AlignRight);
    return tab;
}

// The loop is bounded by the fields, so there must never be more fields than entries in
// kPropertyKeys.
void Vx5NewDocPrefView::dispProperties()
{
    for (int cell = 0; cell < m_matrixOfDocumentProperties.size(); ++cell)
        m_matrixOfDocumentProperties[cell]->setText(
            defaults().stringForKey(QString::fromLatin1(kPropertyKeys[cell])));
}

void Vx5NewDocPrefView::changeDocumentProperties(int cell)
{
    const int index = std::clamp(cell, 0, 2);
    // A typed text is always the user's.
    defaults().setString(QString::fromLatin1(kPropertyKeys[index]),
                         m_matrixOfDocumentProperties[index]->text());
    dispProperties();
}

// Takes no sender and shows no message, unlike the other reverts. The keys are removed before the
// fields are read again, so the display shows what the defaults return without them.
void Vx5NewDocPrefView::reverToDefaultProperties()
{
    for (const char *key : kPropertyKeys)
        defaults().removeObject(QString::fromLatin1(key));
    dispProperties();
}
