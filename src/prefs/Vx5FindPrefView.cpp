/*
 * Builds the Find pane's controls in code and moves values between them and the user defaults in
 * both directions. A static table of switches drives the check boxes: the constructor makes one
 * box per row, dispCurrentStates() sets each from its stored key, and switchClicked() writes one
 * back. The pop-ups, the radio buttons and the font field have handlers of their own. The controls
 * are wired to signals that setChecked() and setCurrentIndex() do not emit, so redisplaying the
 * pane writes no setting. Redisplay uses the controls unchecked, so all of them must exist before
 * it first runs.
 */
#include "prefs/Vx5FindPrefView.h"

#include "document/Vx5FactoryDefaults.h"
#include "find/Vx5MarkListController.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::defaults;
using platform::localized;
using platform::Regex;

namespace {

// The lengths offered by both history pop-ups. The item text is also the stored value, so a length
// missing here cannot be shown as the current choice.
constexpr int kHistoryLengths[] = {0, 5, 10, 15, 20, 30, 50, 100};
// The escape character is stored as its character code, not as the index of the radio button.
constexpr quint32 kBackslashCharacter = 92;
constexpr quint32 kYen = 165;

const QString kConditionsKey = settingskey::findConditions;
const QString kRegExpOptionsKey = settingskey::regExpOptions;
const QString kFontNameKey = settingskey::findResultFontName;
const QString kFontSizeKey = settingskey::findResultFontSize;

} // namespace

// The pane is created without a parent, so the caller must give it one or delete it.
Vx6PrefPaneView *makeFindPrefView(Vx6PrefController *prefController)
{
    return new Vx5FindPrefView(prefController);
}

// The rows must live as long as the program: each check box's click handler keeps a reference to
// its row. Several rows may share one key when each has its own bit, as the first three do with
// 0x1, 0x2 and 0x4. A row with bit 0 owns its whole key. The outlet string becomes the box's
// object name, by which switchBox() finds it again, so it has to be unique within the pane.
const std::vector<Vx5FindPrefView::Switch> &Vx5FindPrefView::switches()
{
    static const std::vector<Switch> rows = {
        {"chkBoxActivateDocument", "Bring the document window to the front after a find",
         settingskey::findConditions, 0x1},
        {"chkBoxClearMarkList", "Clear the find results before Find All",
         settingskey::findConditions, 0x2},
        {"chkBoxAlsoCopyReplace", "Use Selection for Find also fills the replace string",
         settingskey::findConditions, 0x4},
        {"chkBoxDontShareFindString", "Don't share the find string with other applications",
         settingskey::dontShareFindString, 0},
        {"chkBoxSuppressSniffAlerts", "No encoding alerts in multi-file find",
         settingskey::suppressSniffAlerts, 0},
        {"chkBoxSetCursorFindNothing", "Select the find string when nothing is found",
         settingskey::setCursorFindNothing, 0},
        {"chkBoxWrappedSound", "Play a sound when the search wraps around",
         settingskey::wrapAroundSound, 0},
        {"chkBoxDirectToolbarFind", "Search at once when a toolbar history item is chosen",
         settingskey::directToolbarFind, 0},
        {"chkBoxAnyChar", "\".\" also matches a line break", settingskey::regExpOptions,
         Regex::Multiline},
        {"chkBoxIgnoreEmpty", "Ignore empty matches", settingskey::regExpOptions,
         Regex::FindNotEmpty},
        {"chkBoxBOL", "The start of the range is not a line start", settingskey::regExpOptions,
         Regex::NotBeginOfLine},
        {"chkBoxEOL", "The end of the range is not a line end", settingskey::regExpOptions,
         Regex::NotEndOfLine},
    };
    return rows;
}

Vx5FindPrefView::Vx5FindPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("findPrefView"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    layout->addLayout(groups);
    // Returns the layout inside the new box, so callers add controls without handling the box
    // itself.
    auto addGroup = [groups](const char *title) {
        auto *box = new QGroupBox(localized(title));
        groups->addWidget(box, 0, Qt::AlignTop);
        return new QVBoxLayout(box);
    };
    QVBoxLayout *general = addGroup("Finding");
    QVBoxLayout *regExp = addGroup("Regular expressions");
    for (const Switch &row : switches()) {
        auto *check = new QCheckBox(localized(row.title));
        check->setObjectName(QString::fromUtf8(row.outlet));
        // The row is captured by reference, which holds only because the table is static; a
        // reference into a local copy would dangle once the constructor returned.
        connect(check, &QCheckBox::clicked, this,
                [this, &row, check] { switchClicked(row, check); });
        (QLatin1String(row.key) == kRegExpOptionsKey ? regExp : general)->addWidget(check);
    }

    m_matrixEscapeChar = new QButtonGroup(this);
    auto *escapeRow = new QHBoxLayout;
    // The position in this array becomes the button id: 0 is the backslash and 1 the yen sign.
    // changeEscapeChar() and dispCurrentStates() both rely on that order.
    const std::pair<const char *, const char *> escapes[] = {{"escapeBackslash", "\\ (backslash)"},
                                                             {"escapeYen", "\u00a5 (yen sign)"}};
    for (int column = 0; column < 2; ++column) {
        auto *radio = new QRadioButton(QString::fromUtf8(escapes[column].second));
        radio->setObjectName(QString::fromUtf8(escapes[column].first));
        m_matrixEscapeChar->addButton(radio, column);
        escapeRow->addWidget(radio);
    }
    escapeRow->addStretch();
    connect(m_matrixEscapeChar, &QButtonGroup::idClicked, this,
            [this] { changeEscapeChar(m_matrixEscapeChar); });

    m_popupRegExSyntax = new QComboBox;
    m_popupRegExSyntax->setObjectName(QStringLiteral("popupRegExSyntax"));
    // The item index is the stored syntax number. This entry stands for number 0, and the loop
    // adds the others from 1 upward, so items must not be sorted or inserted in between.
    m_popupRegExSyntax->addItem(localized("Ruby (default)"));
    for (int syntax = 1; syntax < Regex::SyntaxCount; ++syntax)
        m_popupRegExSyntax->addItem(Regex::syntaxName(Regex::Syntax(syntax)));
    connect(m_popupRegExSyntax, &QComboBox::activated, this,
            [this] { changeRegExSyntax(m_popupRegExSyntax); });
    auto *regExpForm = new QFormLayout;
    regExpForm->addRow(localized("Escape character:"), escapeRow);
    regExpForm->addRow(localized("Syntax:"), m_popupRegExSyntax);
    regExp->addLayout(regExpForm);

    m_popRecentFind = makeNumberPopUp("popRecentFind", &Vx5FindPrefView::popRecentFindSelected);
    m_popRecentReplace =
        makeNumberPopUp("popRecentReplace", &Vx5FindPrefView::popRecentReplaceSelected);
    m_popToolbarFindMode = new QComboBox;
    m_popToolbarFindMode->setObjectName(QStringLiteral("popToolbarFindMode"));
    // The index is stored as the mode, so the order of these two items is part of the setting's
    // meaning.
    m_popToolbarFindMode->addItems({localized("Return: Find All, Shift-Return: Find Next"),
                                    localized("Return: Find Next, Shift-Return: Find All")});
    connect(m_popToolbarFindMode, &QComboBox::activated, this,
            [this] { popToolbarFindModeSelected(m_popToolbarFindMode); });
    m_fieldResultFont = new QLineEdit;
    m_fieldResultFont->setObjectName(QStringLiteral("fieldResultFont"));
    m_fieldResultFont->setReadOnly(true);
    auto *fontButton = new QPushButton(localized("Select..."));
    fontButton->setObjectName(QStringLiteral("resultFontButton"));
    connect(fontButton, &QPushButton::clicked, this,
            [this, fontButton] { changeResultFontClicked(fontButton); });
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fieldResultFont, 1);
    fontRow->addWidget(fontButton);
    auto *form = new QFormLayout;
    form->addRow(localized("Find history:"), m_popRecentFind);
    form->addRow(localized("Replace history:"), m_popRecentReplace);
    form->addRow(localized("Toolbar search field:"), m_popToolbarFindMode);
    form->addRow(localized("Find results font:"), fontRow);
    layout->addLayout(form);

    auto *revert = new QPushButton(localized("Revert to Defaults"));
    revert->setObjectName(QStringLiteral("revertButton"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    layout->addWidget(revert, 0, Qt::AlignRight);
    layout->addStretch();
    // Must stay last: it looks up each check box among the pane's children and uses every member
    // set above.
    dispCurrentStates();
}

// The action is a member function pointer, so one lambda serves both history pop-ups; it runs only
// when the user picks an item.
QComboBox *Vx5FindPrefView::makeNumberPopUp(const char *name,
                                            void (Vx5FindPrefView::*action)(QObject *))
{
    auto *popUp = new QComboBox;
    popUp->setObjectName(QString::fromUtf8(name));
    for (int length : kHistoryLengths)
        popUp->addItem(QString::asprintf("%d", length));
    connect(popUp, &QComboBox::activated, this, [this, popUp, action] { (this->*action)(popUp); });
    return popUp;
}

// Searches all descendants, because the boxes are children of the group boxes and not of the pane
// itself. The result is null for an unknown name, and dispCurrentStates() uses it unchecked, so
// the names must come from the table.
QCheckBox *Vx5FindPrefView::switchBox(const char *outlet) const
{
    return findChild<QCheckBox *>(QString::fromUtf8(outlet));
}

void Vx5FindPrefView::dispCurrentStates()
{
    for (const Switch &row : switches()) {
        const QString key = QString::fromUtf8(row.key);
        // For a shared key only the row's own bit counts: a stored 5 checks the rows with bits 0x1
        // and 0x4 and leaves 0x2 unchecked.
        const bool on = row.bit ? (quint32(defaults().integerForKey(key)) & row.bit) != 0
                                : defaults().boolForKey(key);
        switchBox(row.outlet)->setChecked(on);
    }
    showResultFont(Vx5MarkListController::resultFont());
    // Any stored value other than the yen code selects the backslash button, so one of the two is
    // always checked.
    const bool yen = defaults().integerForKey(settingskey::regExpEscapeChar) == kYen;
    m_matrixEscapeChar->button(yen ? 1 : 0)->setChecked(true);
    const qint64 syntax = defaults().integerForKey(settingskey::regExpSyntax);
    // A number outside the known syntaxes leaves the pop-up blank (-1) instead of showing a wrong
    // name; the stored value stays until the user picks an item.
    m_popupRegExSyntax->setCurrentIndex(syntax >= 0 && syntax < Regex::SyntaxCount ? int(syntax)
                                                                                   : -1);
    showNumber(m_popRecentFind, defaults().integerForKey(settingskey::recentFindMax));
    showNumber(m_popRecentReplace, defaults().integerForKey(settingskey::recentReplaceMax));
    const qint64 mode = defaults().integerForKey(settingskey::toolbarFindMode);
    // Any mode other than 0 shows as the second item.
    m_popToolbarFindMode->setCurrentIndex(mode == 0 ? 0 : 1);
}

// Matches the whole item text, so 5 does not select "50". A stored number that is not offered,
// such as 25, gives -1 and a blank pop-up, and the setting itself is untouched.
void Vx5FindPrefView::showNumber(QComboBox *popUp, qint64 number)
{
    popUp->setCurrentIndex(popUp->findText(QString::asprintf("%lld", number)));
}

void Vx5FindPrefView::switchClicked(const Switch &row, QCheckBox *box)
{
    const QString key = QString::fromUtf8(row.key);
    if (!row.bit) {
        storeSetting(key, box->isChecked());
        return;
    }
    // Bit fields are always written back whole: their other bits stay as stored.
    quint32 word = quint32(defaults().integerForKey(key));
    // With a stored word of 5, unchecking the 0x4 box writes 1, and checking the 0x2 box writes 7.
    word = box->isChecked() ? word | row.bit : word & ~row.bit;
    defaults().setInteger(key, qint64(word));
}

void Vx5FindPrefView::changeEscapeChar(QObject *)
{
    // Reads the group's checked id rather than the sender, so the argument is not used.
    storeSetting(settingskey::regExpEscapeChar,
                 int(m_matrixEscapeChar->checkedId() == 1 ? kYen : kBackslashCharacter));
}

void Vx5FindPrefView::changeRegExSyntax(QObject *)
{
    storeSetting(settingskey::regExpSyntax, m_popupRegExSyntax->currentIndex());
}

void Vx5FindPrefView::popRecentFindSelected(QObject *)
{
    // The item text is the number itself, in plain digits, so toInt() gets back exactly the length
    // that was offered.
    storeSetting(settingskey::recentFindMax, m_popRecentFind->currentText().toInt());
}

void Vx5FindPrefView::popRecentReplaceSelected(QObject *)
{
    storeSetting(settingskey::recentReplaceMax, m_popRecentReplace->currentText().toInt());
}

void Vx5FindPrefView::popToolbarFindModeSelected(QObject *)
{
    storeSetting(settingskey::toolbarFindMode, m_popToolbarFindMode->currentIndex());
}

// Shows the family and the size with one decimal, for example "Courier - 12.0". The family goes
// through UTF-8 because asprintf() reads %s arguments as UTF-8.
void Vx5FindPrefView::showResultFont(const QFont &font)
{
    m_fieldResultFont->setText(
        QString::asprintf("%s - %3.1f", qUtf8Printable(font.family()), font.pointSizeF()));
}

// open() returns at once, so the result arrives later through fontSelected, which is emitted only
// when the user accepts; cancelling changes nothing. The dialog deletes itself on closing, so no
// pointer to it is kept.
void Vx5FindPrefView::changeResultFontClicked(QObject *)
{
    auto *dialog = new QFontDialog(Vx5MarkListController::resultFont(), this);
    dialog->setObjectName(QStringLiteral("resultFontDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, &Vx5FindPrefView::changeFont);
    dialog->open();
}

// Family and size are separate keys and are written together, so that the stored pair describes
// one font. The field and the shared mark list controller are then given the same font directly,
// without rereading the defaults.
void Vx5FindPrefView::changeFont(const QFont &font)
{
    storeSetting(kFontNameKey, font.family());
    storeSetting(kFontSizeKey, font.pointSizeF());
    showResultFont(font);
    Vx5MarkListController::sharedInstance()->setDisplayFontIfLoaded(font);
}

// Values may have changed elsewhere while the pane was hidden, so they are read again when the
// program shows it. Spontaneous events come from the window system, for example on restoring a
// minimised window, and need no reread.
void Vx5FindPrefView::showEvent(QShowEvent *event)
{
    Vx6PrefPaneView::showEvent(event);
    if (!event->spontaneous())
        dispCurrentStates();
}

// Has to name every key a control of this pane writes. A bit-field key appears once but covers all
// its switches, so reverting it affects all of them together.
QStringList Vx5FindPrefView::revertKeys() const
{
    return {settingskey::findConditions,       settingskey::regExpOptions,
            settingskey::regExpSyntax,         settingskey::regExpEscapeChar,
            settingskey::recentFindMax,        settingskey::recentReplaceMax,
            settingskey::dontShareFindString,  settingskey::suppressSniffAlerts,
            settingskey::setCursorFindNothing, settingskey::findResultFontName,
            settingskey::findResultFontSize,   settingskey::toolbarFindMode,
            settingskey::wrapAroundSound,      settingskey::directToolbarFind};
}
