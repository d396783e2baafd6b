/*
 * Edits a document's page margins, header and footer, holding margins in points and converting
 * them only for display and when the fields are read. setDocument copies the document's values
 * into members and dispCurrentStates shows them, as it does again after a change of unit. Reset
 * fills the fields and editors from the user defaults without touching the document. setClicked
 * checks the fields, closes the sheet and then writes margins and texts to the document; a refused
 * entry leaves the sheet open and the document unchanged.
 */
#include "document/Vx5PageLayoutSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/HeaderFooterEditing.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <tuple>

using platform::localized;
using platform::ParagraphText;
namespace headerfooterediting = pageview::headerfooterediting;

namespace {

// m_unitIndex indexes this table, and the popup lists the same entries one place further down, so
// a change of order affects both.
constexpr std::array<const char *, 3> kMarginUnitNames = {"pt.", "cm", "inches"};
// Less room than this across or down the paper leaves no text area.
constexpr double kLeastTextRoom = 20;

ParagraphText storedParagraphText(const char *key)
{
    // A stored text that cannot be unarchived is replaced by a default-constructed one.
    return platform::ArchivedParagraphText::unarchive(
               platform::UserDefaults::standard().dataForKey(QString::fromLatin1(key)))
        .value_or(ParagraphText());
}

} // namespace

Vx5PageLayoutSheet::Vx5PageLayoutSheet(QWidget *parent)
    : QDialog(parent), m_leftMargin(sheetfields::makeNumberField(this)),
      m_rightMargin(sheetfields::makeNumberField(this)),
      m_upMargin(sheetfields::makeNumberField(this)),
      m_downMargin(sheetfields::makeNumberField(this)), m_leftUnit(new QLabel(this)),
      m_rightUnit(new QLabel(this)), m_upUnit(new QLabel(this)), m_downUnit(new QLabel(this)),
      m_headerText(new QTextEdit(this)), m_footerText(new QTextEdit(this)),
      m_popUnitMenu(new QComboBox(this))
{
    setWindowTitle(localized("Page Layout"));
    // Item 0 is only a heading; the units are items 1 to 3.
    m_popUnitMenu->addItem(localized("Unit"));
    for (const char *unit : kMarginUnitNames)
        m_popUnitMenu->addItem(localized(unit));
    // The activated signal comes from a user's choice only, so setting the index in
    // dispCurrentStates does not lead back here.
    connect(m_popUnitMenu, &QComboBox::activated, this, [this](int item) { unitSelected(item); });

    auto *margins = new QGridLayout;
    // A margin takes three columns: title, field and unit. The second one in a row therefore
    // starts at column 3, and the popup lands in column 6.
    const auto addMargin = [&](int row, int column, const char *title, QLineEdit *field,
                               QLabel *unit) {
        margins->addWidget(new QLabel(localized(title), this), row, column);
        margins->addWidget(field, row, column + 1);
        margins->addWidget(unit, row, column + 2);
    };
    addMargin(0, 0, "Left:", m_leftMargin, m_leftUnit);
    addMargin(0, 3, "Right:", m_rightMargin, m_rightUnit);
    addMargin(1, 0, "Top:", m_upMargin, m_upUnit);
    addMargin(1, 3, "Bottom:", m_downMargin, m_downUnit);
    margins->addWidget(m_popUnitMenu, 0, 6);

    auto *layout = new QVBoxLayout(this);
    auto *marginBox = new QWidget(this);
    marginBox->setLayout(margins);
    layout->addWidget(new QLabel(localized("Margins"), this));
    layout->addWidget(marginBox);
    // Builds the same block for header and footer: a row with title, ruler switch and variable
    // popup, then the editor, then its alignment bar. The popup and the switch go back as a pair
    // because the class keeps them as members.
    const auto addText = [&](const char *title, QTextEdit *view, const char *popupName,
                             const char *barName) {
        view->setAcceptRichText(true);
        view->setMaximumHeight(70);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(localized(title), this));
        row->addStretch();
        auto *ruler = new QToolButton(this);
        ruler->setText(localized("Ruler"));
        ruler->setCheckable(true);
        row->addWidget(ruler);
        QComboBox *variables = headerfooterediting::makeVariablePopup(this, view, popupName);
        row->addWidget(variables);
        QWidget *bar = headerfooterediting::makeAlignmentBar(this, view, barName);
        // The pointers are captured by value, since these locals are gone by the time the button
        // is toggled; the widgets live on in the sheet.
        connect(ruler, &QToolButton::toggled, this, [view, bar](bool on) {
            if (on)
                view->setFocus();
            bar->setVisible(on);
        });
        layout->addLayout(row);
        layout->addWidget(view);
        layout->addWidget(bar);
        return std::pair{variables, ruler};
    };
    std::tie(m_headerVariables, m_headerRuler) =
        addText("Header:", m_headerText, "headerVariables", "headerAlignmentBar");
    std::tie(m_footerVariables, m_footerRuler) =
        addText("Footer:", m_footerText, "footerVariables", "footerAlignmentBar");

    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton *reset = sheetfields::addButton(this, buttons, localized("Reset"), false);
    row->addStretch();
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    layout->addWidget(buttons);
    connect(reset, &QPushButton::clicked, this, [this] { resetClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(set, &QPushButton::clicked, this, [this] { setClicked(); });
}

void Vx5PageLayoutSheet::setDocument(Vx5Document *document)
{
    m_document = document;
    initVariables();
}

void Vx5PageLayoutSheet::initVariables()
{
    // The sheet starts in centimetres for each document it is given, whatever unit was chosen
    // before. Without a document the other members keep their values.
    m_unitIndex = Centimeters;
    if (m_document) {
        m_paperSize = m_document->printInfo().paperSize();
        m_margins = m_document->printInfo().margins();
        m_headerString = m_document->headerString();
        m_footerString = m_document->footerString();
    }
    dispCurrentStates();
}

void Vx5PageLayoutSheet::showMargins(const QMarginsF &margins)
{
    // At 72 points to the inch, a margin of 36 shows as 0.5. setClicked multiplies by the same
    // factor to get back to points.
    const double factor = sheetfields::pointsPerUnit(m_unitIndex);
    m_leftMargin->setText(sheetfields::formatNumber(margins.left() / factor));
    m_rightMargin->setText(sheetfields::formatNumber(margins.right() / factor));
    m_upMargin->setText(sheetfields::formatNumber(margins.top() / factor));
    m_downMargin->setText(sheetfields::formatNumber(margins.bottom() / factor));
}

void Vx5PageLayoutSheet::dispCurrentStates()
{
    // The whole sheet is redrawn from the members, not from what the fields and editors hold at
    // the moment.
    showMargins(m_margins);
    const QString unit = localized(kMarginUnitNames[std::size_t(m_unitIndex)]);
    for (QLabel *label : {m_leftUnit, m_rightUnit, m_upUnit, m_downUnit})
        label->setText(unit);
    // Without a document the texts are shown black on white.
    const QColor background = m_document ? m_document->backColor() : QColor(Qt::white);
    const QColor foreground = m_document ? m_document->foreColor() : QColor(Qt::black);
    headerfooterediting::showParagraphText(m_headerText, m_headerString, background, foreground);
    headerfooterediting::showParagraphText(m_footerText, m_footerString, background, foreground);
    m_popUnitMenu->setCurrentIndex(m_unitIndex + 1);
}

void Vx5PageLayoutSheet::unitSelected(int item)
{
    // The heading is no unit, so choosing it puts the popup back on the current one. A real choice
    // drops by one: item 2 becomes index 1, "cm".
    if (item < 1 || item > int(kMarginUnitNames.size())) {
        m_popUnitMenu->setCurrentIndex(m_unitIndex + 1);
        return;
    }
    m_unitIndex = item - 1;
    dispCurrentStates();
}

void Vx5PageLayoutSheet::resetClicked()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // The defaults are taken as points and shown in the unit now chosen. QMarginsF wants left,
    // top, right, bottom, so top comes before right here.
    showMargins(QMarginsF(defaults.doubleForKey(settingskey::leftMargin),
                          defaults.doubleForKey(settingskey::topMargin),
                          defaults.doubleForKey(settingskey::rightMargin),
                          defaults.doubleForKey(settingskey::bottomMargin)));
    m_headerString = storedParagraphText(settingskey::headerString);
    m_footerString = storedParagraphText(settingskey::footerString);
    const QColor background = m_document ? m_document->backColor() : QColor(Qt::white);
    const QColor foreground = m_document ? m_document->foreColor() : QColor(Qt::black);
    headerfooterediting::showParagraphText(m_headerText, m_headerString, background, foreground);
    headerfooterediting::showParagraphText(m_footerText, m_footerString, background, foreground);
}

// Always returns false, so setClicked can show the alert and leave in one statement.
bool Vx5PageLayoutSheet::refuse(const char *title, const char *message)
{
    platform::AlertSpec spec;
    spec.title = localized(title);
    spec.message = localized(message);
    spec.buttons = {localized("OK")};
    spec.window = this;
    platform::Alert::runModal(spec);
    return false;
}

bool Vx5PageLayoutSheet::setClicked()
{
    const double factor = sheetfields::pointsPerUnit(m_unitIndex);
    const auto left = sheetfields::numberIn(m_leftMargin);
    const auto right = sheetfields::numberIn(m_rightMargin);
    const auto top = sheetfields::numberIn(m_upMargin);
    const auto bottom = sheetfields::numberIn(m_downMargin);
    // All four fields must hold a number before the values are dereferenced below.
    if (!left || !right || !top || !bottom) {
        platform::Alert::beep();
        return false;
    }
    const QMarginsF margins(*left * factor, *top * factor, *right * factor, *bottom * factor);
    // This comes before the sums because a negative margin could hide one that is too big: on
    // paper 595 wide, -50 and 600 add up to 550, and with the 20 of text room that would pass.
    if (margins.left() < 0 || margins.right() < 0 || margins.top() < 0 || margins.bottom() < 0)
        return refuse("Negative values are not allowed for margins.",
                      "Change to zero or positive values.");
    // The room left must be more than 20: on a width of 595, margins of 300 and 275 make exactly
    // 595 and are refused, while 300 and 274 pass. Written as a negated "less than", the test also
    // refuses a sum that is not a number.
    if (!(margins.left() + margins.right() + kLeastTextRoom < m_paperSize.width()))
        return refuse("Too big values for Left/Right Margin.", "Change to smaller values.");
    if (!(margins.top() + margins.bottom() + kLeastTextRoom < m_paperSize.height()))
        return refuse("Too big values for Top/Bottom Margin.", "Change to smaller values.");
    // The sheet closes first, so slots of its finished signal run before the document has the new
    // values. The editors can still be read after done().
    done(1);
    // With no document the entry still counts as accepted, but nothing is stored.
    if (!m_document)
        return true;
    m_document->setPageMargins(margins);
    m_document->setDocumentEdited(true);
    // The texts are read from the editors, since m_headerString and m_footerString hold only what
    // was last loaded.
    m_document->setHeaderString(headerfooterediting::paragraphTextOf(m_headerText));
    m_document->setFooterString(headerfooterediting::paragraphTextOf(m_footerText));
    return true;
}

void Vx5PageLayoutSheet::cancelClicked()
{
    // There is nothing to roll back, as edits stay in the widgets until Set.
    done(0);
}
