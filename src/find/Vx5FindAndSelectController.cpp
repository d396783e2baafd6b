/*
 * Runs the find-and-select panel: its controls are read into an option word and expression
 * settings, Vx5FindAndSelectSearch does the search, and the result becomes a selection and a
 * status message. A search passes through findAndSelectClicked, which gathers the conditions,
 * records the string in the history and only then searches. The panel is created at first need;
 * some methods work without it, while others use it unchecked and rely on loadUI having run.
 * History and options are kept in the user defaults.
 */
#include "find/Vx5FindAndSelectController.h"

#include "document/Vx5Document.h"
#include "fileio/TextHelpers.h"
#include "find/FindPanelText.h"
#include "find/Vx5FindAndSelectPanel.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5PreferencesLink.h"
#include "find/Vx5RegExpDefaults.h"
#include "find/Vx5TextFinder.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5KeyState.h"
#include "views/Vx5TextView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using platform::defaults;
using platform::Range;
using platform::Regex;

namespace {

unsigned wordModeBits(int index)
{
    return index == 1 ? FindOption::WordStart : index == 2 ? FindOption::WholeWord : 0u;
}

// The reverse of wordModeBits; the start-of-word bit wins if both are set.
int wordModeIndex(unsigned word)
{
    return word & FindOption::WordStart ? 1 : word & FindOption::WholeWord ? 2 : 0;
}

} // namespace

Vx5FindAndSelectController *Vx5FindAndSelectController::sharedInstance()
{
    // Allocated once and not deleted, so the controller and its panel are not destroyed with the
    // static objects at exit.
    static Vx5FindAndSelectController *controller = new Vx5FindAndSelectController;
    return controller;
}

Vx5FindAndSelectController::Vx5FindAndSelectController() = default;
Vx5FindAndSelectController::~Vx5FindAndSelectController() = default;

Vx5FindAndSelectPanel *Vx5FindAndSelectController::findAndSelectPanel()
{
    loadUI();
    return m_panel.get();
}

// Does its work once. The panel must exist first, since the steps after it write into its
// controls.
void Vx5FindAndSelectController::loadUI()
{
    if (m_panel)
        return;
    m_panel = std::make_unique<Vx5FindAndSelectPanel>();
    // A history that cannot be read counts as empty.
    m_findHistory = Vx5FindItem::unarchiveList(defaults().dataForKey(historyKey))
                        .value_or(QList<Vx5FindItem>{});
    if (!m_findHistory.isEmpty())
        setFindItemValuesToFindPanel(m_findHistory.first());
    // Must come after the history item, whose own option word has just been shown: the stored word
    // is the one that stays.
    showOptionWord(unsigned(defaults().integerForKey(optionsKey)));
    buildHistoryMenu();
    loadPatterns();
    Vx5FindAndSelectPanel *panel = m_panel.get();
    connect(panel->findAndSelectButton(), &QPushButton::clicked, this,
            &Vx5FindAndSelectController::findAndSelectClicked);
    connect(panel->regularExpChkbox(), &QCheckBox::clicked, this,
            &Vx5FindAndSelectController::regularExpChkboxClicked);
    // The option key is asked for at the moment of the choice, and decides between using and
    // removing an entry.
    connect(panel->popFindHistory(), &QComboBox::activated, this,
            [this](int index) { historyMenuSelected(index, CheckOptionKey()); });
    connect(panel->popFindPatterns(), &QComboBox::activated, this,
            [this](int index) { patternMenuSelected(index, CheckOptionKey()); });
    connect(panel->regExpHelpButton(), &QToolButton::clicked, this,
            &Vx5FindAndSelectController::regularExpHelpClicked);
}

void Vx5FindAndSelectController::showOptionWord(unsigned word)
{
    m_panel->ignoreCaseChkbox()->setChecked(word & FindOption::IgnoreCase);
    m_panel->regularExpChkbox()->setChecked(word & FindOption::RegularExpression);
    m_panel->findOptionMenu()->setCurrentIndex(wordModeIndex(word));
    const int scope = word & FindOption::WholeText ? Vx5FindAndSelectPanel::kWholeTextTag : 0;
    m_panel->scopeMatrix()->button(scope)->setChecked(true);
    // setChecked does not emit clicked, so the state of the word menu is brought up to date by
    // hand.
    regularExpChkboxClicked();
}

void Vx5FindAndSelectController::orderFrontFindAndSelectPanel()
{
    loadUI();
    m_panel->findTextField()->setSelectedRange(Range{0, 0});
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_panel->findTextField()->setFocus();
}

void Vx5FindAndSelectController::regularExpChkboxClicked()
{
    // The word choice is only disabled, not reset; getFindConditions still takes its bits into the
    // option word.
    m_panel->findOptionMenu()->setEnabled(!m_panel->regularExpChkbox()->isChecked());
}

// The find panel's help window serves both panels.
void Vx5FindAndSelectController::regularExpHelpClicked()
{
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    // The finder's interface is loaded before its controller is asked for; if there is none, the
    // click does nothing.
    finder->loadUI();
    if (Vx5FindPanelController *controller = Vx5FindPanelController::of(finder))
        controller->regExpHelpButtonClicked();
}

// With a panel, the controls decide and the word is stored; without one, the stored word is used.
// For a plain search the expression members keep their earlier values.
void Vx5FindAndSelectController::getFindConditions()
{
    if (m_panel) {
        unsigned word = 0;
        if (m_panel->ignoreCaseChkbox()->isChecked())
            word |= FindOption::IgnoreCase;
        if (m_panel->regularExpChkbox()->isChecked())
            word |= FindOption::RegularExpression;
        word |= wordModeBits(m_panel->findOptionMenu()->currentIndex());
        if (m_panel->scopeMatrix()->checkedId() == Vx5FindAndSelectPanel::kWholeTextTag)
            word |= FindOption::WholeText;
        m_findOptions = word;
        defaults().setInteger(optionsKey, word);
    } else {
        m_findOptions = unsigned(defaults().integerForKey(optionsKey));
    }
    if (!(m_findOptions & FindOption::RegularExpression))
        return;
    const Vx5RegExpDefaults stored = Vx5RegExpDefaults::fromUserDefaults(defaults());
    m_regExpOptions = Regex::Options(stored.options);
    // The panel's own case setting is added to the stored expression options.
    if (m_findOptions & FindOption::IgnoreCase)
        m_regExpOptions |= Regex::IgnoreCase;
    m_regExpSyntax = stored.syntax;
    m_regEscapeChar = stored.escapeCode;
    // An escape code of 0 means none is stored, and the backslash takes its place.
    if (m_regEscapeChar == 0)
        m_regEscapeChar = '\\';
}

void Vx5FindAndSelectController::setFindString(const QString &string)
{
    // An unchanged string makes no new history entry, even if the options differ. In Qt a null
    // string equals an empty one, so the second test lets a first empty string through.
    if (string == m_findString && !m_findString.isNull())
        return;
    m_findString = string;
    if (m_panel) {
        m_panel->findTextField()->setStringSilently(string);
        m_panel->findTextField()->setSelectedRange(Range{0, 0});
    }
    // The item has no field of its own for the selection type, so its menu index travels as
    // decimal text in the replace string. The options come from the members, so getFindConditions
    // must have run before.
    Vx5FindItem item(
        Vx5FindHistory::findHistoryName(string), string,
        QString::asprintf("%d", m_panel ? m_panel->selectionTypeMenu()->currentIndex() : 0),
        m_findOptions);
    item.setRegExpOptions(m_regExpOptions);
    item.setRegExpSyntax(unsigned(m_regExpSyntax));
    item.setRegEscapeChar(m_regEscapeChar);
    // The number of entries kept is bounded by the user's setting for recent finds.
    Vx5FindHistory::insertCapped(m_findHistory, item,
                                 defaults().integerForKey(settingskey::recentFindMax), false);
    storeHistory();
}

void Vx5FindAndSelectController::storeHistory()
{
    defaults().setData(historyKey, Vx5FindItem::archiveList(m_findHistory));
    buildHistoryMenu();
}

// Row 0 is blank, so history entry n sits in row n + 1; a separator and the clear command follow
// the entries. historyMenuSelected relies on this layout.
void Vx5FindAndSelectController::buildHistoryMenu()
{
    if (!m_panel)
        return;
    QComboBox *menu = m_panel->popFindHistory();
    menu->clear();
    menu->addItem(QString());
    for (const Vx5FindItem &item : std::as_const(m_findHistory))
        menu->addItem(item.name());
    menu->insertSeparator(menu->count());
    menu->addItem(findPanelText("Clear History"), kClearHistoryTag);
    menu->setCurrentIndex(0);
}

void Vx5FindAndSelectController::historyMenuSelected(int index, bool optionKey)
{
    QComboBox *menu = findAndSelectPanel()->popFindHistory();
    // Entries are added without data, which reads as 0, so the clear tag must differ from 0.
    const bool clear = menu->itemData(index).toInt() == kClearHistoryTag;
    // Back to the blank row, as the menu gives commands and does not show a current value.
    menu->setCurrentIndex(0);
    if (clear) {
        clearFindHistoryStrings();
        return;
    }
    // Row 3 is entry 2. The blank row gives -1 and the separator gives the size of the list, and
    // both are turned away below.
    const int entry = index - 1;
    if (entry < 0 || entry >= m_findHistory.size())
        return;
    if (optionKey)
        removeItemAtIndexFromFindHistory(entry);
    else
        setFindItemValuesToFindPanel(m_findHistory.at(entry));
}

void Vx5FindAndSelectController::clearFindHistoryStrings()
{
    m_findHistory.clear();
    storeHistory();
}

void Vx5FindAndSelectController::removeItemAtIndexFromFindHistory(int index)
{
    if (index < 0 || index >= m_findHistory.size())
        return;
    m_findHistory.removeAt(index);
    storeHistory();
}

// Needs the panel. The scope is left as it is.
void Vx5FindAndSelectController::setFindItemValuesToFindPanel(const Vx5FindItem &item)
{
    // A null string leaves the field untouched, while an empty one clears it.
    if (!item.findString().isNull())
        m_panel->findTextField()->setStringSilently(item.findString());
    const unsigned word = item.findOptions();
    m_panel->ignoreCaseChkbox()->setChecked(word & FindOption::IgnoreCase);
    m_panel->regularExpChkbox()->setChecked(word & FindOption::RegularExpression);
    m_panel->findOptionMenu()->setCurrentIndex(wordModeIndex(word));
    if (word & FindOption::RegularExpression) {
        // The expression settings are shared with the find panel and the Find pane.
        Vx5RegExpDefaults::storeFromItem(defaults(), item);
        Vx5PreferencesLink::updatePrefItemByLabel(QStringLiteral("Find"));
    }
    regularExpChkboxClicked();
    // The selection type as setFindString wrote it. Text that is no number reads as 0, and a value
    // outside 0 to 3, such as 7, falls back to 0.
    const int type = item.replaceString().toInt();
    m_panel->selectionTypeMenu()->setCurrentIndex(type >= 0 && type <= 3 ? type : 0);
}

void Vx5FindAndSelectController::findAndSelectClicked()
{
    Vx5Document *document = editorServices().currentDocumentOfNthWindow(1);
    // Going through findAndSelectPanel creates the panel if needed, so m_panel can be used
    // directly further down.
    const QString string = findAndSelectPanel()->findTextField()->string();
    if (!document || string.isEmpty())
        return;
    // Before setFindString, which copies these options into the history item.
    getFindConditions();
    setFindString(string);
    Vx5FindAndSelectSearch::Settings settings;
    settings.findString = string;
    settings.findOptions = m_findOptions;
    settings.regExpOptions = m_regExpOptions;
    settings.regExpSyntax = m_regExpSyntax;
    settings.regEscapeChar = m_regEscapeChar;
    settings.selectionType = m_panel->selectionTypeMenu()->currentIndex();
    RangeArray found;
    // False means that the search broke off; a search that ran but matched nothing returns true
    // with an empty list.
    const bool searched = Vx5FindAndSelectSearch::search(*Vx5TextFinder::sharedInstance(),
                                                         *document, settings, found);
    if (!searched) {
        // The finder has beeped already.
        showStatusMessage(regExpTooComplexMessage(), document);
    } else if (!found.isEmpty()) {
        selectRanges(document, found);
    } else {
        notFound(document);
    }
}

// The message counts the ranges found, not those selectableRanges returns for the view.
void Vx5FindAndSelectController::selectRanges(Vx5Document *document, const RangeArray &ranges)
{
    if (platform::TextViewBase *first = document->firstTextView())
        first->setSelectedRanges(Vx5FindAndSelectSearch::selectableRanges(ranges));
    showStatusMessage(
        findPanelText("%d Selected.").replace(QStringLiteral("%d"), QString::number(ranges.size())),
        document);
    document->showWindow();
    if (Vx5TextView *view = document->focusTextView())
        view->setFocus();
}

void Vx5FindAndSelectController::notFound(Vx5Document *document)
{
    platform::Alert::beep();
    showStatusMessage(findPanelText("Not found."), document);
    // If the user has chosen so, the whole find string is selected, ready to be typed over.
    if (defaults().boolForKey(settingskey::setCursorFindNothing)) {
        Vx5FindTextView *field = m_panel->findTextField();
        field->setSelectedRange(Range{0, field->string().size()});
    }
}

// The message goes to the document as well, and to the panel only if there is one.
void Vx5FindAndSelectController::showStatusMessage(const QString &message, Vx5Document *document)
{
    if (m_panel)
        m_panel->messageTextField()->setText(message);
    Vx5TextFinder::showShortMessageInDocument(message, document);
}
