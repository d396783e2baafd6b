/*
 * Lets the user edit a copy of the document's six colours and applies them together. After
 * setDocument, dispCurrentStates copies the document's colours into m_colors; choosing and
 * resetting change only that copy, and setClicked writes it back. The Well values index the
 * colours, the buttons, the titles and the defaults keys alike, so their orders must agree.
 */
#include "document/Vx5ColoringSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentSettings.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using platform::localized;

namespace {
// In the order of the Well enum, since resetClicked indexes this by well: entry 3, the invisibles
// colour, fills Mark.
const char *const kDefaultsKeys[] = {
    settingskey::foregroundColor, settingskey::backgroundColor,  settingskey::lineNumberColor,
    settingskey::invisiblesColor, settingskey::insertPointColor, settingskey::textSelectionColor};
} // namespace

Vx5ColoringSheet::Vx5ColoringSheet(QWidget *parent)
    : QDialog(parent), m_foreColorDesc(new QLabel(this))
{
    setWindowTitle(localized("Colors"));
    auto *form = new QFormLayout(this);
    // The first entry is null because the Fore row uses m_foreColorDesc, whose text
    // dispCurrentStates chooses by document type.
    const char *const titles[] = {nullptr,
                                  "Background Color:",
                                  "Line Number Color:",
                                  "Invisible Character Color:",
                                  "Insertion Point Color:",
                                  "Selection Color:"};
    for (int well = 0; well < WellCount; ++well) {
        m_wells[well] = new QPushButton(this);
        m_wells[well]->setFixedWidth(60);
        // The well is captured by value, so each button keeps its own index after the loop moves
        // on.
        connect(m_wells[well], &QPushButton::clicked, this,
                [this, well] { chooseColor(Well(well)); });
        if (well == Fore)
            form->addRow(m_foreColorDesc, m_wells[well]);
        else
            form->addRow(localized(titles[well]), m_wells[well]);
    }
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *reset = sheetfields::addButton(this, buttons, localized("Reset"), false);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    form->addRow(buttons);
    connect(reset, &QPushButton::clicked, this, &Vx5ColoringSheet::resetClicked);
    connect(cancel, &QPushButton::clicked, this, &Vx5ColoringSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5ColoringSheet::setClicked);
}

void Vx5ColoringSheet::setWellColor(Well well, const QColor &color)
{
    // The stored colour and the swatch change together here; writing m_colors elsewhere would
    // leave the button showing an old colour.
    m_colors[well] = color;
    QPixmap swatch(40, 14);
    swatch.fill(color);
    m_wells[well]->setIcon(swatch);
    m_wells[well]->setIconSize(swatch.size());
}

QString Vx5ColoringSheet::foreColorDescription() const
{
    return m_foreColorDesc->text();
}

void Vx5ColoringSheet::chooseColor(Well well)
{
    const QColor color = QColorDialog::getColor(m_colors[well], this);
    // A cancelled colour dialog answers an invalid colour, and the well then keeps what it had.
    if (color.isValid())
        setWellColor(well, color);
}

void Vx5ColoringSheet::dispCurrentStates()
{
    if (!m_document)
        return;
    setWellColor(Fore, m_document->foreColor());
    setWellColor(Back, m_document->backColor());
    setWellColor(Number, m_document->numberColor());
    setWellColor(Mark, m_document->markColor());
    setWellColor(InsertionPoint, m_document->insertPointColor());
    setWellColor(Selection, m_document->selectionColor());
    m_foreColorDesc->setText(m_document->isRichText() ? localized("Default Fore Color:")
                                                      : localized("Foreground Color:"));
}

void Vx5ColoringSheet::resetClicked()
{
    // This reads the defaults and not the document, so it also works without one, and Cancel still
    // drops the result.
    const auto &defaults = platform::UserDefaults::standard();
    for (int well = 0; well < WellCount; ++well) {
        const QVariant value = defaults.object(QString::fromLatin1(kDefaultsKeys[well]));
        setWellColor(Well(well), colorFromDefaultsValue(value, m_colors[well]));
    }
}

void Vx5ColoringSheet::setClicked()
{
    // The sheet closes first, with result 1, even when there is no document to change. The pointer
    // is tested afterwards because it is a QPointer, which turns null once the document is
    // destroyed.
    done(1);
    if (!m_document)
        return;
    m_document->changeForeColor(m_colors[Fore]);
    m_document->setBackColor(m_colors[Back]);
    m_document->setNumberColor(m_colors[Number]);
    m_document->setMarkColor(m_colors[Mark]);
    m_document->setInsertPointColor(m_colors[InsertionPoint]);
    m_document->setSelectionColor(m_colors[Selection]);
}

void Vx5ColoringSheet::cancelClicked()
{
    done(0);
}
