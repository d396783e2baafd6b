/*
 * Edits the sort settings kept in the user defaults and starts the sort. dispCurrentStates fills
 * the controls from the defaults and getCurrentStates writes them back; the constructor only
 * builds the controls, so dispCurrentStates has to run before the sheet shows saved values. The
 * Sort button saves first and then asks the document to sort a range; that call carries the range
 * alone, not the options.
 */
#include "document/Vx5SortSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5LineSorter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

namespace {
platform::UserDefaults &sortDefaults()
{
    return platform::UserDefaults::standard();
}
} // namespace

Vx5SortSheet::Vx5SortSheet(QWidget *parent)
    : QDialog(parent), m_chkBoxDescending(makeBox("chkBoxDescending", "Descending")),
      m_chkBoxIgnoreCase(makeBox("chkBoxIgnoreCase", "Ignore case")),
      m_chkBoxIgnoreWidth(makeBox("chkBoxIgnoreWidth", "Ignore full and half width")),
      m_chkBoxNumerical(makeBox("chkBoxNumerical", "Compare numbers by value")),
      m_chkBoxYomiOrder(makeBox("chkBoxYomiOrder", "Japanese reading order")),
      m_fielddelimiter(new QLineEdit(this)), m_fieldPosition(new QLineEdit(this)),
      m_popPositionUnit(new QComboBox(this)), m_indicator(new QProgressBar(this))
{
    setObjectName(QStringLiteral("sortSheet"));
    setWindowTitle(localized("Sort"));
    m_fielddelimiter->setObjectName(QStringLiteral("fielddelimiter"));
    m_fieldPosition->setObjectName(QStringLiteral("fieldPosition"));
    // The validator still lets unfinished input such as an empty field stand, so getCurrentStates
    // has to cope with it. The field is its parent and deletes it.
    m_fieldPosition->setValidator(new QIntValidator(1, 1000000, m_fieldPosition));
    m_popPositionUnit->setObjectName(QStringLiteral("popPositionUnit"));
    // The item index is what gets stored as the unit, 0 for characters and 1 for delimiters, so a
    // new order here would change the meaning of saved settings.
    m_popPositionUnit->addItems({localized("characters from the line start"),
                                 localized("delimiters (regular expression)")});
    m_indicator->setObjectName(QStringLiteral("indicator"));
    // A range of 0 to 1 keeps the bar still; sortClicked changes it to Qt's busy display.
    m_indicator->setRange(0, 1);
    m_indicator->setTextVisible(false);
    m_indicator->hide(); // shown only while a sort runs

    auto *form = new QFormLayout;
    auto *positionRow = new QHBoxLayout;
    positionRow->addWidget(m_fieldPosition);
    positionRow->addWidget(m_popPositionUnit, 1);
    form->addRow(localized("Key starts at:"), positionRow);
    form->addRow(localized("Delimiter:"), m_fielddelimiter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox *box : {m_chkBoxDescending, m_chkBoxIgnoreCase, m_chkBoxIgnoreWidth,
                           m_chkBoxNumerical, m_chkBoxYomiOrder})
        layout->addWidget(box);
    layout->addWidget(m_indicator);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *standard = sheetfields::addButton(this, buttons, localized("Default"), false);
    standard->setObjectName(QStringLiteral("defaultButton"));
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *sort = sheetfields::addButton(this, buttons, localized("Sort"), true);
    sort->setObjectName(QStringLiteral("sortButton"));
    layout->addWidget(buttons);
    connect(standard, &QPushButton::clicked, this, &Vx5SortSheet::defaultClicked);
    connect(cancel, &QPushButton::clicked, this, &Vx5SortSheet::cancelClicked);
    connect(sort, &QPushButton::clicked, this, &Vx5SortSheet::sortClicked);
}

// Called from the constructor's initializer list, so it must not touch members that are not set
// yet; it relies only on the QDialog base, which is already built.
QCheckBox *Vx5SortSheet::makeBox(const char *name, const char *title)
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

void Vx5SortSheet::dispCurrentStates()
{
    using namespace sorttools;
    // The stored position counts from 0 and the field from 1: a stored 4 shows as 5.
    m_fieldPosition->setText(
        QString::number(sortDefaults().integerForKey(settingskey::sortPosition) + 1));
    m_fielddelimiter->setText(sortDefaults().stringForKey(settingskey::sortDelimiter));
    // A stored unit outside the two items is pulled to the nearer one, so 7 selects index 1 and
    // the popup is never left without a selection.
    m_popPositionUnit->setCurrentIndex(
        std::clamp(int(sortDefaults().integerForKey(settingskey::sortUnit)), 0, 1));
    // One integer holds all five options, one bit each; getCurrentStates must use the same pairs
    // of box and bit.
    const qint64 options = sortDefaults().integerForKey(settingskey::sortOptions);
    m_chkBoxDescending->setChecked(options & Descending);
    m_chkBoxIgnoreCase->setChecked(options & IgnoreCase);
    m_chkBoxIgnoreWidth->setChecked(options & IgnoreWidth);
    m_chkBoxNumerical->setChecked(options & Numeric);
    m_chkBoxYomiOrder->setChecked(options & ByReading);
    // Reading order needs the readings of the kana tools.
    m_chkBoxYomiOrder->setEnabled(bool(standardKeyConverters().reading));
}

void Vx5SortSheet::getCurrentStates()
{
    using namespace sorttools;
    int options = 0;
    const std::pair<QCheckBox *, int> boxes[] = {{m_chkBoxDescending, Descending},
                                                 {m_chkBoxIgnoreCase, IgnoreCase},
                                                 {m_chkBoxIgnoreWidth, IgnoreWidth},
                                                 {m_chkBoxNumerical, Numeric},
                                                 {m_chkBoxYomiOrder, ByReading}};
    for (const auto &[box, bit] : boxes) {
        // A ticked box that is disabled does not count: without the reading converter, a stored
        // ByReading bit is dropped at the next save.
        if (box->isChecked() && box->isEnabled())
            options |= bit;
    }
    // Each write keeps only what differs from the factory value.
    sortDefaults().setInteger(settingskey::sortOptions, options);
    sortDefaults().setInteger(settingskey::sortUnit, m_popPositionUnit->currentIndex());
    // The way back from the one-based field: "5" is stored as 4. Empty text converts to 0 and
    // would give -1, so the result is held at 0.
    sortDefaults().setInteger(settingskey::sortPosition,
                              std::max(0, m_fieldPosition->text().toInt() - 1));
    sortDefaults().setString(settingskey::sortDelimiter, m_fielddelimiter->text());
}

bool Vx5SortSheet::sortClicked()
{
    // The settings are saved before anything can fail, so they persist even when the user declines
    // or the sort does not run.
    getCurrentStates();
    // The QPointer turns null once the document is destroyed.
    if (!m_document)
        return false;
    platform::Range range = m_document->selectedRange();
    // Without a selection the user has to agree before the range grows to the whole text.
    if (range.isEmpty()) {
        if (!m_document->wholeDocumentConfirmFor(localized("Sorting")))
            return false;
        range = platform::Range{0, m_document->textStorage()->length()};
    }
    // Equal minimum and maximum make a QProgressBar show activity without a percentage, as the
    // sort reports no progress here.
    m_indicator->setRange(0, 0);
    m_indicator->show();
    const bool sorted = m_document->sortRange(range);
    m_indicator->hide();
    // The sheet stays open with its values, so the user can correct them and try again.
    if (!sorted)
        return false;
    done(1);
    return true;
}

void Vx5SortSheet::cancelClicked()
{
    done(0);
}

void Vx5SortSheet::defaultClicked()
{
    // Removing the keys uncovers the factory values, which are then shown. This takes effect at
    // once: Cancel afterwards does not bring the earlier settings back.
    for (const char *key : {settingskey::sortOptions, settingskey::sortUnit,
                            settingskey::sortPosition, settingskey::sortDelimiter})
        sortDefaults().removeObject(key);
    dispCurrentStates();
}
