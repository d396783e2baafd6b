/*
 * Builds the General pane with its Edit, View and Advanced tabs and keeps its controls in step
 * with the user defaults. One static table describes the check boxes: which tab holds each, how
 * its key is stored, what follows a change and whether the system can offer it. The constructor
 * builds the tabs, then wires the boxes, then shows the stored values, and that order matters
 * because boxes are found by object name among the pane's children. A user action runs a handler
 * that stores the value and, if the store call reports true, passes on to followUp(), which posts
 * a notification or has the controller show an alert.
 */
#include "prefs/Vx5GeneralPrefView.h"

#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/SpellChecker.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5GeneralPrefRules.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "tools/Vx5CalendarDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::defaults;
using platform::localized;

namespace {

// What followUp() does once a setting is stored: nothing, post the preferences notification, or
// have the controller alert about new documents or the next launch.
enum FollowUp { NoFollowUp, Notify, NextDoc, NextLaunch };
// What a switch needs: nothing, the spelling dictionaries, or a service this system lacks (as
// in the Edit menu, such switches show disabled and unchecked).
enum Service { Always, Spelling, NoService };

// NoService is never available. The spelling case asks the checker on each call, so a redisplay
// picks up a change in its answer.
bool isAvailable(int service)
{
    return service == Always ||
           (service == Spelling && platform::SpellChecker::shared()->isAvailable());
}

QString tr8(const char *text)
{
    return localized(text);
}

} // namespace

// One check box of the pane. Adding a row is enough to get a box that is built, shown and stored,
// provided its tab names one of the three pages.
struct Vx5GeneralPrefView::Switch
{
    // The object name of the box, by which switchBox() finds it; it must be unique in the pane.
    const char *outlet;
    const char *title;
    const char *key;
    // The page identifier, compared as plain text and never translated.
    const char *tab;
    // True if the key holds the integer 0 or 1 instead of a boolean. Reading and writing both
    // consult this flag, so the two stay in agreement.
    bool asInteger;
    int followUp;
    int service;
};

// The pane has no parent yet; the caller must adopt or delete it.
Vx6PrefPaneView *makeGeneralPrefView(Vx6PrefController *prefController)
{
    return new Vx5GeneralPrefView(prefController);
}

// Returns a reference to the stored function, so a caller can replace what happens when the yen
// swap is switched, or assign an empty function to have nothing applied. The default asks for the
// editor services at each call and not when it is created.
std::function<void(bool)> &Vx5GeneralPrefView::yenSwapApplier()
{
    static std::function<void(bool)> applier = [](bool on) {
        editorServices().setYenAndBackSlashInput(on);
    };
    return applier;
}

// Row order is display order within a tab. The vector is static because the click handlers hold
// references to its rows for as long as the pane lives.
const std::vector<Vx5GeneralPrefView::Switch> &Vx5GeneralPrefView::switches()
{
    static const std::vector<Switch> rows = {
        {"chkBoxContinousSpellChecking", "Check spelling while typing",
         settingskey::continuousSpellChecking, "Edit", false, Notify, Spelling},
        {"chkBoxGrammarChecking", "Check grammar with spelling", settingskey::grammarChecking,
         "Edit", false, Notify, NoService},
        {"chkBoxAutoSpellingCorrection", "Correct spelling automatically",
         settingskey::autoSpellingCorrection, "Edit", false, Notify, Spelling},
        {"chkBoxSmartTextEditing", "Smart copy and paste", settingskey::smartTextEditing, "Edit",
         false, Notify, Always},
        {"chkBoxSmartQuotes", "Smart quotes", settingskey::smartQuotesEditing, "Edit", false,
         Notify, Always},
        {"chkBoxSmartDashes", "Smart dashes", settingskey::smartDashes, "Edit", false, Notify,
         Always},
        {"chkBoxSmartLinks", "Smart links", settingskey::smartLinkEditing, "Edit", false, Notify,
         NoService},
        {"chkBoxAutoDataDetection", "Data detectors", settingskey::autoDataDetection, "Edit", false,
         Notify, NoService},
        {"chkBoxAutoTextReplacement", "Text replacement", settingskey::autoTextReplacement, "Edit",
         false, Notify, Always},
        {"chkBoxSmartJpAndEng", "Space between Japanese and Latin",
         settingskey::separateJpAndEngWithSpace, "Edit", false, Notify, Always},
        {"chkBoxUndo", "Undo", settingskey::undoEnabled, "Edit", false, NextDoc, Always},
        {"chkBoxDontClearUndo", "Keep undo history when saving",
         settingskey::dontClearUndoWhenSaving, "Edit", false, NextDoc, Always},
        {"chkBoxNonContiguousLayout", "Non-contiguous layout", settingskey::nonContiguousLayout,
         "Edit", true, NextDoc, Always},
        {"chkBoxSwapYenAndBackSlash", "Swap yen and backslash keys",
         settingskey::swapYenAndBackSlash, "Edit", false, NoFollowUp, Always},
        {"chkBoxImageResizing", "Resize inserted images to the text width",
         settingskey::insertResizedImage, "Edit", false, NoFollowUp, Always},
        {"chkSmoothTextPlain", "Smooth text in plain text", settingskey::smoothPlainText, "View",
         false, NextDoc, Always},
        {"chkSmoothTextRich", "Smooth text in rich text", settingskey::smoothRichText, "View",
         false, NextDoc, Always},
        {"chkBoxSimpleRevert", "Simple Revert", settingskey::openSimpleRevert, "Advanced", false,
         NoFollowUp, Always},
        {"chkBoxOnlineUpdate", "Check for updates at launch", settingskey::onlineUpdateCheck,
         "Advanced", false, NextLaunch, Always},
        {"chkBoxFileDrawerAtRight", "Show the file drawer at the right",
         settingskey::showFileDrawerAtRight, "Advanced", false, NextLaunch, Always},
        {"chkBoxEnergySave", "Save energy on battery", settingskey::energySave, "Advanced", false,
         NoFollowUp, Always},
        {"chkBoxPlainTextAlert", "Warn before converting to plain text",
         settingskey::alertPlainText, "Advanced", false, NoFollowUp, Always},
        {"chkBoxEncodingAlert", "Warn about a non-default encoding",
         settingskey::alertNonDefaultEncoding, "Advanced", false, NoFollowUp, Always},
        {"chkBoxCarbonLikeDragAndDrop", "Drag selected text only after a pause",
         settingskey::dragAndDropTextDelay, "Advanced", true, NextLaunch, Always},
        {"chkBoxWorkaroundArabicBug", "Work around Arabic text reading",
         settingskey::workaroundArabicBug, "Advanced", true, NextDoc, Always},
        {"chkBoxShowDefaultContextMenu", "Standard items in the context menu",
         settingskey::showDefaultContextMenu, "Advanced", true, NextDoc, Always},
    };
    return rows;
}

Vx5GeneralPrefView::Vx5GeneralPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("generalPrefView"));
    m_generalTabView = new QTabWidget(this);
    m_generalTabView->setObjectName(QStringLiteral("generalTabView"));
    // The untranslated identifier is kept as the page's object name, while the tab's title is
    // localized. revertKeys() depends on this, since a translated title would match none of the
    // key lists.
    auto addTab = [this](QWidget *page, const char *identifier) {
        page->setObjectName(QString::fromUtf8(identifier));
        m_generalTabView->addTab(page, tr8(identifier));
    };
    addTab(buildEditTab(), "Edit");
    addTab(buildViewTab(), "View");
    addTab(buildAdvancedTab(), "Advanced");

    auto *revert = new QPushButton(tr8("Revert to Defaults"), this);
    revert->setObjectName(QStringLiteral("revertButton"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_generalTabView);
    layout->addWidget(revert, 0, Qt::AlignRight);

    // Wiring waits until all three pages are in the tab view, as only then are their boxes
    // descendants of this pane. A row whose tab matches no page would have no box here, and the
    // lookup would return null.
    for (const Switch &row : switches()) {
        QCheckBox *box = switchBox(row.outlet);
        connect(box, &QCheckBox::clicked, this, [this, &row, box] { switchClicked(row, box); });
    }
    dispCurrentStates();
}

// Only creates and names the box. The caller places it in a layout, which gives it a parent, and
// the constructor connects it later.
QCheckBox *Vx5GeneralPrefView::addSwitch(const Switch &row)
{
    auto *box = new QCheckBox(tr8(row.title));
    box->setObjectName(QString::fromUtf8(row.outlet));
    return box;
}

// Searches through all levels, so boxes on hidden tabs are found too. Callers use the result
// unchecked, so the name must be spelled as in the table.
QCheckBox *Vx5GeneralPrefView::switchBox(const char *outlet) const
{
    return findChild<QCheckBox *>(QString::fromUtf8(outlet));
}

// Connects to activated, which a selection made in code does not emit, so dispCurrentStates() can
// set the pop-up without storing anything. The pop-up passes itself as sender, and that non-null
// sender is what lets followUp() act.
QComboBox *Vx5GeneralPrefView::addPopUp(const char *outlet,
                                        void (Vx5GeneralPrefView::*action)(QObject *))
{
    auto *popUp = new QComboBox;
    popUp->setObjectName(QString::fromUtf8(outlet));
    connect(popUp, &QComboBox::activated, this, [this, popUp, action] { (this->*action)(popUp); });
    return popUp;
}

// Fills column by column, counting only the rows of the given tab. With 8 rows per column, the
// tenth match has index 9 and lands in row 1 of column 1.
QGridLayout *Vx5GeneralPrefView::switchGrid(const char *tab, int rowsPerColumn)
{
    auto *grid = new QGridLayout;
    int index = 0;
    for (const Switch &row : switches()) {
        if (qstrcmp(row.tab, tab) != 0)
            continue;
        grid->addWidget(addSwitch(row), index % rowsPerColumn, index / rowsPerColumn);
        ++index;
    }
    return grid;
}

QWidget *Vx5GeneralPrefView::buildEditTab()
{
    auto *page = new QWidget;
    QGridLayout *grid = switchGrid("Edit", 8);
    m_popStampDate = addPopUp("popStampDate", &Vx5GeneralPrefView::changeStampDate);
    // Each item carries its style number as data, because position and number differ: the first
    // date item is style 1, and style 0 comes fourth.
    for (int type : Vx5GeneralPrefRules::dateTypeOrder())
        m_popStampDate->addItem(Vx5CalendarDate::nameOfDateType(type), type);
    m_popStampTime = addPopUp("popStampTime", &Vx5GeneralPrefView::changeStampTime);
    for (int type : Vx5GeneralPrefRules::timeTypeOrder())
        m_popStampTime->addItem(Vx5CalendarDate::nameOfTimeType(type), type);
    auto *stamps = new QFormLayout;
    stamps->addRow(tr8("Date stamp:"), m_popStampDate);
    stamps->addRow(tr8("Time stamp:"), m_popStampTime);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(stamps);
    layout->addStretch();
    return page;
}

QWidget *Vx5GeneralPrefView::buildViewTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_popScrollSpeed = addPopUp("popScrollSpeed", &Vx5GeneralPrefView::changeScrollSpeed);
    // The index is the stored value here, so these items must keep their order.
    m_popScrollSpeed->addItems({tr8("Slow"), tr8("Normal"), tr8("Fast")});
    m_popCursorShape = addPopUp("popCursorShape", &Vx5GeneralPrefView::changeCursorShape);
    const char *shapes[] = {"Standard", "Block", "Crosshair", "Marker"};
    for (int tag = 0; tag < 4; ++tag)
        m_popCursorShape->addItem(tr8(shapes[tag]), tag);
    m_popDocEndMargin = addPopUp("popDocEndMargin", &Vx5GeneralPrefView::changeDocEndMargin);
    // Each step is a quarter of the window: changeDocEndMargin() multiplies the index by 0.25, and
    // dispCurrentStates() multiplies the stored fraction by 4 to get back.
    m_popDocEndMargin->addItems({tr8("None"), tr8("1/4 of the window"), tr8("1/2 of the window"),
                                 tr8("3/4 of the window"), tr8("The whole window")});
    m_fieldRulerChar = new QLineEdit;
    m_fieldRulerChar->setObjectName(QStringLiteral("fieldRulerChar"));
    m_fieldRulerChar->setMaximumWidth(60);
    // Emitted on Return or when the field loses focus, not at each keystroke, so half-typed text
    // is not cut to one character under the user's hands.
    connect(m_fieldRulerChar, &QLineEdit::editingFinished, this,
            [this] { changeRulerChar(m_fieldRulerChar); });
    m_fieldRulerSize = new QLineEdit;
    m_fieldRulerSize->setObjectName(QStringLiteral("fieldRulerSize"));
    m_fieldRulerSize->setReadOnly(true);
    auto *fontButton = new QPushButton(tr8("Select..."));
    fontButton->setObjectName(QStringLiteral("rulerFontButton"));
    connect(fontButton, &QPushButton::clicked, this,
            [this, fontButton] { changeRulerFont(fontButton); });
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fieldRulerSize, 1);
    fontRow->addWidget(fontButton);

    form->addRow(tr8("Scroll speed:"), m_popScrollSpeed);
    form->addRow(tr8("Insertion point:"), m_popCursorShape);
    form->addRow(tr8("Space after the end:"), m_popDocEndMargin);
    form->addRow(tr8("Ruler character:"), m_fieldRulerChar);
    form->addRow(tr8("Ruler font:"), fontRow);
    for (const Switch &row : switches()) {
        if (qstrcmp(row.tab, "View") == 0)
            form->addRow(addSwitch(row));
    }
    return page;
}

QWidget *Vx5GeneralPrefView::buildAdvancedTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *grid = switchGrid("Advanced", 5);
    layout->addLayout(grid);
    // The text is both label and value: changeLimit() converts it back with toInt(), so the
    // entries have to stay plain numbers.
    const QStringList limits = {"0", "5", "10", "15", "20", "30", "50"};
    m_popNumOfRecentItems =
        addPopUp("popNumOfRecentItems", &Vx5GeneralPrefView::changeRecentLimits);
    m_popNumOfRemoteItems =
        addPopUp("popNumOfRemoteItems", &Vx5GeneralPrefView::changeRemoteLimits);
    m_popNumOfDirectoryItems =
        addPopUp("popNumOfDirectoryItems", &Vx5GeneralPrefView::changeDirectoryLimits);
    auto *form = new QFormLayout;
    form->addRow(tr8("Recent files:"), m_popNumOfRecentItems);
    form->addRow(tr8("Recent remote files:"), m_popNumOfRemoteItems);
    form->addRow(tr8("File drawer folders:"), m_popNumOfDirectoryItems);
    for (QComboBox *popUp :
         {m_popNumOfRecentItems, m_popNumOfRemoteItems, m_popNumOfDirectoryItems})
        popUp->addItems(limits);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

namespace {

// Selects by the data an item carries. A value that no item has leaves the current selection as it
// was, so the pop-up does not go blank.
void selectItemWithData(QComboBox *popUp, qint64 value)
{
    const int index = popUp->findData(QVariant::fromValue(int(value)));
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

// The counterpart for pop-ups whose index is the value; an index out of range is ignored in the
// same way.
void selectIndex(QComboBox *popUp, qint64 index)
{
    if (index >= 0 && index < popUp->count())
        popUp->setCurrentIndex(int(index));
}

} // namespace

// Copies the stored settings into the controls, both at construction and whenever the program
// shows the pane.
void Vx5GeneralPrefView::dispCurrentStates()
{
    for (const Switch &row : switches()) {
        QCheckBox *box = switchBox(row.outlet);
        const bool available = isAvailable(row.service);
        box->setEnabled(available);
        const QString key = QString::fromUtf8(row.key);
        // A switch whose service is missing shows unchecked whatever is stored. As the box is also
        // disabled, the user cannot click it, so the stored value survives until the service is
        // available.
        box->setChecked(available && (row.asInteger ? defaults().integerForKey(key) != 0
                                                    : defaults().boolForKey(key)));
    }
    selectItemWithData(m_popStampDate, defaults().integerForKey(settingskey::dateStampType));
    selectItemWithData(m_popStampTime, defaults().integerForKey(settingskey::timeStampType));
    selectIndex(m_popScrollSpeed, defaults().integerForKey(settingskey::verticalScrollUnit));
    // A stored 0.5 gives index 2, half the window. Rounding brings in-between fractions to the
    // nearest item: 0.3 becomes 1.2 and so index 1.
    selectIndex(m_popDocEndMargin,
                qRound(defaults().doubleForKey(settingskey::marginForDocumentEnd) * 4));
    selectItemWithData(m_popCursorShape, defaults().integerForKey(settingskey::cursorShape));
    showRulerFont();
    m_fieldRulerChar->setText(defaults().stringForKey(settingskey::rulerBaseChar));
    const std::pair<QComboBox *, const char *> limits[] = {
        {m_popNumOfRecentItems, settingskey::recentLimits},
        {m_popNumOfRemoteItems, settingskey::remoteLimits},
        {m_popNumOfDirectoryItems, settingskey::fileDrawerHistoryMax}};
    for (const auto &[popUp, key] : limits) {
        // Unlike the pop-ups above, a limit that is not offered, such as 25, gives -1 and shows as
        // blank.
        const int index = popUp->findText(QString::number(defaults().integerForKey(key)));
        popUp->setCurrentIndex(index);
    }
}

// Shows what is stored, unless the family is not installed: then the name is left empty and the
// size reads 0.0. The stored keys are not changed by this.
void Vx5GeneralPrefView::showRulerFont()
{
    const QString name = defaults().stringForKey(settingskey::rulerBaseFontName);
    const bool known = QFontDatabase::hasFamily(name);
    const double size = known ? defaults().doubleForKey(settingskey::rulerBaseFontSize) : 0.0;
    m_fieldRulerSize->setText(
        QString::asprintf("%s - %3.1f", qUtf8Printable(known ? name : QString()), size));
}

// Writes in the form the row asks for and passes on the store call's result, which switchClicked()
// uses to decide whether a follow-up is due.
bool Vx5GeneralPrefView::storeSwitch(const Switch &row, bool on)
{
    const QString key = QString::fromUtf8(row.key);
    return row.asInteger ? storeIntegerSetting(key, on ? 1 : 0) : storeSetting(key, on);
}

// Two switches do more than store a value and go to their own handlers first. Those handlers do
// not look at the row, so changing its follow-up in the table has no effect on them.
void Vx5GeneralPrefView::switchClicked(const Switch &row, QCheckBox *box)
{
    const QString outlet = QString::fromUtf8(row.outlet);
    if (outlet == QLatin1String("chkBoxSwapYenAndBackSlash"))
        return enableSwapYenAndBackSlash(box);
    if (outlet == QLatin1String("chkBoxNonContiguousLayout"))
        return enableNonContiguousLayout(box);
    if (storeSwitch(row, box->isChecked()))
        followUp(row.followUp, box);
}

// A null sender means the change did not come from a control, and then nothing is posted or shown.
// The alerts also need a controller and are skipped without one, whereas the notification does not
// depend on it.
void Vx5GeneralPrefView::followUp(int followUp, QObject *sender)
{
    if (!sender)
        return;
    switch (followUp) {
    case Notify:
        postPreferencesDidChange();
        break;
    case NextDoc:
        if (prefController())
            prefController()->AlertNextDoc();
        break;
    case NextLaunch:
        if (prefController())
            prefController()->AlertNextLaunch();
        break;
    default:
        break;
    }
}

// The state is read from the box and not from the sender. The swap is applied at once through the
// replaceable function, which is why the table lists no follow-up; an empty function skips only
// that step, and the setting is still stored.
void Vx5GeneralPrefView::enableSwapYenAndBackSlash(QObject *)
{
    const bool on = switchBox("chkBoxSwapYenAndBackSlash")->isChecked();
    if (yenSwapApplier())
        yenSwapApplier()(on);
    storeSetting(settingskey::swapYenAndBackSlash, on);
}

// Blocks until the user answers. True means the first button, index 0, so the order of the button
// list decides what counts as consent.
bool Vx5GeneralPrefView::askToChangeNewDocumentSettings()
{
    platform::AlertSpec spec;
    spec.title =
        localized("Non-Contiguous Layout will not work at the current New Document Settings");
    spec.message = localized("To activate the non-contiguous layouting, the display format should "
                             "be 'Wrap to Window' and the numbering style should be 'Paragraph.'");
    spec.buttons = {localized("Change New Document Settings"), localized("Don't Change")};
    spec.window = window();
    return platform::Alert::runModal(spec) == 0;
}

// The layout needs paragraph numbering (line number unit 1) and wrapping to the window (window
// type 0). The question appears only when switching on while either differs, and agreeing sets
// both.
void Vx5GeneralPrefView::enableNonContiguousLayout(QObject *sender)
{
    const bool on = switchBox("chkBoxNonContiguousLayout")->isChecked();
    const bool paragraphsInWindow = defaults().integerForKey(settingskey::lineNumberUnit) == 1 &&
                                    defaults().integerForKey(settingskey::windowType) == 0;
    if (on && !paragraphsInWindow && askToChangeNewDocumentSettings()) {
        storeSetting(settingskey::lineNumberUnit, 1);
        storeSetting(settingskey::windowType, 0);
    }
    // Reached whatever the answer was: declining leaves the new document settings alone, but the
    // switch itself is still stored.
    if (storeIntegerSetting(settingskey::nonContiguousLayout, on ? 1 : 0))
        followUp(NextDoc, sender);
}

void Vx5GeneralPrefView::changeStampDate(QObject *)
{
    // Stores the style number from the item's data, not the index: choosing the first date item
    // stores 1.
    storeSetting(settingskey::dateStampType, m_popStampDate->currentData().toInt());
}

void Vx5GeneralPrefView::changeStampTime(QObject *)
{
    storeSetting(settingskey::timeStampType, m_popStampTime->currentData().toInt());
}

void Vx5GeneralPrefView::changeScrollSpeed(QObject *sender)
{
    if (storeSetting(settingskey::verticalScrollUnit, m_popScrollSpeed->currentIndex()))
        followUp(NextDoc, sender);
}

void Vx5GeneralPrefView::changeCursorShape(QObject *)
{
    storeSetting(settingskey::cursorShape, m_popCursorShape->currentData().toInt());
}

void Vx5GeneralPrefView::changeDocEndMargin(QObject *)
{
    // The fourth item, index 3, stores 0.75.
    storeSetting(settingskey::marginForDocumentEnd, m_popDocEndMargin->currentIndex() * 0.25);
}

// Shared by the three limit pop-ups, which differ only in their key.
void Vx5GeneralPrefView::changeLimit(QComboBox *popUp, const char *key, QObject *sender)
{
    if (storeSetting(QString::fromUtf8(key), popUp->currentText().toInt()))
        followUp(NextLaunch, sender);
}

void Vx5GeneralPrefView::changeRecentLimits(QObject *sender)
{
    changeLimit(m_popNumOfRecentItems, settingskey::recentLimits, sender);
}

void Vx5GeneralPrefView::changeRemoteLimits(QObject *sender)
{
    changeLimit(m_popNumOfRemoteItems, settingskey::remoteLimits, sender);
}

void Vx5GeneralPrefView::changeDirectoryLimits(QObject *sender)
{
    changeLimit(m_popNumOfDirectoryItems, settingskey::fileDrawerHistoryMax, sender);
}

// The shortened text is put back so that the field shows what is stored: typing "abc" leaves "a",
// and clearing the field gives "m". Setting the text in code does not emit editingFinished, so
// this does not call itself again.
void Vx5GeneralPrefView::changeRulerChar(QObject *sender)
{
    const QString rulerChar = Vx5GeneralPrefRules::rulerCharFrom(m_fieldRulerChar->text());
    m_fieldRulerChar->setText(rulerChar);
    if (storeSetting(settingskey::rulerBaseChar, rulerChar))
        followUp(NextLaunch, sender);
}

// Starts the dialog from the stored name and size and not from the field's text, which can be
// blank for a missing family. The choice comes back through changeFont() after this has returned;
// a cancelled dialog sends none.
void Vx5GeneralPrefView::changeRulerFont(QObject *)
{
    QFont current(defaults().stringForKey(settingskey::rulerBaseFontName));
    current.setPointSizeF(defaults().doubleForKey(settingskey::rulerBaseFontSize));
    auto *dialog = new QFontDialog(current, this);
    dialog->setObjectName(QStringLiteral("rulerFontDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, &Vx5GeneralPrefView::changeFont);
    dialog->open();
}

void Vx5GeneralPrefView::changeFont(const QFont &font)
{
    // Both stores run before the test. Joining the calls with || would skip the size whenever the
    // name had changed. It also means one alert at most for the pair.
    const bool nameChanged = storeSetting(settingskey::rulerBaseFontName, font.family());
    const bool sizeChanged = storeSetting(settingskey::rulerBaseFontSize, font.pointSizeF());
    // Passes the pane itself as sender, since a null one would silence the alert.
    if (nameChanged || sizeChanged)
        followUp(NextLaunch, this);
    showRulerFont();
}

// Rereads the settings when the program shows the pane, but not for window-system events such as
// restoring a minimised window.
void Vx5GeneralPrefView::showEvent(QShowEvent *event)
{
    Vx6PrefPaneView::showEvent(event);
    if (!event->spontaneous())
        dispCurrentStates();
}

// Limits the revert to the tab in front; the other two keep their settings. With no current page
// the empty identifier yields an empty list.
QStringList Vx5GeneralPrefView::revertKeys() const
{
    QWidget *tab = m_generalTabView->currentWidget();
    return Vx5GeneralPrefRules::revertKeysOfTab(tab ? tab->objectName() : QString());
}

// The base class reverts first, so the alert comes after the work is done. A null sender reverts
// without an alert, in line with followUp().
void Vx5GeneralPrefView::reverToDefaultSetting(QObject *sender)
{
    Vx6PrefPaneView::reverToDefaultSetting(sender);
    if (sender && prefController())
        prefController()->AlertNextLaunchAndDoc();
}
