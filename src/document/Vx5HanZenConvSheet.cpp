/*
 * Edits one 64-bit flag that says which characters a width conversion covers. The check boxes and
 * the text field are views of m_flag: a handler changes m_flag and then calls showStates, which
 * redraws them all, so no view is read back as the source of truth. dispCurrentStates has to run
 * before the sheet is used, because it sets the direction that picks the symbol labels and the two
 * settings keys, one for the flag last used and one for the default. Edits reach the settings only
 * through Convert, Set or Save as Defaults.
 */
#include "document/Vx5HanZenConvSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "tools/WidthConversion.h"
#include "tools/WidthTables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;
using platform::Range;

namespace {
// The class boxes occupy the top four bits, in the order of classNames: Katakana is bit 60 and
// Symbols bit 63.
constexpr int FirstClassBit = 60;

// A space, whether ASCII or the full-width U+3000, would leave its check box with a blank label,
// so both are spelled out.
QString symbolLabel(QChar symbol)
{
    return symbol == u' ' || symbol == QChar(0x3000) ? localized("Space") : QString(symbol);
}
} // namespace

Vx5HanZenConvSheet::Vx5HanZenConvSheet(QWidget *parent)
    : QDialog(parent), m_title(new QLabel(this)), m_flagField(new QLineEdit(this))
{
    setWindowTitle(localized("Width Conversion"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    auto *classes = new QHBoxLayout;
    const char *classNames[] = {"Katakana", "Alphabets", "Numbers", "Symbols"};
    for (int tag = 0; tag < 4; ++tag) {
        auto *box = new QCheckBox(localized(classNames[tag]), this);
        // clicked is emitted for the user's clicks but not by setChecked, so showStates can set
        // the boxes without calling these handlers again.
        connect(box, &QCheckBox::clicked, this,
                [this, tag](bool on) { charsMatrixChanged(tag, on); });
        m_classBoxes.append(box);
        classes->addWidget(box);
    }
    layout->addLayout(classes);
    auto *symbols = new QGridLayout;
    for (int tag = 0; tag < tools::widthflag::symbolCount; ++tag) {
        auto *box = new QCheckBox(this);
        connect(box, &QCheckBox::clicked, this,
                [this, tag](bool on) { marksMatrixChanged(tag, on); });
        m_symbolBoxes.append(box);
        // Ten boxes to a row: tag 38 lands in row 3, column 8.
        symbols->addWidget(box, tag / 10, tag % 10);
    }
    layout->addLayout(symbols);
    auto *markButtons = new QHBoxLayout;
    m_checkAll = new QPushButton(localized("Check All"), this);
    m_clearAll = new QPushButton(localized("Clear All"), this);
    markButtons->addWidget(m_checkAll);
    markButtons->addWidget(m_clearAll);
    markButtons->addStretch();
    markButtons->addWidget(new QLabel(localized("Flag:"), this));
    markButtons->addWidget(m_flagField);
    layout->addLayout(markButtons);
    connect(m_checkAll, &QPushButton::clicked, this, &Vx5HanZenConvSheet::checkAllClicked);
    connect(m_clearAll, &QPushButton::clicked, this, &Vx5HanZenConvSheet::clearAllClicked);
    // editingFinished comes on Return and when the field loses focus, not on each keystroke, so a
    // half-typed form is not judged while typing goes on. The setText in showStates does not emit
    // it.
    connect(m_flagField, &QLineEdit::editingFinished, this, &Vx5HanZenConvSheet::flagTextEdited);

    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *save = sheetfields::addButton(this, buttons, localized("Save as Defaults"), false);
    QPushButton *revert =
        sheetfields::addButton(this, buttons, localized("Revert to Defaults"), false);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), false);
    QPushButton *convert = sheetfields::addButton(this, buttons, localized("Convert"), true);
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, &Vx5HanZenConvSheet::saveAsDefaults);
    connect(revert, &QPushButton::clicked, this, &Vx5HanZenConvSheet::revertToDefaults);
    connect(cancel, &QPushButton::clicked, this, &Vx5HanZenConvSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5HanZenConvSheet::setDataClicked);
    connect(convert, &QPushButton::clicked, this, &Vx5HanZenConvSheet::convertClicked);
}

QString Vx5HanZenConvSheet::flagKey() const
{
    return QString::fromLatin1(m_hanToZen ? settingskey::halfToFullWidthFlags
                                          : settingskey::fullToHalfWidthFlags);
}

// The default is kept apart from the last-used flag, again one per direction, so converting with
// other choices leaves the default alone.
QString Vx5HanZenConvSheet::defaultsKey() const
{
    return QString::fromLatin1(m_hanToZen ? settingskey::halfToFullWidthDefaultFlags
                                          : settingskey::fullToHalfWidthDefaultFlags);
}

void Vx5HanZenConvSheet::dispCurrentStates(bool hanToZen)
{
    // The direction must be set before flagKey is called below, or the flag of the other direction
    // would be loaded.
    m_hanToZen = hanToZen;
    m_title->setText(hanToZen ? localized("From Half-width to Full-width")
                              : localized("From Full-width to Half-width"));
    const QString symbols = hanToZen ? tools::hankakuSymbols() : tools::zenkakuSymbols();
    // The position in the symbol string is the box's tag and its bit in the flag, so the string
    // needs at least as many characters as there are boxes, in bit order.
    for (int tag = 0; tag < m_symbolBoxes.size(); ++tag)
        m_symbolBoxes.at(tag)->setText(symbolLabel(symbols.at(tag)));
    m_flag = platform::UserDefaults::standard().unsignedIntegerForKey(flagKey());
    showStates();
}

void Vx5HanZenConvSheet::showStates()
{
    // The 1 is widened to quint64 before the shift; a plain int cannot be shifted by 60 or more.
    for (int tag = 0; tag < m_classBoxes.size(); ++tag)
        m_classBoxes.at(tag)->setChecked(m_flag & (quint64(1) << (FirstClassBit + tag)));
    // The single symbols count only while the symbols class is on. When it is off their boxes are
    // disabled but keep their ticks, because their bits stay in m_flag and come back into use with
    // the class.
    const bool symbolsOn = m_flag & tools::widthflag::symbols;
    for (int tag = 0; tag < m_symbolBoxes.size(); ++tag) {
        m_symbolBoxes.at(tag)->setChecked(m_flag & (quint64(1) << tag));
        m_symbolBoxes.at(tag)->setEnabled(symbolsOn);
    }
    m_checkAll->setEnabled(symbolsOn);
    m_clearAll->setEnabled(symbolsOn);
    m_flagField->setText(tools::widthFlagText(m_flag));
}

void Vx5HanZenConvSheet::charsMatrixChanged(int tag, bool on)
{
    // Only this class's bit changes. For tag 2, Numbers, it is bit 62: on ORs it in, off masks it
    // out.
    const quint64 bit = quint64(1) << (FirstClassBit + tag);
    m_flag = on ? (m_flag | bit) : (m_flag & ~bit);
    showStates();
}

void Vx5HanZenConvSheet::marksMatrixChanged(int tag, bool on)
{
    const quint64 bit = quint64(1) << tag;
    m_flag = on ? (m_flag | bit) : (m_flag & ~bit);
    showStates();
}

void Vx5HanZenConvSheet::checkAllClicked()
{
    m_flag |= tools::widthflag::symbolBits;
    showStates();
}

void Vx5HanZenConvSheet::clearAllClicked()
{
    // Bits outside symbolBits keep their state, here as in checkAllClicked.
    m_flag &= ~tools::widthflag::symbolBits;
    showStates();
}

void Vx5HanZenConvSheet::flagTextEdited()
{
    const std::optional<quint64> typed = tools::widthFlagFromText(m_flagField->text());
    if (!typed) {
        platform::Alert::beep();
        // m_flag has not been touched, so redrawing puts the last valid text back into the field.
        showStates();
        return;
    }
    m_flag = *typed;
    showStates();
}

void Vx5HanZenConvSheet::storeFlag()
{
    platform::UserDefaults::standard().setUnsignedInteger(flagKey(), m_flag);
}

// With an empty selection the whole text is converted, but only after the user agrees; otherwise
// each selected range is. Without a document the sheet closes with 0 and stores nothing.
void Vx5HanZenConvSheet::convertClicked()
{
    Vx5Document *document = m_document;
    if (!document) {
        done(0);
        return;
    }
    const bool whole = document->selectedRange().length == 0;
    // The && keeps the question from being asked when there is a selection. It is asked while the
    // sheet is still open.
    const bool agreed =
        whole && document->wholeDocumentConfirmFor(localized(
                     m_hanToZen ? "'To Full-width Characters'" : "'To Half-width Characters'"));
    // The flag is stored and the sheet closes with 1 even if the user declined the whole-text
    // conversion; declining skips only the conversion.
    storeFlag();
    done(1);
    const quint64 flag = m_flag;
    if (whole) {
        if (!agreed)
            return;
        const Range all{0, document->textStorage()->length()};
        if (m_hanToZen)
            document->doHankakuToZenkakuForRange(all, flag);
        else
            document->doZenkakuToHankakuForRange(all, flag);
        return;
    }
    // selectedRanges may hold no value; the single selected range then stands in as a list of one.
    const QVector<Range> ranges =
        document->selectedRanges().value_or(QVector<Range>{document->selectedRange()});
    if (m_hanToZen)
        document->doHankakuToZenkakuForRanges(ranges, flag);
    else
        document->doZenkakuToHankakuForRanges(ranges, flag);
}

void Vx5HanZenConvSheet::setDataClicked()
{
    // Stores the flag for the current direction without touching the text.
    storeFlag();
    done(1);
}

void Vx5HanZenConvSheet::cancelClicked()
{
    // Nothing is stored, so the next dispCurrentStates loads the flag as it was last kept.
    done(0);
}

void Vx5HanZenConvSheet::saveAsDefaults()
{
    platform::AlertSpec alert;
    alert.title = localized("This setting is saved as the default.");
    alert.message = localized(
        "The default setting will be used for the menu 'Unify Full/Half-width Characters.'");
    alert.buttons = {localized("OK")};
    alert.window = this;
    // The alert only informs: its result is not used, and the default is written once it has been
    // dismissed. The last-used flag is not written here.
    platform::Alert::runModal(alert);
    platform::UserDefaults::standard().setUnsignedInteger(defaultsKey(), m_flag);
}

void Vx5HanZenConvSheet::revertToDefaults()
{
    // Only the sheet's copy changes; the last-used flag in the settings follows when Convert or
    // Set is clicked.
    m_flag = platform::UserDefaults::standard().unsignedIntegerForKey(defaultsKey());
    showStates();
}
