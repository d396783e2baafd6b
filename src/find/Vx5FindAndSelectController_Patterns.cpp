// Find-and-select's saved patterns and built-in expressions: kept apart from the find panel's,
// sorted by name, stored after every change, and offered in the panel's pattern pop-up.
#include "find/Vx5FindAndSelectController.h"

#include "fileio/TextHelpers.h"
#include "find/FindPanelText.h"
#include "find/Vx5AddPatternPanel.h"
#include "find/Vx5FindAndSelectPanel.h"
#include "find/Vx5FindTextView.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>

using platform::defaults;

namespace {
// Item 0 is the pop-up's empty title; then "Add Pattern" and a separator.
constexpr int kFirstPatternItem = 3;
} // namespace

// An archive that can't be read counts as no patterns at all. The menu is built last because it
// draws on both lists filled here.
void Vx5FindAndSelectController::loadPatterns()
{
    m_findPatterns = Vx5FindItem::unarchiveList(defaults().dataForKey(patternsKey))
                         .value_or(QList<Vx5FindItem>{});
    m_regFindPatterns = Vx5FindHistory::readBuiltIn(QStringLiteral(":/find/regPatterns.plist"));
    buildPatternMenu();
}

// patternMenuSelected tells items apart by position, so this layout is fixed: blank title at 0,
// Add Pattern at 1, separator at 2, saved patterns from 3, another separator, then the built-in
// rows. With two saved patterns the first built-in row is item 6.
void Vx5FindAndSelectController::buildPatternMenu()
{
    if (!m_panel)
        return;
    QComboBox *menu = m_panel->popFindPatterns();
    const QString addPattern = findPanelText("Add Pattern");
    menu->clear();
    menu->addItem(QString());
    menu->addItem(addPattern, kAddPatternTag);
    menu->insertSeparator(menu->count());
    // patternsForMenu also drops patterns with a repeated or reserved name from m_findPatterns
    // itself, which keeps a saved pattern's list index equal to its item index minus 3.
    for (const Vx5FindItem &pattern :
         Vx5FindHistory::patternsForMenu(m_findPatterns, {QString(), addPattern}))
        menu->addItem(pattern.name());
    menu->insertSeparator(menu->count());
    for (const Vx5BuiltInPattern &row : std::as_const(m_regFindPatterns)) {
        // A separator takes up an item too, so built-in rows keep the same spacing in the menu as
        // in the list.
        if (row.isSeparator())
            menu->insertSeparator(menu->count());
        else
            menu->addItem(row.title);
    }
    menu->setCurrentIndex(0);
}

void Vx5FindAndSelectController::storePatterns()
{
    defaults().setData(patternsKey, Vx5FindItem::archiveList(m_findPatterns));
    buildPatternMenu();
}

void Vx5FindAndSelectController::patternMenuSelected(int index, bool optionKey)
{
    QComboBox *menu = findAndSelectPanel()->popFindPatterns();
    const bool add = index == 1 && menu->itemData(index).toInt() == kAddPatternTag;
    menu->setCurrentIndex(0);
    if (add) {
        beginAddPatternSheet();
        return;
    }
    const int pattern = index - kFirstPatternItem;
    if (pattern >= 0 && pattern < m_findPatterns.size()) {
        if (optionKey) {
            m_findPatterns.removeAt(pattern);
            storePatterns();
        } else {
            setFindItemValuesToFindPanel(m_findPatterns.at(pattern));
        }
        return;
    }
    // The extra 1 skips the separator after the saved patterns: with two of them, index 6 gives 6
    // - 2 - 3 - 1 = 0, the first row, while index 5 gives -1 and is ignored.
    const qsizetype builtIn = index - m_findPatterns.size() - kFirstPatternItem - 1;
    if (builtIn >= 0 && builtIn < m_regFindPatterns.size() &&
        !m_regFindPatterns.at(builtIn).isSeparator())
        insertBuiltIn(m_regFindPatterns.at(builtIn));
}

void Vx5FindAndSelectController::insertBuiltIn(const Vx5BuiltInPattern &row)
{
    m_panel->findTextField()->insertText(row.expression);
    if (m_panel->regularExpChkbox()->isChecked())
        return;
    m_panel->regularExpChkbox()->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand.
    regularExpChkboxClicked();
}

void Vx5FindAndSelectController::addItemToFindPattern(const Vx5FindItem &item)
{
    Vx5FindHistory::insertPattern(m_findPatterns, item);
    storePatterns();
}

Vx5AddPatternPanel *Vx5FindAndSelectController::addPatternPanel() const
{
    // The pointer isn't reset when the sheet closes, so a non-null one may be hidden.
    return m_addPatternPanel && m_addPatternPanel->isVisible() ? m_addPatternPanel.data() : nullptr;
}

void Vx5FindAndSelectController::beginAddPatternSheet()
{
    // Reused once built. The panel is its parent, so it is deleted with the panel and the QPointer
    // then turns null.
    if (!m_addPatternPanel) {
        m_addPatternPanel = new Vx5AddPatternPanel(m_panel.get());
        m_addPatternPanel->setSaveAction([this](const QString &name, bool) {
            // Brings m_findOptions and the regular-expression settings in line with the controls
            // before they are copied into the item.
            getFindConditions();
            const QString find = m_panel->findTextField()->string();
            Vx5FindItem item(name, find.isEmpty() ? QString() : find, QString(), m_findOptions);
            item.setRegExpOptions(m_regExpOptions);
            item.setRegExpSyntax(unsigned(m_regExpSyntax));
            item.setRegEscapeChar(m_regEscapeChar);
            addItemToFindPattern(item);
        });
        connect(m_addPatternPanel, &QDialog::finished, this, [this] {
            if (m_panel) {
                m_panel->raise();
                m_panel->activateWindow();
            }
        });
    }
    m_addPatternPanel->setName(shortenStringTo(m_panel->findTextField()->string(), 64), false);
    m_addPatternPanel->open();
}
