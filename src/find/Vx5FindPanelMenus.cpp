/*
 * Rebuilds the find panel's four pull-down menus from the history object's lists and carries out
 * what the user picks. A change signal from the history leads to one update method, which gathers
 * the titles and hands them to a fill method; that clears the menu, adds the actions and connects
 * them to a handler. A chosen action comes back as a position and a tag, and the handler turns the
 * position into a list index, so the order of filling and the index arithmetic must change
 * together. Handlers then edit the history or write to the panel's fields and boxes.
 */
#include "find/Vx5FindPanelMenus.h"

#include "fileio/TextHelpers.h"
#include "find/FindPanelText.h"
#include "find/Vx5AddPatternPanel.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5PreferencesLink.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5RegExpDefaults.h"
#include "find/Vx5TextFinderPanel.h"
#include "platform/Localization.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5KeyState.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {
// Menu positions count the pull-down's title as item 0, as the index arithmetic expects.
int positionOf(QMenu *menu, QAction *action)
{
    // Separators are actions too and take up a position. The first action gets 1; one that is not
    // in the menu gets 0, the title's place.
    return int(menu->actions().indexOf(action)) + 1;
}
} // namespace

// Fills no menu itself, so updateAll() has to run to show lists that are already there. The
// history and the defaults are borrowed and must outlive their use here; the panel is held weakly,
// and the update methods return early once it is gone.
Vx5FindPanelMenus::Vx5FindPanelMenus(Vx5TextFinderPanel *panel, Vx5FindHistory *history,
                                     platform::UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_panel(panel), m_history(history), m_defaults(defaults)
{
    connect(history, &Vx5FindHistory::changed, this, [this](Vx5FindHistory::List list) {
        switch (list) {
        case Vx5FindHistory::List::FindHistory:
            updatePopFindHistory();
            break;
        case Vx5FindHistory::List::ReplaceHistory:
            updatePopReplaceHistory();
            break;
        case Vx5FindHistory::List::FindPatterns:
            updatePopFindPatterns();
            break;
        case Vx5FindHistory::List::ReplacePatterns:
            updatePopReplacePatterns();
            break;
        // Pair files have no menu here, so a change to them needs no rebuild.
        case Vx5FindHistory::List::PairFiles:
            break;
        }
    });
}

void Vx5FindPanelMenus::setRegExpSettingsSource(std::function<Vx5StoredRegExpFields()> source)
{
    m_regExpSettings = std::move(source);
}

void Vx5FindPanelMenus::setRegExpCheckBoxClicked(std::function<void()> clicked)
{
    m_regExpCheckBoxClicked = std::move(clicked);
}

Vx5StoredRegExpFields Vx5FindPanelMenus::regExpSettings() const
{
    // A source that has been set wins; without one the settings come from the stored defaults.
    if (m_regExpSettings)
        return m_regExpSettings();
    const Vx5RegExpDefaults stored = Vx5RegExpDefaults::fromUserDefaults(m_defaults);
    return {unsigned(stored.options), unsigned(stored.syntax), unsigned(stored.escapeCode)};
}

// Building
// -----------------------------------------------------------------------------------------

void Vx5FindPanelMenus::fillHistoryMenu(QToolButton *button, const QStringList &titles,
                                        void (Vx5FindPanelMenus::*selected)(int, int))
{
    // The button must already have a menu. The same QMenu is refilled each time, and clear()
    // deletes the actions it owns together with their connections.
    QMenu *menu = button->menu();
    menu->clear();
    // With three entries the tags are 0 to 2 and the positions 1 to 3; the separator then takes
    // position 4 and Clear History 5.
    for (int i = 0; i < titles.size(); ++i)
        menu->addAction(titles.at(i))->setData(i);
    menu->addSeparator();
    menu->addAction(tr("Clear History"))->setData(clearHistoryTag);
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        // Position and tag are read before the handler runs, because the handler may change the
        // history and so cause a rebuild that deletes this very action. Nothing here may use the
        // action after that call.
        connect(action, &QAction::triggered, this, [this, menu, action, selected] {
            (this->*selected)(positionOf(menu, action), action->data().toInt());
        });
    }
}

void Vx5FindPanelMenus::updatePopFindHistory()
{
    // The pointer turns null when the panel is destroyed; later history changes are then ignored.
    if (!m_panel)
        return;
    QStringList names;
    for (const Vx5FindItem &item : m_history->findHistory())
        names.append(item.name());
    fillHistoryMenu(m_panel->popFindHistory(), names, &Vx5FindPanelMenus::popFindHistorySelected);
}

void Vx5FindPanelMenus::updatePopReplaceHistory()
{
    if (!m_panel)
        return;
    QStringList names;
    for (const Vx5FindItem &item : m_history->replaceHistory())
        names.append(item.name());
    fillHistoryMenu(m_panel->popReplaceHistory(), names,
                    &Vx5FindPanelMenus::popReplaceHistorySelected);
}

QStringList Vx5FindPanelMenus::titlesAbovePatterns(QToolButton *button) const
{
    // The titles at positions 0 and 1, above the patterns. The second must stay the same text as
    // the item fillPatternMenu() adds.
    return {button->text(), tr("Add Pattern")};
}

// patternSelected() relies on this layout. With two patterns, Add Pattern is at 1, a separator at
// 2, the patterns at 3 and 4, the second separator at 5, and the built-in rows start at 6. Both
// separators go in even without patterns, which keeps the offsets constant.
void Vx5FindPanelMenus::fillPatternMenu(QToolButton *button, const QList<Vx5FindItem> &patterns,
                                        const QList<Vx5BuiltInPattern> &builtIn,
                                        void (Vx5FindPanelMenus::*selected)(int, int))
{
    QMenu *menu = button->menu();
    menu->clear();
    menu->addAction(tr("Add Pattern"))->setData(addPatternTag);
    menu->addSeparator();
    // Patterns and built-in rows share tag 0, so the position alone tells them apart.
    for (const Vx5FindItem &pattern : patterns)
        menu->addAction(pattern.name())->setData(0);
    menu->addSeparator();
    // A separator row becomes one action as well, which keeps row numbers and menu positions in
    // step.
    for (const Vx5BuiltInPattern &row : builtIn) {
        if (row.isSeparator())
            menu->addSeparator();
        else
            menu->addAction(row.title)->setData(0);
    }
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        connect(action, &QAction::triggered, this, [this, menu, action, selected] {
            (this->*selected)(positionOf(menu, action), action->data().toInt());
        });
    }
}

void Vx5FindPanelMenus::updatePopFindPatterns()
{
    if (!m_panel)
        return;
    const QList<Vx5FindItem> shown =
        m_history->findPatternsForMenu(titlesAbovePatterns(m_panel->popFindPatterns()));
    fillPatternMenu(m_panel->popFindPatterns(), shown, m_history->builtInFindPatterns(),
                    &Vx5FindPanelMenus::popFindPatternsSelected);
}

void Vx5FindPanelMenus::updatePopReplacePatterns()
{
    if (!m_panel)
        return;
    const QList<Vx5FindItem> shown =
        m_history->replacePatternsForMenu(titlesAbovePatterns(m_panel->popReplacePatterns()));
    fillPatternMenu(m_panel->popReplacePatterns(), shown, m_history->builtInReplacePatterns(),
                    &Vx5FindPanelMenus::popReplacePatternsSelected);
}

void Vx5FindPanelMenus::updateAll()
{
    updatePopFindHistory();
    updatePopReplaceHistory();
    updatePopFindPatterns();
    updatePopReplacePatterns();
}

// Choosing
// -----------------------------------------------------------------------------------------

bool Vx5FindPanelMenus::optionKeyHeld() const
{
    return CheckOptionKey();
}

void Vx5FindPanelMenus::popFindHistorySelected(int index, int tag)
{
    // The tag is tested before Alt, so Clear History clears with Alt held too. Its position lies
    // past the entries and must not reach the index arithmetic below.
    if (tag == clearHistoryTag) {
        m_history->clearFindHistory();
    } else if (optionKeyHeld()) {
        m_history->removeFindHistoryAt(index - 1);
    } else {
        setItemAtNthIndexOfFindHistory(index - 1);
    }
}

void Vx5FindPanelMenus::popReplaceHistorySelected(int index, int tag)
{
    if (tag == clearHistoryTag) {
        m_history->clearReplaceHistory();
    } else if (optionKeyHeld()) {
        m_history->removeReplaceHistoryAt(index - 1);
    } else {
        setItemAtNthIndexOfReplaceHistory(index - 1);
    }
}

Vx5FindItem Vx5FindPanelMenus::setItemAtNthIndexOfFindHistory(int index)
{
    // An index out of range gives a default item and leaves the panel untouched.
    if (index < 0 || index >= m_history->findHistory().size())
        return {};
    // Has to come before the copy is taken, so that the item applied below no longer brings a
    // replace string and the replace field keeps its text.
    m_history->forgetReplaceStringOfFindHistoryAt(index);
    const Vx5FindItem item = m_history->findHistory().at(index);
    setFindItemValuesToFindPanel(item);
    return item;
}

Vx5FindItem Vx5FindPanelMenus::setItemAtNthIndexOfReplaceHistory(int index)
{
    if (index < 0 || index >= m_history->replaceHistory().size())
        return {};
    // The replace string is kept here, so unlike an entry of the find history this one can fill
    // both fields.
    const Vx5FindItem item = m_history->replaceHistory().at(index);
    setFindItemValuesToFindPanel(item);
    return item;
}

void Vx5FindPanelMenus::popFindPatternsSelected(int index, int tag)
{
    if (tag == addPatternTag && index == 1) {
        beginAddPatternSheet(shortenStringTo(m_panel->findTextField()->string(), 64), false);
        return;
    }
    patternSelected(index, false);
}

void Vx5FindPanelMenus::popReplacePatternsSelected(int index, int tag)
{
    if (tag == addPatternTag && index == 1) {
        const QString find = m_panel->findTextField()->string();
        const QString replace = m_panel->replaceTextField()->string();
        // With an empty find field the proposed name comes from the replace text alone; otherwise
        // it is built from both strings.
        beginAddPatternSheet(find.isEmpty() ? shortenStringTo(replace, 64)
                                            : Vx5FindHistory::replaceHistoryName(find, replace),
                             true);
        return;
    }
    patternSelected(index, true);
}

void Vx5FindPanelMenus::patternSelected(int index, bool replace)
{
    const QList<Vx5FindItem> &patterns =
        replace ? m_history->replacePatterns() : m_history->findPatterns();
    // Three places come before the first pattern: the title, Add Pattern and a separator. With two
    // patterns, position 4 gives pattern 1.
    const int pattern = index - 3;
    if (pattern >= 0 && pattern < patterns.size()) {
        if (optionKeyHeld()) {
            replace ? m_history->removeReplacePatternAt(pattern)
                    : m_history->removeFindPatternAt(pattern);
        } else {
            setFindItemValuesToFindPanel(patterns.at(pattern));
        }
        return;
    }
    const QList<Vx5BuiltInPattern> &rows =
        replace ? m_history->builtInReplacePatterns() : m_history->builtInFindPatterns();
    // The fourth place is the separator after the patterns. With two patterns, position 6 gives
    // pattern 3, which is out of range, and then row 0 here; position 5, the separator, gives row
    // -1 and does nothing.
    const int row = index - int(patterns.size()) - 4;
    if (row >= 0 && row < rows.size())
        insertBuiltIn(rows.at(row), replace);
}

void Vx5FindPanelMenus::insertBuiltIn(const Vx5BuiltInPattern &row, bool replace)
{
    Vx5FindTextView *field = replace ? m_panel->replaceTextField() : m_panel->findTextField();
    field->insertText(row.expression);
    // The callback runs last, when the box already reads as on and the word controls have
    // followed. If the box was on before, none of this happens.
    if (!m_panel->regExpressionChkBox()->isChecked()) {
        m_panel->regExpressionChkBox()->setState(true);
        m_panel->updateWordModeEnabling();
        if (m_regExpCheckBoxClicked)
            m_regExpCheckBoxClicked();
    }
}

void Vx5FindPanelMenus::setFindItemValuesToFindPanel(const Vx5FindItem &item)
{
    if (!m_panel)
        return;
    // Null and empty differ: a null string leaves the field as it is, an empty one clears it. The
    // same holds for the replace string.
    if (!item.findString().isNull())
        m_panel->findTextField()->setString(item.findString());
    if (!item.replaceString().isNull())
        m_panel->replaceTextField()->setString(item.replaceString());
    const unsigned word = item.findOptions();
    m_panel->ignoreCaseChkBox()->setChecked(word & Vx5TextFinderPanel::IgnoreCase);
    m_panel->regExpressionChkBox()->setState(word & Vx5TextFinderPanel::RegularExpression);
    // Word start wins if an option word has both bits set.
    m_panel->findOptionPopup()->setCurrentIndex(word & Vx5TextFinderPanel::WordStart   ? 1
                                                : word & Vx5TextFinderPanel::WholeWord ? 2
                                                                                       : 0);
    m_panel->updateWordModeEnabling();
    // A plain entry stops here and leaves the stored regular-expression settings alone.
    if (!(word & Vx5TextFinderPanel::RegularExpression))
        return;
    // Stored first, so the new values are in place when the preferences item is updated.
    Vx5RegExpDefaults::storeFromItem(m_defaults, item);
    Vx5PreferencesLink::updatePrefItemByLabel(QStringLiteral("Find"));
}

// The naming sheet
// ---------------------------------------------------------------------------------

Vx5AddPatternPanel *Vx5FindPanelMenus::addPatternPanel() const
{
    // The sheet object is kept after it closes, so existing is not enough; it has to be visible.
    return m_addPatternPanel && m_addPatternPanel->isVisible() ? m_addPatternPanel.data() : nullptr;
}

void Vx5FindPanelMenus::beginAddPatternSheet(const QString &proposedName, bool replace)
{
    // Made on first use and then reused, so the save action and the finished connection are set
    // once and reopening adds no second one. Should the sheet be destroyed, the weak pointer turns
    // null and a new one is made.
    if (!m_addPatternPanel) {
        m_addPatternPanel = new Vx5AddPatternPanel(m_panel);
        m_addPatternPanel->setSaveAction(
            [this](const QString &name, bool withReplace) { saveNewPattern(name, withReplace); });
        // finished() comes after saving and after cancelling alike, so the panel gets the focus
        // back either way.
        connect(m_addPatternPanel, &QDialog::finished, this, [this] {
            if (m_panel)
                m_panel->makeKeyAndOrderFront();
        });
    }
    m_addPatternPanel->setName(proposedName, replace);
    // open() does not wait for the user; the name arrives later through the save action.
    m_addPatternPanel->open();
}

void Vx5FindPanelMenus::saveNewPattern(const QString &name, bool replace)
{
    // Fields and options are read at the moment of saving, not when the sheet was opened.
    const QString find = m_panel->findTextField()->string();
    // An empty find string is passed as null, which setFindItemValuesToFindPanel() takes as "leave
    // the field alone". A find pattern passes a null replace string for the same reason.
    Vx5FindItem item(name, find.isEmpty() ? QString() : find,
                     replace ? m_panel->replaceTextField()->string() : QString(),
                     m_panel->optionWord());
    const Vx5StoredRegExpFields settings = regExpSettings();
    item.setRegExpOptions(settings.options);
    item.setRegExpSyntax(settings.syntax);
    item.setRegEscapeChar(settings.escapeCharacter);
    replace ? m_history->addReplacePattern(item) : m_history->addFindPattern(item);
}
