/*
 * Edits a copy of a document's ruled-paper settings. The handlers change m_ruledPaper, many
 * through a short-lived RuledPaperEditing, and dispRuledPaper then writes the copy back to the
 * controls, so an entry that was refused gives way to the value still in force. The document's
 * settings change only in setClicked, which may also refit its text; Cancel just closes the sheet.
 * Call setDocument before setMyRuledPaper, because showing the settings takes the page size and
 * the writing direction from the document.
 */
#include "document/Vx5RuledPaperSheet.h"

#include "document/RuledPaperFields.h"
#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "pageview/RuledPaperEditing.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "views/Vx5ColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using pageview::EditOutcome;
using pageview::RuledPaperEditing;
using platform::localized;
using ruledpaperfields::beepUnlessTaken;
using ruledpaperfields::integerIn;
using sheetfields::formatNumber;
using sheetfields::numberIn;

namespace {

// Fields that only show a value are plain line edits; those the user types into come from
// makeNumberField. The name becomes the object name, by which findChild can reach the field.
QLineEdit *sheetField(QWidget *parent, const char *name, bool readOnly)
{
    QLineEdit *made = readOnly ? new QLineEdit(parent) : sheetfields::makeNumberField(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setReadOnly(readOnly);
    return made;
}

QLabel *sheetLabel(QWidget *parent, const char *text)
{
    return new QLabel(localized(text), parent);
}

} // namespace

Vx5RuledPaperSheet::Vx5RuledPaperSheet(QWidget *parent)
    : QDialog(parent), m_chkboxUseRuledParper(new QCheckBox(localized("Use Ruled Paper"), this)),
      m_ruledPaperBox(new QGroupBox(this))
{
    setWindowTitle(localized("Ruled Paper"));
    // The fields are children of this box, so disabling it disables them together. The Use Ruled
    // Paper checkbox belongs to the sheet itself and stays usable to turn the paper on again.
    QGroupBox *box = m_ruledPaperBox;
    m_fieldBaseFont = sheetField(box, "fieldBaseFont", true);
    m_fieldBaseCharacter = new QLineEdit(box);
    m_fieldBaseCharacter->setObjectName(QStringLiteral("fieldBaseCharacter"));
    m_fieldBaseCharacter->setMaximumWidth(50);
    m_fieldCellWidth = sheetField(box, "fieldCellWidth", true);
    m_fieldCellHeight = sheetField(box, "fieldCellHeight", true);
    m_fieldLineSpacing = sheetField(box, "fieldLineSpacing", false);
    m_fieldNumColumns = sheetField(box, "fieldNumColumns", false);
    m_fieldNumRows = sheetField(box, "fieldNumRows", false);
    m_charactersInPage = sheetField(box, "charactersInPage", true);
    m_chkboxFitToPage = new QCheckBox(localized("Fit to Page"), box);
    m_popPaperType = new QComboBox(box);
    // The order matters: the index is stored as the paper type and read back as one, so Lines is
    // 0, Grid 1 and Boxes 2.
    m_popPaperType->addItems({localized("Lines"), localized("Grid"), localized("Boxes")});
    m_ruleColorWell = new Vx5ColorWell(box);
    m_fieldLineThickness = sheetField(box, "fieldLineThickness", false);
    m_cellSizeSlider = new QSlider(Qt::Horizontal, box);
    // Raising the minimum moves the slider from 0 to 6 and emits valueChanged. Nothing hears it,
    // since the slider is connected only further down.
    m_cellSizeSlider->setRange(6, 72);

    auto *grid = new QGridLayout(box);
    auto *baseFont = new QPushButton(localized("Base Font..."), box);
    grid->addWidget(sheetLabel(box, "Base Font:"), 0, 0);
    grid->addWidget(m_fieldBaseFont, 0, 1, 1, 3);
    grid->addWidget(baseFont, 0, 4);
    grid->addWidget(sheetLabel(box, "Base Character:"), 1, 0);
    grid->addWidget(m_fieldBaseCharacter, 1, 1);
    grid->addWidget(sheetLabel(box, "Line Spacing:"), 1, 2);
    grid->addWidget(m_fieldLineSpacing, 1, 3);
    grid->addWidget(sheetLabel(box, "Cell Size:"), 2, 0);
    grid->addWidget(m_cellSizeSlider, 2, 1);
    auto *cell = new QHBoxLayout;
    cell->addWidget(m_fieldCellWidth);
    cell->addWidget(new QLabel(QStringLiteral("×"), box));
    cell->addWidget(m_fieldCellHeight);
    grid->addLayout(cell, 2, 2, 1, 2);
    grid->addWidget(m_chkboxFitToPage, 3, 0);
    grid->addWidget(sheetLabel(box, "Rows:"), 3, 1, Qt::AlignRight);
    grid->addWidget(m_fieldNumRows, 3, 2);
    grid->addWidget(sheetLabel(box, "Columns:"), 4, 1, Qt::AlignRight);
    grid->addWidget(m_fieldNumColumns, 4, 2);
    grid->addWidget(sheetLabel(box, "Characters:"), 3, 3, Qt::AlignRight);
    grid->addWidget(m_charactersInPage, 3, 4);
    grid->addWidget(sheetLabel(box, "Paper Type:"), 5, 0);
    grid->addWidget(m_popPaperType, 5, 1);
    grid->addWidget(m_ruleColorWell, 5, 2);
    grid->addWidget(sheetLabel(box, "Thickness:"), 5, 3, Qt::AlignRight);
    grid->addWidget(m_fieldLineThickness, 5, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chkboxUseRuledParper);
    layout->addWidget(box);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    buttons->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QHBoxLayout *>(buttons->layout())->addStretch();
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    layout->addWidget(buttons);

    // clicked, activated and editingFinished are not emitted when code sets a value, so
    // dispRuledPaper can fill these controls without calling the handlers again.
    connect(m_chkboxUseRuledParper, &QCheckBox::clicked, this, [this] { useRuledPaperClicked(); });
    connect(baseFont, &QPushButton::clicked, this, [this] { changeBaseFontClicked(); });
    connect(m_fieldBaseCharacter, &QLineEdit::editingFinished, this,
            [this] { changeBaseCharacter(); });
    connect(m_fieldLineSpacing, &QLineEdit::editingFinished, this, [this] { changeLineSpacing(); });
    connect(m_chkboxFitToPage, &QCheckBox::clicked, this, [this] { fitToPageClicked(); });
    connect(m_popPaperType, &QComboBox::activated, this, [this] { paperTypeSelected(); });
    connect(m_ruleColorWell, &Vx5ColorWell::colorChanged, this, [this] { chaneRuleColor(); });
    connect(m_fieldLineThickness, &QLineEdit::editingFinished, this,
            [this] { chaneLineThickness(); });
    // valueChanged does fire for a value set by code, which is why dispRuledPaper blocks the
    // slider's signals.
    connect(m_cellSizeSlider, &QSlider::valueChanged, this, [this] { changeCellSize(); });
    connect(m_fieldNumRows, &QLineEdit::editingFinished, this, [this] { changeNumRows(); });
    connect(m_fieldNumColumns, &QLineEdit::editingFinished, this, [this] { changeNumColumns(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(set, &QPushButton::clicked, this, [this] { setClicked(); });
}

// Without a document the text counts as horizontal.
bool Vx5RuledPaperSheet::vertical() const
{
    return m_document && m_document->verticalLayoutFlag();
}

// The returned object works on m_ruledPaper itself: handlers drop it after one call and find the
// change in the copy. It is made anew each time so that it has the present page size and
// direction.
RuledPaperEditing Vx5RuledPaperSheet::editing()
{
    return RuledPaperEditing{m_ruledPaper, QSizeF(m_docWidth, m_docHeight), vertical()};
}

// Replaces any edits made so far. setDocument refreshes nothing, so a document set after this call
// shows only at the next dispRuledPaper.
void Vx5RuledPaperSheet::setMyRuledPaper(const Vx6RuledPaper &paper)
{
    m_ruledPaper = paper;
    dispRuledPaper();
}

// Measures the page, then fills the controls from the copy. Without a document the page keeps its
// last measured size, which is 0 by 0 at first.
void Vx5RuledPaperSheet::dispRuledPaper()
{
    if (m_document) {
        const QSizeF paper = m_document->paperSize();
        const QMarginsF margins = m_document->pageMargins();
        // A factor of zero or less counts as 1, which keeps the divisions below valid.
        const double scale =
            m_document->printScaleFactor() > 0 ? m_document->printScaleFactor() : 1.0;
        // The area inside the margins, in the text's own units before print scaling. A page 595
        // wide with margins of 72 on both sides, printed at 0.5, gives (595 - 144) / 0.5 = 902.
        m_docWidth = (paper.width() - margins.right() - margins.left()) / scale;
        m_docHeight = (paper.height() - margins.top() - margins.bottom()) / scale;
    }
    const bool v = vertical();
    const Vx6RuledPaper &paper = m_ruledPaper;
    m_chkboxUseRuledParper->setChecked(paper.drawRuledPaper());
    m_chkboxFitToPage->setChecked(paper.fitToPage());
    // One decimal is shown, so a size of 9 reads 9.0 after the family name.
    m_fieldBaseFont->setText(QStringLiteral("%1 - %2")
                                 .arg(paper.baseFont().family())
                                 .arg(paper.baseFontSize(), 3, 'f', 1));
    m_fieldBaseCharacter->setText(paper.baseCharacter());
    // A type outside 0 to 2 has no item; -1 leaves the pop-up with nothing selected.
    m_popPaperType->setCurrentIndex(
        paper.paperType() >= 0 && paper.paperType() <= 2 ? paper.paperType() : -1);
    m_ruleColorWell->setColor(paper.lineColor());
    m_fieldLineThickness->setText(formatNumber(paper.lineThickness()));
    m_fieldLineSpacing->setText(formatNumber(editing().shownLineSpacing()));
    m_fieldCellWidth->setText(formatNumber(paper.characterWidthWithVerticalFlag(v)));
    m_fieldCellHeight->setText(formatNumber(paper.characterHeightWithVerticalFlag(v)));
    {
        // The slider holds whole numbers from 6 to 72: a size of 10.5 shows as 10, one of 80 as
        // 72. Unblocked, that rounded value would go to changeCellSize as if the user had picked
        // it, and come back here.
        const QSignalBlocker quiet(m_cellSizeSlider);
        m_cellSizeSlider->setValue(int(paper.baseFontSize()));
    }
    m_ruledPaperBox->setEnabled(paper.drawRuledPaper());
    // With the paper off, the row, column and character fields keep what they last showed.
    if (!paper.drawRuledPaper())
        return;
    const RuledPaperEditing shown = editing();
    // A fitted page shows the most rows and columns it can hold, not the numbers stored in the
    // paper.
    if (paper.fitToPage())
        showRowsAndColumns(shown.maxRows(), shown.maxColumns(), true);
    else
        showRowsAndColumns(paper.numOfRows(), paper.numOfColumns(), false);
}

void Vx5RuledPaperSheet::showRowsAndColumns(int rows, int columns, bool fitted)
{
    ruledpaperfields::showRowsAndColumns(m_fieldNumRows, m_fieldNumColumns, m_charactersInPage,
                                         rows, columns, fitted);
}

void Vx5RuledPaperSheet::useRuledPaperClicked()
{
    m_ruledPaper.setDrawRuledPaper(m_chkboxUseRuledParper->isChecked());
    dispRuledPaper();
}

void Vx5RuledPaperSheet::changeBaseFontClicked()
{
    // Made at first use and kept for later ones, so the connection is made once. It has no
    // buttons: a font counts as chosen as soon as it is picked in the panel.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        m_fontPanel->setObjectName(QStringLiteral("fontPanel"));
        m_fontPanel->setOption(QFontDialog::NoButtons);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this,
                [this](const QFont &picked) { changeFont(picked); });
    }
    {
        const QSignalBlocker quiet(m_fontPanel); // showing the font is no choice
        m_fontPanel->setCurrentFont(m_ruledPaper.baseFont());
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

QFontDialog *Vx5RuledPaperSheet::fontPanel() const
{
    return m_fontPanel;
}

void Vx5RuledPaperSheet::changeFont(const QFont &font)
{
    editing().changeBaseFont(font);
    dispRuledPaper();
}

// A refused text is overwritten by the redisplay, which brings back the character still in the
// copy. The other fields' handlers work the same way.
void Vx5RuledPaperSheet::changeBaseCharacter()
{
    beepUnlessTaken(editing().changeBaseCharacter(m_fieldBaseCharacter->text()));
    dispRuledPaper();
}

void Vx5RuledPaperSheet::changeLineSpacing()
{
    // A text that gives no number is passed on as minus infinity, which lies below any minimum
    // spacing.
    beepUnlessTaken(editing().changeLineSpacing(numberIn(m_fieldLineSpacing).value_or(-INFINITY)));
    dispRuledPaper();
}

void Vx5RuledPaperSheet::fitToPageClicked()
{
    // The counts are read before the redisplay, so they are still those the fields showed when the
    // box was clicked.
    editing().changeFitToPage(m_chkboxFitToPage->isChecked(), integerIn(m_fieldNumRows),
                              integerIn(m_fieldNumColumns));
    dispRuledPaper();
}

// No redisplay is needed, as no other control depends on the type; the same goes for the rule
// colour.
void Vx5RuledPaperSheet::paperTypeSelected()
{
    m_ruledPaper.setPaperType(m_popPaperType->currentIndex());
}

void Vx5RuledPaperSheet::chaneRuleColor()
{
    m_ruledPaper.setLineColor(m_ruleColorWell->color());
}

void Vx5RuledPaperSheet::chaneLineThickness()
{
    const auto thickness = numberIn(m_fieldLineThickness);
    // Both ends are allowed: 0 and 1000 are taken, while 1000.5, a negative number or a text
    // without a number beeps and leaves the thickness alone.
    if (!thickness || *thickness < 0 || *thickness > 1000)
        platform::Alert::beep();
    else
        m_ruledPaper.setLineThickness(float(*thickness));
    dispRuledPaper();
}

void Vx5RuledPaperSheet::changeCellSize()
{
    editing().changeCellSize(m_cellSizeSlider->value());
    dispRuledPaper();
}

void Vx5RuledPaperSheet::changeNumRows()
{
    if (m_fieldNumRows->isReadOnly())
        return; // shown for the fitted page, not typed
    beepUnlessTaken(editing().changeNumOfRows(integerIn(m_fieldNumRows)));
    dispRuledPaper();
}

void Vx5RuledPaperSheet::changeNumColumns()
{
    // As with the rows, a count shown for a fitted page is not taken for an entry.
    if (m_fieldNumColumns->isReadOnly())
        return;
    beepUnlessTaken(editing().changeNumOfColumns(integerIn(m_fieldNumColumns)));
    dispRuledPaper();
}

// Values out of bounds are passed over without a beep, and the copy keeps what it had for them.
void Vx5RuledPaperSheet::getValues()
{
    const QString character = m_fieldBaseCharacter->text();
    // Counts code points, not QChars, so a character stored as a surrogate pair is still one. An
    // empty field or two letters leave the base character unchanged.
    if (character.toUcs4().size() == 1)
        m_ruledPaper.setBaseCharacter(character);
    const RuledPaperEditing edit = editing();
    const auto spacing = numberIn(m_fieldLineSpacing);
    if (spacing && *spacing >= m_ruledPaper.minimumLineSpacingWithVerticalFlag(vertical()))
        m_ruledPaper.setLineSpacing(float(*spacing));
    // The limits are asked for only now, with the new character and spacing already in the copy.
    // If 40 columns fit, 40 is taken and 41 leaves the stored number as it was.
    const int columns = integerIn(m_fieldNumColumns);
    if (columns <= edit.maxColumns())
        m_ruledPaper.setNumOfColumns(columns);
    const int rows = integerIn(m_fieldNumRows);
    if (rows <= edit.maxRows())
        m_ruledPaper.setNumOfRows(rows);
}

// Collects the fields, closes the sheet, and only then touches the document, so the question for
// rich text does not appear over this sheet.
void Vx5RuledPaperSheet::setClicked()
{
    getValues();
    done(1);
    if (!m_document)
        return;
    m_document->setRuledPaper(m_ruledPaper);
    // Turning the paper off is stored as well, but the text then keeps its font and spacing.
    if (!m_ruledPaper.drawRuledPaper())
        return;
    // Plain text is refitted without asking.
    if (!m_document->isRichText()) {
        m_document->fitTextToRuledPaper();
        return;
    }
    platform::AlertSpec spec;
    spec.title = localized("Change Font and Line Spacing?");
    spec.message = localized("If you click OK, font and line spacing of the whole document will "
                             "be changed to fit to new ruled paper.");
    spec.buttons = {localized("Change"), localized("Don't Change")};
    spec.window = m_document->windowWidget();
    // The answer comes later, when the document may be gone, hence the guarded pointer. The
    // callback does not use the sheet, so it may be gone too.
    QPointer<Vx5Document> document = m_document;
    platform::Alert::beginSheet(spec, [document](int button) {
        // Buttons count from 0 in the order of spec.buttons, so 0 is Change. With the other answer
        // the text stays as it is, though the document already has the new paper.
        if (document && button == 0)
            document->fitTextToRuledPaper();
    });
}

// Nothing has to be undone in the document. The edited copy stays here until setMyRuledPaper
// replaces it.
void Vx5RuledPaperSheet::cancelClicked()
{
    done(0);
}
