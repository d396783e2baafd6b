// The history and pattern menus of the find panel: built from the find model's lists after
// every change, and what choosing an item does (apply it, remove it with Alt held, clear the
// history, name a new pattern, insert a built-in expression).
#pragma once

#include "find/Vx5FindHistory.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QToolButton;
class Vx5AddPatternPanel;
class Vx5TextFinderPanel;

namespace platform {
class UserDefaults;
}

// The regular-expression settings a new entry records.
struct Vx5StoredRegExpFields
{
    unsigned options = 0;
    unsigned syntax = 0;
    unsigned escapeCharacter = 92;
};

class Vx5FindPanelMenus : public QObject
{
    Q_OBJECT
public:
    static constexpr int clearHistoryTag = 9999;
    static constexpr int addPatternTag = 9999;

    Vx5FindPanelMenus(Vx5TextFinderPanel *panel, Vx5FindHistory *history,
                      platform::UserDefaults &defaults, QObject *parent = nullptr);

    // Where new patterns take their regular-expression settings (the model's current ones).
    void setRegExpSettingsSource(std::function<Vx5StoredRegExpFields()> source);
    // Runs after the regular-expression box is switched on by a built-in expression.
    void setRegExpCheckBoxClicked(std::function<void()> clicked);

    void updatePopFindHistory();
    void updatePopReplaceHistory();
    void updatePopFindPatterns();
    void updatePopReplacePatterns();
    void updateAll();

    // The menus' actions, by item position (item 0 is the menu's title) and tag.
    void popFindHistorySelected(int index, int tag);
    void popReplaceHistorySelected(int index, int tag);
    void popFindPatternsSelected(int index, int tag);
    void popReplacePatternsSelected(int index, int tag);

    // Applies an entry to the panel's fields and boxes.
    void setFindItemValuesToFindPanel(const Vx5FindItem &item);
    // Applies history entry `index`: without its replace string from the find history.
    Vx5FindItem setItemAtNthIndexOfFindHistory(int index);
    Vx5FindItem setItemAtNthIndexOfReplaceHistory(int index);

    // The naming sheet while it is up, else nullptr.
    Vx5AddPatternPanel *addPatternPanel() const;

private:
    void fillHistoryMenu(QToolButton *button, const QStringList &titles,
                         void (Vx5FindPanelMenus::*selected)(int, int));
    void fillPatternMenu(QToolButton *button, const QList<Vx5FindItem> &patterns,
                         const QList<Vx5BuiltInPattern> &builtIn,
                         void (Vx5FindPanelMenus::*selected)(int, int));
    QStringList titlesAbovePatterns(QToolButton *button) const;
    void patternSelected(int index, bool replace);
    void beginAddPatternSheet(const QString &proposedName, bool replace);
    void saveNewPattern(const QString &name, bool replace);
    void insertBuiltIn(const Vx5BuiltInPattern &row, bool replace);
    bool optionKeyHeld() const;
    Vx5StoredRegExpFields regExpSettings() const;

    QPointer<Vx5TextFinderPanel> m_panel;
    Vx5FindHistory *m_history;
    platform::UserDefaults &m_defaults;
    std::function<Vx5StoredRegExpFields()> m_regExpSettings;
    std::function<void()> m_regExpCheckBoxClicked;
    QPointer<Vx5AddPatternPanel> m_addPatternPanel;
};
