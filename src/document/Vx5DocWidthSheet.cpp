/*
 * Edits a document's width mode and its fixed width. setupWithDocument must run first: it fills
 * the controls and m_docWidth, which holds the width in points, while the field shows it in the
 * chosen unit. Typing updates m_docWidth, changing the unit only redraws it, and nothing reaches
 * the document until setClicked passes a width and a mode to changeDocumentWidth.
 */
#include "document/Vx5DocWidthSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextContainer.h"
#include "views/DocumentWidthUnits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::localized;

namespace {
constexpr double kLineFragmentPadding = platform::TextContainer::DefaultLineFragmentPadding;
}

// The button tags and the document's mode numbers differ: tags 0, 1, 2, 3 become modes 1, 2, 0, 3.
// An unknown tag, such as the -1 selectedCell answers when nothing is checked, becomes no
// wrapping.
int Vx5DocWidthSheet::modeForCell(int cell)
{
    switch (cell) {
    case WindowWidth:
        return 1;
    case PaperWidth:
        return 2;
    case FixedWidth:
        return 0;
    default:
        return 3;
    }
}

// The inverse of modeForCell for modes 0 to 3; other values select no wrapping. A new mode has to
// be added to both.
int Vx5DocWidthSheet::cellForMode(int mode)
{
    switch (mode) {
    case 1:
        return WindowWidth;
    case 2:
        return PaperWidth;
    case 0:
        return FixedWidth;
    default:
        return NoWrapping;
    }
}

Vx5DocWidthSheet::Vx5DocWidthSheet(QWidget *parent)
    : QDialog(parent), m_radioMatrix(new QButtonGroup(this)),
      m_widthField(sheetfields::makeNumberField(this)), m_popUnit(sheetfields::makeUnitPopup(this)),
      m_fontNameField(new QLabel(this))
{
    setWindowTitle(localized("Document Width"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const std::tuple<const char *, int, int, int> cells[] = {{"Window width", WindowWidth, 0, 0},
                                                             {"Fixed width", FixedWidth, 0, 1},
                                                             {"Paper width", PaperWidth, 1, 0},
                                                             {"No wrapping", NoWrapping, 1, 1}};
    for (const auto &[title, tag, row, column] : cells) {
        auto *button = new QRadioButton(localized(title), this);
        m_radioMatrix->addButton(button, tag);
        grid->addWidget(button, row, column);
    }
    layout->addLayout(grid);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(m_widthField);
    widthRow->addWidget(m_popUnit);
    layout->addLayout(widthRow);
    layout->addWidget(m_fontNameField);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5DocWidthSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5DocWidthSheet::setClicked);
    connect(m_radioMatrix, &QButtonGroup::idClicked, this, &Vx5DocWidthSheet::radioButtonClicked);
    connect(m_popUnit, &QComboBox::activated, this, &Vx5DocWidthSheet::changeUnit);
    connect(m_widthField, &QLineEdit::editingFinished, this, &Vx5DocWidthSheet::changeWidth);
}

void Vx5DocWidthSheet::selectCell(int cell)
{
    if (QAbstractButton *button = m_radioMatrix->button(cell))
        button->setChecked(true);
}

int Vx5DocWidthSheet::selectedCell() const
{
    return m_radioMatrix->checkedId();
}

bool Vx5DocWidthSheet::isMatrixEnabled() const
{
    // One button can speak for all of them because setupWithDocument enables or disables the whole
    // group at once.
    return m_radioMatrix->button(WindowWidth)->isEnabled();
}

QString Vx5DocWidthSheet::fontNameText() const
{
    return m_fontNameField->text();
}

// Converts points to the unit now selected in the popup, so the popup must be set before this is
// called. storedWidth builds the same units for the way back, and the two have to stay alike.
double Vx5DocWidthSheet::shownWidth(double documentWidth) const
{
    const int unit = m_popUnit->currentIndex();
    const views::DocumentWidthUnits units{kLineFragmentPadding, sheetfields::pointsPerUnit(unit),
                                          unit, m_document ? m_document->wordWrappingMode() : 0};
    return units.shownWidth(documentWidth);
}

std::optional<double> Vx5DocWidthSheet::storedWidth() const
{
    const std::optional<double> value = sheetfields::numberIn(m_widthField);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // widths.
    if (!value || !(*value > 0))
        return std::nullopt;
    const int unit = m_popUnit->currentIndex();
    const views::DocumentWidthUnits units{kLineFragmentPadding, sheetfields::pointsPerUnit(unit),
                                          unit, m_document ? m_document->wordWrappingMode() : 0};
    return units.storedWidth(*value);
}

void Vx5DocWidthSheet::showWidth()
{
    m_widthField->setText(sheetfields::formatNumber(shownWidth(m_docWidth)));
}

void Vx5DocWidthSheet::setupWithDocument(Vx5Document *document)
{
    // Set before showWidth below, because the conversion asks the document for its wrapping mode.
    m_document = document;
    // A page-view mode read from a file is only kept: the text shows in the window view.
    const bool pageView = document->docWindowType() != 0 && !document->splitView();
    selectCell(pageView ? PaperWidth : cellForMode(document->docWidthSyncFlag()));
    // Mode 0 is the fixed width, the one mode in which the user types a width.
    m_widthField->setEnabled(!pageView && document->docWidthSyncFlag() == 0);
    for (QAbstractButton *button : m_radioMatrix->buttons())
        button->setEnabled(!pageView);
    m_popUnit->setEnabled(!pageView);
    // The clamp keeps the index within 0 to 3, so a stored unit of 7 selects 3. Setting it from
    // code does not emit activated, so changeUnit does not run while m_docWidth still has its old
    // value.
    m_popUnit->setCurrentIndex(std::clamp(document->rulerUnit(), 0, 3));
    m_docWidth = document->docWidth();
    showWidth();
    const auto &defaults = platform::UserDefaults::standard();
    const QFont font(defaults.stringForKey(settingskey::rulerBaseFontName));
    // QFontInfo gives the family really in use, which may differ from the name in the defaults
    // when that font is not installed.
    m_fontNameField->setText(
        QStringLiteral("%1 - %2  %3: '%4'")
            .arg(QFontInfo(font).family())
            .arg(defaults.doubleForKey(settingskey::rulerBaseFontSize), 0, 'f', 1)
            .arg(localized("Base Char"), defaults.stringForKey(settingskey::rulerBaseChar)));
}

void Vx5DocWidthSheet::radioButtonClicked()
{
    const bool fixed = selectedCell() == FixedWidth;
    m_widthField->setEnabled(fixed);
    if (fixed)
        m_widthField->setFocus();
}

void Vx5DocWidthSheet::changeWidth()
{
    // An unusable entry leaves m_docWidth alone, so the last good width survives for later use.
    if (const std::optional<double> width = storedWidth())
        m_docWidth = *width;
}

void Vx5DocWidthSheet::changeUnit()
{
    // Works from the width in points and not from the text in the field, so switching units back
    // and forth adds up no rounding errors.
    showWidth();
}

bool Vx5DocWidthSheet::setClicked()
{
    const int cell = selectedCell();
    const int mode = modeForCell(cell);
    double width = 0;
    if (cell == PaperWidth) {
        // The paper width comes from the document, so whatever stands in the field is ignored.
        // Without a document it is 0, and the sheet closes without changing anything.
        width = m_document ? m_document->paperVirtualWidth() : 0;
    } else {
        const std::optional<double> typed = storedWidth();
        // The width only counts for the fixed mode; the others keep the last good one.
        if (!typed && cell == FixedWidth) {
            platform::Alert::beep();
            return false;
        }
        // With no wrapping selected and an empty field, the last good m_docWidth is passed on
        // together with mode 3.
        width = typed.value_or(m_docWidth);
    }
    done(1);
    // A width of zero never reaches the document; the sheet still closes, and the mode is left
    // unchanged as well.
    if (m_document && width > 0)
        m_document->changeDocumentWidth(float(width), mode);
    return true;
}

void Vx5DocWidthSheet::cancelClicked()
{
    done(0);
}
