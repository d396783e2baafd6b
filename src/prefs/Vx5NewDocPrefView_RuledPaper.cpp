// The ruled paper new documents take, edited in the New Document pane.
#include "prefs/Vx5NewDocPrefView.h"

#include "document/RuledPaperFields.h"
#include "document/SheetFields.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/RuledPaperEditing.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/NewDocPrefControls.h"
#include "views/Vx5ColorWell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace newdocprefcontrols;
using pageview::EditOutcome;
using pageview::RuledPaperEditing;
using platform::localized;
using ruledpaperfields::beepUnlessTaken;
using ruledpaperfields::integerIn;
using sheetfields::formatNumber;
using sheetfields::numberIn;

// The controls below the Use Ruled Paper check box sit in their own widget, m_groupRuledParper, so
// dispRuledPaper can disable them all at once while the check box stays clickable. Check boxes
// report through clicked and the pop-up through activated; Qt sends both for user actions only, so
// filling the controls from the stored paper does not store it again.
QWidget *Vx5NewDocPrefView::makeRuledPaperGroup()
{
    auto *box = new QGroupBox(localized("Ruled Paper"));
    box->setObjectName(QStringLiteral("ruledPaperBox"));
    auto *layout = new QVBoxLayout(box);
    m_chkboxUseRuledParper = checkBox(box, "chkboxUseRuledParper", localized("Use Ruled Paper"));
    connect(m_chkboxUseRuledParper, &QCheckBox::clicked, this, [this] { useRuledPaperClicked(); });
    layout->addWidget(m_chkboxUseRuledParper);

    m_groupRuledParper = new QWidget(box);
    m_groupRuledParper->setObjectName(QStringLiteral("groupRuledParper"));
    auto *grid = new QGridLayout(m_groupRuledParper);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget *group = m_groupRuledParper;

    m_fieldBaseFont = readOnlyField(group, "fieldBaseFont");
    QPushButton *baseFont = pushButton(group, "baseFontButton", "Base Font...");
    connect(baseFont, &QPushButton::clicked, this, [this] { changeBaseFontClicked(); });
    grid->addWidget(label(group, "Base Font:"), 0, 0);
    grid->addWidget(m_fieldBaseFont, 0, 1, 1, 3);
    grid->addWidget(baseFont, 0, 4);

    m_fieldBaseCharacter = new QLineEdit(group);
    m_fieldBaseCharacter->setObjectName(QStringLiteral("fieldBaseCharacter"));
    m_fieldBaseCharacter->setMaximumWidth(50);
    m_fieldLineSpacing = numberField(group, "fieldLineSpacing");
    connect(m_fieldBaseCharacter, &QLineEdit::editingFinished, this,
            [this] { changeBaseCharacter(); });
    connect(m_fieldLineSpacing, &QLineEdit::editingFinished, this, [this] { changeLineSpacing(); });
    grid->addWidget(label(group, "Base Character:"), 1, 0);
    grid->addWidget(m_fieldBaseCharacter, 1, 1);
    grid->addWidget(label(group, "Line Spacing:"), 1, 2);
    grid->addWidget(m_fieldLineSpacing, 1, 3);

    m_cellSizeSlider = new QSlider(Qt::Horizontal, group);
    m_cellSizeSlider->setObjectName(QStringLiteral("cellSizeSlider"));
    // The slider clamps to this range, so a stored font size of 96 shows as 72.
    m_cellSizeSlider->setRange(6, 72);
    // Unlike clicked, valueChanged also fires when code moves the slider, which is why
    // fillRuledPaperFields blocks its signals.
    connect(m_cellSizeSlider, &QSlider::valueChanged, this, [this] { changeCellSize(); });
    m_fieldCellWidth = readOnlyField(group, "fieldCellWidth");
    m_fieldCellHeight = readOnlyField(group, "fieldCellHeight");
    grid->addWidget(label(group, "Cell Size:"), 2, 0);
    grid->addWidget(m_cellSizeSlider, 2, 1);
    auto *cell = new QHBoxLayout;
    cell->addWidget(m_fieldCellWidth);
    cell->addWidget(new QLabel(QStringLiteral("×"), group));
    cell->addWidget(m_fieldCellHeight);
    grid->addLayout(cell, 2, 2, 1, 2);

    m_chkboxFitToPage = checkBox(group, "chkboxFitToPage", localized("Fit to Page"));
    m_fieldNumRows = numberField(group, "fieldNumRows");
    m_fieldNumColumns = numberField(group, "fieldNumColumns");
    m_charactersInPage = readOnlyField(group, "charactersInPage");
    connect(m_chkboxFitToPage, &QCheckBox::clicked, this, [this] { fitToPageClicked(); });
    connect(m_fieldNumRows, &QLineEdit::editingFinished, this, [this] { changeNumRows(); });
    connect(m_fieldNumColumns, &QLineEdit::editingFinished, this, [this] { changeNumColumns(); });
    grid->addWidget(m_chkboxFitToPage, 3, 0);
    grid->addWidget(label(group, "Rows:"), 3, 1, Qt::AlignRight);
    grid->addWidget(m_fieldNumRows, 3, 2);
    grid->addWidget(label(group, "Columns:"), 4, 1, Qt::AlignRight);
    grid->addWidget(m_fieldNumColumns, 4, 2);
    grid->addWidget(label(group, "Characters:"), 3, 3, Qt::AlignRight);
    grid->addWidget(m_charactersInPage, 3, 4);

    // The item order matters: the index is stored as the paper type, 0 for Lines, 1 for Grid and 2
    // for Boxes.
    m_popPaperType =
        popUp(group, "popPaperType", {localized("Lines"), localized("Grid"), localized("Boxes")});
    m_ruleColorWell = new Vx5ColorWell(group);
    m_ruleColorWell->setObjectName(QStringLiteral("ruleColorWell"));
    m_fieldLineThickness = numberField(group, "fieldLineThickness");
    connect(m_popPaperType, &QComboBox::activated, this, [this] { paperTypeSelected(); });
    connect(m_ruleColorWell, &Vx5ColorWell::colorChanged, this, [this] { chaneRuleColor(); });
    connect(m_fieldLineThickness, &QLineEdit::editingFinished, this,
            [this] { chaneLineThickness(); });
    grid->addWidget(label(group, "Paper Type:"), 5, 0);
    grid->addWidget(m_popPaperType, 5, 1);
    grid->addWidget(m_ruleColorWell, 5, 2);
    grid->addWidget(label(group, "Thickness:"), 5, 3, Qt::AlignRight);
    grid->addWidget(m_fieldLineThickness, 5, 4);

    m_chkboxVertical = checkBox(group, "chkboxVertical", localized("Vertical"));
    connect(m_chkboxVertical, &QCheckBox::clicked, this, [this] { verticalLayoutClicked(); });
    grid->addWidget(m_chkboxVertical, 6, 0);
    layout->addWidget(m_groupRuledParper);
    return box;
}

// Decodes the archive afresh on each call and returns a copy, so changes to it last only if they
// go through storeRuledPaper. When unarchive yields no value, the result is a default-constructed
// paper.
Vx6RuledPaper Vx5NewDocPrefView::storedRuledPaper() const
{
    return Vx6RuledPaper::unarchive(defaults().dataForKey(settingskey::ruledPaper))
        .value_or(Vx6RuledPaper());
}

// The paper is kept as one archive under one key, so changing a single property means reading,
// altering and writing the whole of it.
void Vx5NewDocPrefView::storeRuledPaper(const Vx6RuledPaper &paper)
{
    defaults().setData(settingskey::ruledPaper, paper.archive());
}

// The shared path for the edits of this group: load a copy of the paper, let the callback change
// it, store it, then refill the controls if asked. The paper is written back even when the
// callback refuses a value. The direction comes from the check box here but from the defaults in
// dispRuledPaper, so a caller that changes it must store it first.
void Vx5NewDocPrefView::editRuledPaper(const std::function<void(RuledPaperEditing &)> &edit,
                                       bool redisplay)
{
    Vx6RuledPaper paper = storedRuledPaper();
    // The editing object refers to the local paper, so what the callback changes is what gets
    // stored below.
    RuledPaperEditing editing{paper, QSizeF(m_docWidth, m_docHeight),
                              m_chkboxVertical->isChecked()};
    edit(editing);
    storeRuledPaper(paper);
    if (redisplay)
        dispRuledPaper();
}

// Refills the group from the defaults, not from the controls, so refused input is replaced by what
// is stored. The row and column fields are left as they are while ruled paper is off.
void Vx5NewDocPrefView::dispRuledPaper()
{
    Vx6RuledPaper paper = storedRuledPaper();
    const bool vertical = defaults().boolForKey(settingskey::verticalLayout);
    m_chkboxVertical->setChecked(vertical);
    fillRuledPaperFields(paper, vertical);
    const bool drawn = paper.drawRuledPaper();
    m_groupRuledParper->setEnabled(drawn);
    if (!drawn)
        return;
    const RuledPaperEditing editing{paper, QSizeF(m_docWidth, m_docHeight), vertical};
    // A fitted paper shows the largest counts for the current document size and direction;
    // otherwise the counts held in the paper are shown.
    if (paper.fitToPage())
        showRowsAndColumns(editing.maxRows(), editing.maxColumns(), true);
    else
        showRowsAndColumns(paper.numOfRows(), paper.numOfColumns(), false);
}

void Vx5NewDocPrefView::fillRuledPaperFields(const Vx6RuledPaper &paper, bool vertical)
{
    m_chkboxUseRuledParper->setChecked(paper.drawRuledPaper());
    m_chkboxFitToPage->setChecked(paper.fitToPage());
    m_fieldBaseFont->setText(fontDescription(paper.baseFont()));
    m_fieldBaseCharacter->setText(paper.baseCharacter());
    // A type outside 0 to 2 clears the selection instead of showing a wrong item.
    m_popPaperType->setCurrentIndex(
        paper.paperType() >= 0 && paper.paperType() <= 2 ? paper.paperType() : -1);
    m_ruleColorWell->setColor(paper.lineColor());
    m_fieldLineThickness->setText(formatNumber(paper.lineThickness()));
    // The editing object needs a paper it may change, and the parameter is const, so it works on a
    // copy.
    Vx6RuledPaper shown = paper;
    const RuledPaperEditing editing{shown, QSizeF(m_docWidth, m_docHeight), vertical};
    m_fieldLineSpacing->setText(formatNumber(editing.shownLineSpacing()));
    m_fieldCellWidth->setText(formatNumber(paper.characterWidthWithVerticalFlag(vertical)));
    m_fieldCellHeight->setText(formatNumber(paper.characterHeightWithVerticalFlag(vertical)));
    // Without the blocker, setValue could call changeCellSize and write to the paper during a mere
    // display. A font size of 10.5 becomes 10 on the slider, and that 10 would then be applied as
    // an edit.
    const QSignalBlocker quiet(m_cellSizeSlider);
    m_cellSizeSlider->setValue(int(paper.baseFontSize()));
}

void Vx5NewDocPrefView::showRowsAndColumns(int rows, int columns, bool fitted)
{
    ruledpaperfields::showRowsAndColumns(m_fieldNumRows, m_fieldNumColumns, m_charactersInPage,
                                         rows, columns, fitted);
}

// The redisplay after the edit also enables or disables the rest of the group.
void Vx5NewDocPrefView::useRuledPaperClicked()
{
    const bool draw = m_chkboxUseRuledParper->isChecked();
    editRuledPaper([draw](RuledPaperEditing &editing) { editing.paper.setDrawRuledPaper(draw); });
}

// The counts are read before the edit because the redisplay rewrites both fields. Capturing by
// reference is fine here, as editRuledPaper runs the callback before it returns.
void Vx5NewDocPrefView::fitToPageClicked()
{
    const bool fit = m_chkboxFitToPage->isChecked();
    const int rows = integerIn(m_fieldNumRows);
    const int columns = integerIn(m_fieldNumColumns);
    editRuledPaper(
        [&](RuledPaperEditing &editing) { editing.changeFitToPage(fit, rows, columns); });
}

// Stores nothing itself; changeFont2 is what writes a new base font into the paper.
void Vx5NewDocPrefView::changeBaseFontClicked()
{
    openFontPanel(storedRuledPaper().baseFont(), FontTarget::RuledPaperFont);
}

// Redisplays afterwards, since the shown line spacing, cell size and slider position are all taken
// from the paper and can change with its font.
void Vx5NewDocPrefView::changeFont2(const QFont &font)
{
    editRuledPaper([&font](RuledPaperEditing &editing) { editing.changeBaseFont(font); });
}

// After the edit the field is refilled from the paper, so refused text does not stay in it.
void Vx5NewDocPrefView::changeBaseCharacter()
{
    const QString text = m_fieldBaseCharacter->text();
    editRuledPaper([&text](RuledPaperEditing &editing) {
        beepUnlessTaken(editing.changeBaseCharacter(text));
    });
}

// Text that is not a number is passed on as -1, so the edit still gives its verdict and the
// redisplay still replaces the text.
void Vx5NewDocPrefView::changeLineSpacing()
{
    const auto spacing = numberIn(m_fieldLineSpacing);
    editRuledPaper([&spacing](RuledPaperEditing &editing) {
        beepUnlessTaken(editing.changeLineSpacing(spacing.value_or(-1)));
    });
}

// Runs for each step of a drag, as QSlider tracks by default, so every step loads, edits and
// stores the paper. The redisplay sets the slider with its signals blocked, so this does not call
// itself.
void Vx5NewDocPrefView::changeCellSize()
{
    const int points = m_cellSizeSlider->value();
    editRuledPaper([points](RuledPaperEditing &editing) { editing.changeCellSize(points); });
}

// No redisplay is needed: the pop-up already shows the choice.
void Vx5NewDocPrefView::paperTypeSelected()
{
    const int type = m_popPaperType->currentIndex();
    editRuledPaper([type](RuledPaperEditing &editing) { editing.paper.setPaperType(type); }, false);
}

// Skipping the redisplay also keeps the well from being set again inside its own colorChanged
// signal.
void Vx5NewDocPrefView::chaneRuleColor()
{
    const QColor color = m_ruleColorWell->color();
    editRuledPaper([&color](RuledPaperEditing &editing) { editing.paper.setLineColor(color); },
                   false);
}

// The range is checked here, before any edit: 0 and 1000 are accepted, while 1001 or unreadable
// text beeps and brings back the stored thickness. An accepted number stays as typed, because this
// edit does not redisplay.
void Vx5NewDocPrefView::chaneLineThickness()
{
    const auto thickness = numberIn(m_fieldLineThickness);
    if (!thickness || *thickness < 0 || *thickness > 1000) {
        platform::Alert::beep();
        m_fieldLineThickness->setText(formatNumber(storedRuledPaper().lineThickness()));
        return;
    }
    editRuledPaper(
        [&thickness](RuledPaperEditing &editing) {
            editing.paper.setLineThickness(float(*thickness));
        },
        false);
}

void Vx5NewDocPrefView::changeNumRows()
{
    if (m_fieldNumRows->isReadOnly())
        return; // shown for the fitted page, not typed
    const int rows = integerIn(m_fieldNumRows);
    editRuledPaper(
        [rows](RuledPaperEditing &editing) { beepUnlessTaken(editing.changeNumOfRows(rows)); });
}

// As with the rows, a read-only field holds a calculated count, which must not be written into the
// paper as a chosen one.
void Vx5NewDocPrefView::changeNumColumns()
{
    if (m_fieldNumColumns->isReadOnly())
        return;
    const int columns = integerIn(m_fieldNumColumns);
    editRuledPaper([columns](RuledPaperEditing &editing) {
        beepUnlessTaken(editing.changeNumOfColumns(columns));
    });
}

// Switches the direction and carries the line spacing over. The order matters: the old spacing is
// worked out first, then the direction is stored, then the paper is changed and redisplayed.
void Vx5NewDocPrefView::verticalLayoutClicked()
{
    const bool vertical = m_chkboxVertical->isChecked();
    // The field shows the spacing rounded; while it is unedited the stored value is the exact
    // one, so turning the direction back and forth returns to the same spacing.
    Vx6RuledPaper before = storedRuledPaper();
    // The check box has already flipped, so !vertical is the direction the field's text was made
    // for.
    const double exact =
        RuledPaperEditing{before, QSizeF(m_docWidth, m_docHeight), !vertical}.shownLineSpacing();
    // If the field still holds the formatted text of the exact spacing, the exact value is used.
    // Otherwise the typed number counts, or 0 if it cannot be read.
    const double shownSpacing = formatNumber(exact) == m_fieldLineSpacing->text()
                                    ? exact
                                    : numberIn(m_fieldLineSpacing).value_or(0);
    // This must come before editRuledPaper, whose redisplay sets the check box from this key and
    // would otherwise turn it back.
    defaults().setBool(settingskey::verticalLayout, vertical);
    // Keeps the pane's direction radio buttons in step; button 1 is vertical and 0 horizontal.
    if (QAbstractButton *column = m_radioHoriOrVert->button(vertical ? 1 : 0))
        column->setChecked(true);
    editRuledPaper([vertical, shownSpacing](RuledPaperEditing &editing) {
        editing.changeVertical(vertical, shownSpacing);
    });
    defaults().synchronize();
}
