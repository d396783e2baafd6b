/*
 * Builds the tabs of the new-document settings and ties their controls to stored settings. Simple
 * switches and numbers are stored straight from a lambda, while the others go through a change
 * method. Showing runs the opposite way: dispCurrentStates calls one display method per group of
 * settings. Signals are chosen so that only user input writes, and a revert removes stored keys
 * and then shows everything again.
 */
#include "prefs/Vx5NewDocPrefView.h"

#include "document/SheetFields.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Localization.h"
#include "prefs/NewDocPrefControls.h"
#include "prefs/Vx6PrefCommitWalk.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "views/ScaleFactorTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace newdocprefcontrols;
using platform::localized;

Vx6PrefPaneView *makeNewDocPrefView(Vx6PrefController *prefController)
{
    return new Vx5NewDocPrefView(prefController);
}

Vx5NewDocPrefView::Vx5NewDocPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("newDocPrefView"));
    // The order of the addTab calls sets the tab indices; View comes first and matches the initial
    // shownTab of 0.
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeViewTab(), localized("View"));
    m_tabs->addTab(makeFormatTab(), localized("Format"));
    m_tabs->addTab(makeHeaderTab(), localized("Header/Footer"));
    m_tabs->addTab(makeFontColorTab(), localized("Font/Color"));
    m_tabs->addTab(makePageTab(), localized("Page"));
    m_tabs->addTab(makePropertiesTab(), localized("Properties"));
    // Leaving a tab writes what was typed there and not yet confirmed.
    int shownTab = 0;
    // The signal gives only the new tab, so the lambda is mutable and keeps the old index between
    // calls. Going from Format to Page commits widget 1 and then remembers 4. Connecting after the
    // tabs are added keeps the signal for the first tab from arriving here.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, shownTab](int) mutable {
        Vx6PrefCommitWalk::commitEditingFields(m_tabs->widget(shownTab));
        shownTab = m_tabs->currentIndex();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // Needs the controls of all six tabs, so it comes after the last of them is made.
    dispCurrentStates();
}

Vx5NewDocPrefView::~Vx5NewDocPrefView()
{
    // The font panel is deleted here explicitly; if none was opened and the pointer is null,
    // delete does nothing.
    delete m_fontPanel;
}

QWidget *Vx5NewDocPrefView::makeViewTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    auto *windowRow = new QGridLayout;
    m_radioWrapToPage =
        radioGroup(tab, "radioWrapToPage", {localized("Window View"), localized("Page View")},
                   {0, 1}, windowRow, 0, 2);
    grid->addLayout(windowRow, 0, 0, 1, 5);
    connect(m_radioWrapToPage, &QButtonGroup::idClicked, this, [this] { changeWrapToPgae(); });

    m_fieldWinWidth = numberField(tab, "fieldWinWidth");
    m_fieldWinHeight = numberField(tab, "fieldWinHeight");
    // editingFinished comes on Return or when the field loses focus, so half-typed numbers are not
    // handled key by key.
    connect(m_fieldWinWidth, &QLineEdit::editingFinished, this, [this] { changeWinWidth(); });
    connect(m_fieldWinHeight, &QLineEdit::editingFinished, this, [this] { changeWinHeight(); });
    QPushButton *copySize = pushButton(tab, "copyWindowSize", "Copy Front Window Size");
    connect(copySize, &QPushButton::clicked, this, [this] { copyWindowSize(); });
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_fieldWinWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), tab));
    sizeRow->addWidget(m_fieldWinHeight);
    sizeRow->addWidget(copySize);
    sizeRow->addStretch();
    grid->addWidget(label(tab, "Window Size:"), 1, 0);
    grid->addLayout(sizeRow, 1, 1, 1, 4);

    m_chkBoxToolBar = checkBox(tab, "chkBoxToolBar", localized("Show Toolbar"));
    m_chkBoxRuler = checkBox(tab, "chkBoxRuler", localized("Show Ruler"));
    m_chkBoxLineNumber = checkBox(tab, "chkBoxLineNumber", localized("Show Line Numbers"));
    m_chkBoxShowControlCode =
        checkBox(tab, "chkBoxShowControlCode", localized("Show Control Characters"));
    // Pairs each box with its setting. A further plain switch needs only its box and a line here,
    // since the loop does the wiring and the layout.
    const std::pair<QCheckBox *, const char *> switches[] = {
        {m_chkBoxToolBar, settingskey::showToolBar},
        {m_chkBoxRuler, settingskey::showRuler},
        {m_chkBoxLineNumber, settingskey::showLineNumber},
        {m_chkBoxShowControlCode, settingskey::showControlCharacters}};
    // Rows 0 and 1 hold the view radios and the window size. The four switches take rows 2 to 5,
    // the invisibles box 6 and the popups 7 to 10.
    int row = 2;
    for (const auto &[box, key] : switches) {
        // The lambda outlives the loop, so it gets its own copy of the key.
        const QString settingKey = QString::fromLatin1(key);
        // clicked leaves out changes made by setChecked, so displaying a setting does not store it
        // again.
        connect(box, &QCheckBox::clicked, this,
                [settingKey](bool on) { storeSetting(settingKey, on); });
        grid->addWidget(box, row++, 0, 1, 3);
    }

    auto *invisibles = new QGroupBox(localized("Show Invisible Characters"), tab);
    auto *invisiblesGrid = new QGridLayout(invisibles);
    // names and titles run in parallel, and their order is also the order of m_invisibles. A new
    // character must be added at the same place in both, and the loop's count of 8 raised.
    const char *names[] = {"chkBoxShowLF",
                           "chkBoxShowTAB",
                           "chkBoxShowSPACE",
                           "chkBoxShowKANJISPACE",
                           "chkBoxShowNonbreakingSPACE",
                           "chkBoxShowLineBreak",
                           "chkBoxShowPageBreak",
                           "chkBoxShowVerticalTab"};
    const char *titles[] = {"Line Feed",      "Tab",        "Space",      "Full-width Space",
                            "No-break Space", "Line Break", "Page Break", "Vertical Tab"};
    for (int bit = 0; bit < 8; ++bit) {
        QCheckBox *box = checkBox(invisibles, names[bit], localized(titles[bit]));
        // All eight boxes share one handler that is not told which box was clicked.
        connect(box, &QCheckBox::clicked, this, [this] { enableInvisibles(); });
        // Four boxes to a row: bit 5, Line Break, lands in row 1, column 1.
        invisiblesGrid->addWidget(box, bit / 4, bit % 4);
        // Appended in loop order, so position n in the list is the box for bit n.
        m_invisibles.append(box);
    }
    grid->addWidget(invisibles, row++, 0, 1, 5);

    // The larger width comes first, so item 0 is 40 and item 1 is 24; code that uses the item
    // number must keep to this order.
    m_popLineNumberWidth =
        popUp(tab, "popLineNumberWidth", {QStringLiteral("40"), QStringLiteral("24")});
    m_popLineNumberUnit =
        popUp(tab, "popLineNumberUnit", {localized("Lines"), localized("Paragraphs")});
    m_popRulerUnit = sheetfields::makeUnitPopup(tab);
    m_popRulerUnit->setObjectName(QStringLiteral("popRulerUnit"));
    QStringList scales;
    // Titles are added in table order without gaps, so a popup item and its ScaleFactorTable entry
    // have the same number.
    for (int item = 0; item < views::ScaleFactorTable::count(); ++item)
        scales.append(views::ScaleFactorTable::titleAt(item));
    m_popViewScale = popUp(tab, "popViewScale", scales);
    // activated, like clicked on the boxes, reports only user choices, so filling or setting a
    // popup does not call the change methods.
    connect(m_popLineNumberWidth, &QComboBox::activated, this, [this] { changeLineNumberWidth(); });
    connect(m_popLineNumberUnit, &QComboBox::activated, this, [this] { changeLineNumberUnit(); });
    connect(m_popRulerUnit, &QComboBox::activated, this, [this] { changeRulerUnit(); });
    connect(m_popViewScale, &QComboBox::activated, this, [this] { changeViewScale(); });
    const std::pair<const char *, QComboBox *> popups[] = {
        {"Line Number Width:", m_popLineNumberWidth},
        {"Line Numbers Count:", m_popLineNumberUnit},
        {"Ruler Unit:", m_popRulerUnit},
        {"Scale:", m_popViewScale}};
    for (const auto &[title, popup] : popups) {
        grid->addWidget(label(tab, title), row, 0);
        // row moves on only here, after the label has used it, so label and popup share a row.
        grid->addWidget(popup, row++, 1, 1, 2);
    }
    // The sender is handed on because revertKeysAndAlert uses it to tell a button press from a
    // revert made in code.
    addRevertButton(grid, tab, "revertViewSetting",
                    [this](QObject *sender) { reverToDefaultViewSetting(sender); });
    return tab;
}

QWidget *Vx5NewDocPrefView::makeFormatTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    auto *radios = new QGridLayout;
    // For this group and the next the ids follow the order of the titles: Plain Text and
    // Horizontal are 0, Rich Text and Vertical are 1.
    m_radioPlainOrRich =
        radioGroup(tab, "radioPlainOrRich", {localized("Plain Text"), localized("Rich Text")},
                   {0, 1}, radios, 0, 2);
    m_radioHoriOrVert =
        radioGroup(tab, "radioHoriOrVert", {localized("Horizontal"), localized("Vertical")}, {0, 1},
                   radios, 1, 2);
    // Ids are the stored width types.
    m_radioDocWidth = radioGroup(tab, "radioDocWidth",
                                 {localized("Window Width"), localized("Fixed Width"),
                                  localized("Page Width"), localized("No Wrapping")},
                                 {1, 0, 2, 3}, radios, 2, 2);
    grid->addLayout(radios, 0, 0, 1, 4);
    connect(m_radioPlainOrRich, &QButtonGroup::idClicked, this, [this] { changePlainOrRich(); });
    connect(m_radioHoriOrVert, &QButtonGroup::idClicked, this, [this] { changeHoriOrVert(); });
    // The width buttons do not have ids in display order: Window Width is 1 and Fixed Width 0. Go
    // by the checked id, not by a button's position, or these two are swapped.
    connect(m_radioDocWidth, &QButtonGroup::idClicked, this, [this] { changeDocWidthType(); });

    m_fieldDocWidth = numberField(tab, "fieldDocWidth");
    m_popWidthUnit = sheetfields::makeUnitPopup(tab);
    m_popWidthUnit->setObjectName(QStringLiteral("popWidthUnit"));
    // Number and unit have separate handlers, because either can change without the other.
    connect(m_fieldDocWidth, &QLineEdit::editingFinished, this, [this] { changeDocWidth(); });
    connect(m_popWidthUnit, &QComboBox::activated, this, [this] { changeWidthUnit(); });
    grid->addWidget(label(tab, "Fixed Width:"), 1, 0);
    grid->addWidget(m_fieldDocWidth, 1, 1);
    grid->addWidget(m_popWidthUnit, 1, 2);

    m_popWordWrapping =
        popUp(tab, "popWordWrapping",
              {localized("Standard"), localized("Japanese Rules"), localized("Any Character")});
    connect(m_popWordWrapping, &QComboBox::activated, this, [this] { changeWordwrapping(); });
    grid->addWidget(label(tab, "Word Wrapping:"), 2, 0);
    grid->addWidget(m_popWordWrapping, 2, 1, 1, 2);

    m_fieldTabWidth = numberField(tab, "fieldTabWidth");
    m_popTabUnit = sheetfields::makeUnitPopup(tab);
    m_popTabUnit->setObjectName(QStringLiteral("popTabUnit"));
    // Connected further down, through the switches table, with the other two boxes of this tab.
    m_chkBoxSpacesForTab = checkBox(tab, "chkBoxSpacesForTab", localized("Insert Spaces for Tab"));
    connect(m_fieldTabWidth, &QLineEdit::editingFinished, this, [this] { changeTabWidth(); });
    connect(m_popTabUnit, &QComboBox::activated, this, [this] { changeTabUnit(); });
    grid->addWidget(label(tab, "Tab Width:"), 3, 0);
    grid->addWidget(m_fieldTabWidth, 3, 1);
    grid->addWidget(m_popTabUnit, 3, 2);
    grid->addWidget(m_chkBoxSpacesForTab, 3, 3);

    m_fieldLineSpace = numberField(tab, "fieldLineSpace");
    m_chkBoxAutoIndent = checkBox(tab, "chkBoxAutoIndent", localized("Auto Indent"));
    m_chkBoxWrappedLine = checkBox(tab, "chkBoxWrappedLine", localized("Indent Wrapped Lines:"));
    m_fieldWrappedLine = numberField(tab, "fieldWrappedLine");
    grid->addWidget(label(tab, "Line Spacing:"), 4, 0);
    grid->addWidget(m_fieldLineSpace, 4, 1);
    grid->addWidget(m_chkBoxAutoIndent, 5, 0, 1, 2);
    grid->addWidget(m_chkBoxWrappedLine, 6, 0);
    grid->addWidget(m_fieldWrappedLine, 6, 1);
    // For fields whose number is stored as typed, with no unit to take into account. The lambda
    // keeps the bare key pointer, so pass only constants that live as long as the program, such as
    // those of settingskey.
    const auto storeNumber = [this](QLineEdit *field, const char *key) {
        connect(field, &QLineEdit::editingFinished, this, [field, key] {
            // Text that yields no number stores nothing, and the previous setting stays in force.
            if (const auto value = sheetfields::numberIn(field))
                storeSetting(QString::fromLatin1(key), *value);
        });
    };
    storeNumber(m_fieldLineSpace, settingskey::lineSpacing);
    storeNumber(m_fieldWrappedLine, settingskey::wrappedIndentValue);
    // Same pattern as the switches of the View tab: each box stores its state under its own key
    // when clicked.
    const std::pair<QCheckBox *, const char *> switches[] = {
        {m_chkBoxSpacesForTab, settingskey::insertSpacesForTab},
        {m_chkBoxAutoIndent, settingskey::autoIndent},
        {m_chkBoxWrappedLine, settingskey::wrappedIndentFlag}};
    for (const auto &[box, key] : switches) {
        const QString settingKey = QString::fromLatin1(key);
        connect(box, &QCheckBox::clicked, this,
                [settingKey](bool on) { storeSetting(settingKey, on); });
    }

    m_popNewDocName =
        popUp(tab, "popNewDocName",
              {localized("Untitled"), localized("Date and Time"), localized("Year-Month-Day"),
               localized("Short Date"), localized("Long Date")});
    // The item number itself is stored, so Year-Month-Day is saved as 2. Adding a name anywhere
    // but at the end would change what already stored values mean.
    connect(m_popNewDocName, &QComboBox::activated, this,
            [](int item) { storeSetting(settingskey::newDocumentNameType, item); });
    grid->addWidget(label(tab, "Untitled Name:"), 7, 0);
    grid->addWidget(m_popNewDocName, 7, 1, 1, 2);
    addRevertButton(grid, tab, "revertFormatSetting",
                    [this](QObject *sender) { reverToDefaultFormatSetting(sender); });
    return tab;
}

// Shows every group, not just those of the visible tab, so that a tab is up to date when the user
// turns to it.
void Vx5NewDocPrefView::dispCurrentStates()
{
    dispViewSettings();
    dispFormatSettings();
    dispHeaderAndFooter();
    dispFontsAndColors();
    dispMargins();
    dispAreaSize();
    dispRuledPaper();
    dispProperties();
}

// Common end of the partial reverts. The keys are removed rather than overwritten, and the display
// must come after that, or the controls would still show the old values.
void Vx5NewDocPrefView::revertKeysAndAlert(const QStringList &keys, QObject *sender)
{
    removeSettings(keys);
    dispCurrentStates();
    // A null sender makes a silent revert, and a view built without a controller has nobody to
    // show the notice.
    if (sender && prefController())
        prefController()->AlertNextDoc();
}
