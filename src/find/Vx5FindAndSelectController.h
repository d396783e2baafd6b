// Find-and-select: the one controller of its panel. It reads the panel's options into its own
// option word, keeps a find history apart from the find panel's, searches through the find
// model and makes the result the document's multiple selection.
#pragma once

#include "find/Vx5FindAndSelectSearch.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindItem.h"
#include "names/Vx5SettingsKeys.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class Vx5AddPatternPanel;
class Vx5Document;
class Vx5FindAndSelectPanel;

class Vx5FindAndSelectController : public QObject
{
    Q_OBJECT
public:
    static inline const QString optionsKey = settingskey::findAndSelectOptions;
    static inline const QString historyKey = settingskey::findAndSelectHistory;
    static inline const QString patternsKey = settingskey::findAndSelectPatterns;
    static constexpr int kClearHistoryTag = 9999;
    static constexpr int kAddPatternTag = 9999;

    static Vx5FindAndSelectController *sharedInstance();
    ~Vx5FindAndSelectController() override;

    // Loads the panel when needed.
    Vx5FindAndSelectPanel *findAndSelectPanel();
    bool isPanelLoaded() const { return bool(m_panel); }
    void orderFrontFindAndSelectPanel();
    // The panel's button: selects in the frontmost document.
    void findAndSelectClicked();
    void historyMenuSelected(int index, bool optionKey);
    void regularExpChkboxClicked();
    void regularExpHelpClicked();

    // The pattern pop-up (Vx5FindAndSelectController_Patterns.cpp): "Add Pattern" opens the
    // naming sheet, a saved pattern is applied (removed with Alt held), a built-in expression is
    // put into the find field and turns regular expression on.
    void patternMenuSelected(int index, bool optionKey);
    void addItemToFindPattern(const Vx5FindItem &item);
    const QList<Vx5FindItem> &findPatterns() const { return m_findPatterns; }
    // The naming sheet while it is up, else nullptr.
    Vx5AddPatternPanel *addPatternPanel() const;

    // Reads the controls into the option word (stored) and the regular-expression settings.
    void getFindConditions();
    void setFindString(const QString &string);
    QString findString() const { return m_findString; }
    unsigned findOptions() const { return m_findOptions; }
    const QList<Vx5FindItem> &findHistory() const { return m_findHistory; }
    void clearFindHistoryStrings();
    void removeItemAtIndexFromFindHistory(int index);
    void showStatusMessage(const QString &message, Vx5Document *document);

private:
    Vx5FindAndSelectController();
    void loadUI();
    void showOptionWord(unsigned word);
    void setFindItemValuesToFindPanel(const Vx5FindItem &item);
    void storeHistory();
    void buildHistoryMenu();
    void selectRanges(Vx5Document *document, const RangeArray &ranges);
    void notFound(Vx5Document *document);
    void loadPatterns();
    void buildPatternMenu();
    void storePatterns();
    void beginAddPatternSheet();
    void insertBuiltIn(const Vx5BuiltInPattern &row);

    std::unique_ptr<Vx5FindAndSelectPanel> m_panel;
    QList<Vx5FindItem> m_findHistory;
    QList<Vx5FindItem> m_findPatterns;
    QList<Vx5BuiltInPattern> m_regFindPatterns;
    QPointer<Vx5AddPatternPanel> m_addPatternPanel;
    QString m_findString;
    unsigned m_findOptions = 1;
    platform::Regex::Options m_regExpOptions = platform::Regex::NegateSingleLine;
    qint64 m_regExpSyntax = 0;
    quint32 m_regEscapeChar = '\\';
};
