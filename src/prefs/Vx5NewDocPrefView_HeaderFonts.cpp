// The header and footer texts, the fonts and the colours of the New Document pane.
#include "prefs/Vx5NewDocPrefView.h"

#include "document/Vx5FactoryDefaults.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/HeaderFooterEditing.h"
#include "pageview/HeaderVariables.h"
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/ParagraphStyle.h"
#include "prefs/NewDocPrefControls.h"
#include "views/Vx5ColorWell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace newdocprefcontrols;
using platform::ArchivedParagraphText;
using platform::localized;
using platform::ParagraphText;
using platform::TextAlignment;
namespace headerfooterediting = pageview::headerfooterediting;
using headerfooterediting::makeAlignmentBar;
using headerfooterediting::paragraphTextOf;

namespace {

// Builds the header and footer tab and the font and colour tab, and moves their values between the
// widgets and the user defaults. The disp methods read the stored values into the widgets; fonts
// and colours are written back as soon as they are picked, while header and footer texts wait for
// the Set button. The font buttons share one panel, so the button used last decides where a picked
// font goes. The background colour links the two tabs: picking it also repaints the header and
// footer views, so both tabs must be built before a colour is stored.
QColor storedColor(const char *key)
{
    // Data that does not unarchive to a colour yields black, so callers have no failure to handle.
    return platform::ArchivedColor::unarchive(defaults().dataForKey(QString::fromLatin1(key)))
        .value_or(QColor(Qt::black));
}

// The text goes in whole, then typing continues in the default text colour only.
void showParagraphText(QTextEdit *view, const QByteArray &archived)
{
    // Text that does not unarchive is shown as a default ParagraphText. The background colour
    // comes before the text colour in this call; both are QColor, so swapping them would still
    // compile.
    headerfooterediting::showParagraphText(
        view, ArchivedParagraphText::unarchive(archived).value_or(ParagraphText()),
        storedColor(settingskey::backgroundColor), storedColor(settingskey::foregroundColor));
}

// Stores the view's text unless it is the factory text, which removes the key instead.
void storeParagraphText(const QTextEdit *view, const QString &key)
{
    // The comparison is between decoded texts, not archived bytes, so two archives that differ
    // only in their encoding still count as equal. If the factory value does not unarchive,
    // nothing can match it and the text is stored as it is.
    const ParagraphText text = paragraphTextOf(view);
    const auto factory = ArchivedParagraphText::unarchive(
        Vx5FactoryDefaults::factoryDefaults().value(key).toByteArray());
    if (factory && *factory == text)
        defaults().removeObject(key);
    else
        defaults().setData(key, ArchivedParagraphText::archive(text));
}

} // namespace

// One lambda builds the header block and the footer block, each three grid rows high. Typing in
// the views is connected to no store; only the Set button writes the texts.
QWidget *Vx5NewDocPrefView::makeHeaderTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    // Entry 0 is the popup's title, so the variable at index i of kHeaderVariables sits at entry i
    // + 1. The insert methods rely on this shift.
    QStringList variables{localized("Insert Variable")};
    for (const char *variable : pageview::kHeaderVariables)
        variables.append(QString::fromLatin1(variable));
    const auto addText = [&](const char *title, const char *name, const char *rulerName,
                             const char *popName, const char *barName, int row, auto insert) {
        auto *view = new QTextEdit(tab);
        view->setObjectName(QString::fromLatin1(name));
        view->setAcceptRichText(true);
        view->setMaximumHeight(80);
        QComboBox *insertPopup = popUp(tab, popName, variables);
        // The inner lambda copies the popup and the method pointer because addText's locals are
        // gone when the signal fires. QComboBox emits activated only for a user's choice, so going
        // back to entry 0 does not call the insert method again, and the same variable can be
        // picked twice in a row.
        connect(insertPopup, &QComboBox::activated, this, [this, insertPopup, insert](int item) {
            (this->*insert)(item);
            insertPopup->setCurrentIndex(0);
        });
        QWidget *bar = makeAlignmentBar(tab, view, barName);
        auto *ruler = new QToolButton(tab);
        ruler->setObjectName(QString::fromLatin1(rulerName));
        ruler->setText(localized("Ruler"));
        ruler->setCheckable(true);
        // The focus moves to the text view whether the bar is being shown or hidden, so typing can
        // go on at once.
        connect(ruler, &QToolButton::toggled, this, [view, bar](bool on) {
            view->setFocus();
            bar->setVisible(on);
        });
        grid->addWidget(label(tab, title), row, 0);
        grid->addWidget(ruler, row, 1, Qt::AlignRight);
        grid->addWidget(insertPopup, row, 2);
        grid->addWidget(view, row + 1, 0, 1, 3);
        grid->addWidget(bar, row + 2, 0, 1, 3);
        return view;
    };
    // The header block starts at row 0 and fills rows 0 to 2, the footer block starts at 3 and
    // fills rows 3 to 5, and the buttons take row 6. Another row in addText would mean moving the
    // later numbers too.
    m_headerTextView =
        addText("Header:", "headerTextView", "headerRulerButton", "headerInsertVariable",
                "headerAlignmentBar", 0, &Vx5NewDocPrefView::headerInsertVariable);
    m_footerTextView =
        addText("Footer:", "footerTextView", "footerRulerButton", "footerInsertVariable",
                "footerAlignmentBar", 3, &Vx5NewDocPrefView::footerInsertVariable);
    auto *buttons = new QHBoxLayout;
    QPushButton *set = pushButton(tab, "changeHeaderAndFooter", "Set");
    QPushButton *reset = pushButton(tab, "resetHeaderAndFooter", "Reset");
    connect(set, &QPushButton::clicked, this, [this] { changeHeaderAndFooter(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetHeaderAndFooter(); });
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(set);
    grid->addLayout(buttons, 6, 0, 1, 3);
    addRevertButton(grid, tab, "revertHeaderSetting",
                    [this](QObject *sender) { reverToDefaultHeaderSetting(sender); });
    return tab;
}

// Replaces the contents of both views with the stored texts, so typing that was not confirmed with
// Set is lost.
void Vx5NewDocPrefView::dispHeaderAndFooter()
{
    showParagraphText(m_headerTextView, defaults().dataForKey(settingskey::headerString));
    showParagraphText(m_footerTextView, defaults().dataForKey(settingskey::footerString));
}

// Each text is judged on its own: the header may lose its key because it equals the factory text
// while the footer is stored.
void Vx5NewDocPrefView::changeHeaderAndFooter()
{
    storeParagraphText(m_headerTextView, settingskey::headerString);
    storeParagraphText(m_footerTextView, settingskey::footerString);
}

// Goes back to the last stored texts, not to the factory ones; reverToDefaultHeaderSetting does
// the latter.
void Vx5NewDocPrefView::resetHeaderAndFooter()
{
    dispHeaderAndFooter();
}

// Entry 0, the title, and numbers past the list are ignored. Entry 1 inserts kHeaderVariables[0]
// at the cursor, replacing any selection. The text stays unstored until Set is pressed.
void Vx5NewDocPrefView::headerInsertVariable(int item)
{
    if (item >= 1 && item <= int(pageview::kHeaderVariables.size()))
        m_headerTextView->insertPlainText(
            QString::fromLatin1(pageview::kHeaderVariables[item - 1]));
}

// Follows the same numbering as headerInsertVariable, but writes into the footer view.
void Vx5NewDocPrefView::footerInsertVariable(int item)
{
    if (item >= 1 && item <= int(pageview::kHeaderVariables.size()))
        m_footerTextView->insertPlainText(
            QString::fromLatin1(pageview::kHeaderVariables[item - 1]));
}

void Vx5NewDocPrefView::reverToDefaultHeaderSetting(QObject *sender)
{
    revertKeysAndAlert({settingskey::headerString, settingskey::footerString}, sender);
}

QWidget *Vx5NewDocPrefView::makeFontColorTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    QPushButton *richFont = pushButton(tab, "richFontButton", "Rich Text Font...");
    QPushButton *plainFont = pushButton(tab, "plainFontButton", "Plain Text Font...");
    m_fieldRichSize = readOnlyField(tab, "fieldRichSize");
    m_fieldPlainSize = readOnlyField(tab, "fieldPlainSize");
    connect(richFont, &QPushButton::clicked, this, [this] { changeRichFont(); });
    connect(plainFont, &QPushButton::clicked, this, [this] { changePlainFont(); });
    grid->addWidget(m_fieldRichSize, 0, 0, 1, 2);
    grid->addWidget(richFont, 0, 2);
    grid->addWidget(m_fieldPlainSize, 1, 0, 1, 2);
    grid->addWidget(plainFont, 1, 2);

    // Each row carries the address of a member pointer, so the loop can create the well and assign
    // the member in one place. The order here is the order on screen: six wells from row 2 fill
    // rows 2 to 7, which leaves row 8 for the check box.
    const std::tuple<Vx5ColorWell **, const char *, const char *, const char *> wells[] = {
        {&m_foreColorWell, "foreColorWell", "Text:", settingskey::foregroundColor},
        {&m_backColorWell, "backColorWell", "Background:", settingskey::backgroundColor},
        {&m_numberColorWell, "numberColorWell", "Line Numbers:", settingskey::lineNumberColor},
        {&m_markColorWell, "markColorWell", "Invisibles:", settingskey::invisiblesColor},
        {&m_insertPointColorWell, "insertPointColorWell",
         "Insertion Point:", settingskey::insertPointColor},
        {&m_selectioColorWell, "selectioColorWell", "Selection:", settingskey::textSelectionColor}};
    int row = 2;
    for (const auto &[well, name, title, key] : wells) {
        *well = new Vx5ColorWell(tab);
        (*well)->setObjectName(QString::fromLatin1(name));
        // The lambda keeps its own copy of the key, since the table is local to this method and a
        // colour is picked long after it returns.
        const QString settingKey = QString::fromLatin1(key);
        connect(*well, &Vx5ColorWell::colorChanged, this,
                [this, settingKey](const QColor &color) { storeColor(settingKey, color); });
        grid->addWidget(label(tab, title), row, 0);
        grid->addWidget(*well, row++, 1);
    }
    m_chkBoxNumberBackground =
        checkBox(tab, "chkBoxNumberBackground", localized("Line Numbers Have a Background"));
    // Listening to clicked rather than toggled matters: setChecked in dispFontsAndColors emits no
    // clicked, so showing the setting never stores it.
    connect(m_chkBoxNumberBackground, &QCheckBox::clicked, this,
            [](bool on) { storeSetting(settingskey::drawsNumberBackground, on); });
    grid->addWidget(m_chkBoxNumberBackground, row, 0, 1, 3);
    addRevertButton(grid, tab, "revertFontColorSetting",
                    [this](QObject *sender) { reverToDefaultFontColorSetting(sender); });
    return tab;
}

namespace {

// Builds the font from a stored family and point size. A size of 0 or less is skipped, because Qt
// accepts only positive point sizes, and the font then keeps its default size.
QFont storedFont(const char *nameKey, const char *sizeKey)
{
    QFont font(defaults().stringForKey(QString::fromLatin1(nameKey)));
    const double size = defaults().doubleForKey(QString::fromLatin1(sizeKey));
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

} // namespace

void Vx5NewDocPrefView::dispFontsAndColors()
{
    m_fieldRichSize->setText(
        fontDescription(storedFont(settingskey::richFontName, settingskey::richFontSize)));
    m_fieldPlainSize->setText(
        fontDescription(storedFont(settingskey::plainFontName, settingskey::plainFontSize)));
    m_foreColorWell->setColor(storedColor(settingskey::foregroundColor));
    m_backColorWell->setColor(storedColor(settingskey::backgroundColor));
    m_numberColorWell->setColor(storedColor(settingskey::lineNumberColor));
    m_markColorWell->setColor(storedColor(settingskey::invisiblesColor));
    m_insertPointColorWell->setColor(storedColor(settingskey::insertPointColor));
    m_selectioColorWell->setColor(storedColor(settingskey::textSelectionColor));
    m_chkBoxNumberBackground->setChecked(defaults().boolForKey(settingskey::drawsNumberBackground));
}

void Vx5NewDocPrefView::storeColor(const QString &key, const QColor &color)
{
    // A picked colour is always the user's, even when it looks like the factory one.
    defaults().setData(key, platform::ArchivedColor::archive(color));
    // The header and footer views use this colour as their paper. Only the palette is changed
    // here, because calling dispHeaderAndFooter would also replace text typed but not yet set.
    if (key == QLatin1String(settingskey::backgroundColor)) {
        for (QTextEdit *view : {m_headerTextView, m_footerTextView}) {
            QPalette palette = view->palette();
            palette.setColor(QPalette::Base, color);
            view->setPalette(palette);
        }
    }
}

// The flag is read later, when the panel reports a choice, so it has to be set before the panel
// opens. Pressing the other font button while the panel is up redirects later choices to that
// font.
void Vx5NewDocPrefView::changeRichFont()
{
    m_changingRichFont = true;
    openFontPanel(storedFont(settingskey::richFontName, settingskey::richFontSize),
                  FontTarget::DocumentFont);
}

void Vx5NewDocPrefView::changePlainFont()
{
    m_changingRichFont = false;
    openFontPanel(storedFont(settingskey::plainFontName, settingskey::plainFontSize),
                  FontTarget::DocumentFont);
}

// Notes the target, creates the panel on first use and reuses it afterwards, so a single
// connection serves every font button.
void Vx5NewDocPrefView::openFontPanel(const QFont &font, FontTarget target)
{
    m_clickedButton = target;
    if (!m_fontPanel) {
        // Created without a parent, so Qt does not delete it along with the pane's child widgets.
        m_fontPanel = new QFontDialog;
        m_fontPanel->setObjectName(QStringLiteral("fontPanel"));
        // With no OK or Cancel button there is nothing to confirm: each change of the current font
        // is passed to changeFont and stored at once.
        m_fontPanel->setOption(QFontDialog::NoButtons);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this,
                [this](const QFont &picked) { changeFont(picked); });
    }
    {
        // Unblocked, setCurrentFont could emit currentFontChanged, and changeFont would then store
        // the font that was only being shown. The inner scope lifts the block before the panel
        // appears.
        const QSignalBlocker quiet(m_fontPanel); // showing the font is no choice
        m_fontPanel->setCurrentFont(font);
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

// Sends the panel's font to the setting whose button was used last. With no button used yet, the
// target is None and the font is dropped.
void Vx5NewDocPrefView::changeFont(const QFont &font)
{
    switch (m_clickedButton) {
    case FontTarget::DocumentFont:
        changeFont1(font);
        break;
    case FontTarget::RuledPaperFont:
        changeFont2(font);
        break;
    case FontTarget::None:
        break;
    }
}

void Vx5NewDocPrefView::changeFont1(const QFont &font)
{
    // The keys composed from this prefix must equal the font name and size constants that
    // storedFont reads, or a picked font would not come back on the next display.
    const QString prefix = m_changingRichFont ? settingskey::richPrefix : settingskey::plainPrefix;
    // Only family and size are kept; a bold or italic style chosen in the panel is not stored.
    storeSetting(prefix + QStringLiteral("FontName"), font.family());
    // Qt reports -1 as the point size of a font sized in pixels; the stored size then stays as it
    // was.
    if (font.pointSizeF() > 0)
        storeSetting(prefix + QStringLiteral("FontSize"), font.pointSizeF());
    (m_changingRichFont ? m_fieldRichSize : m_fieldPlainSize)->setText(fontDescription(font));
}

// A setting added to this tab must be added to this list as well, or the revert would leave it
// untouched.
void Vx5NewDocPrefView::reverToDefaultFontColorSetting(QObject *sender)
{
    revertKeysAndAlert(
        {settingskey::richFontName, settingskey::richFontSize, settingskey::plainFontName,
         settingskey::plainFontSize, settingskey::foregroundColor, settingskey::backgroundColor,
         settingskey::lineNumberColor, settingskey::invisiblesColor, settingskey::insertPointColor,
         settingskey::textSelectionColor, settingskey::drawsNumberBackground},
        sender);
}
