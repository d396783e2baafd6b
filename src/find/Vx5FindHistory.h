// The lists the find model remembers: the find and replace histories (newest first, capped),
// the saved find and replace patterns (sorted by name), the recent pair files of multi-replace,
// and the built-in regular expressions offered below the user's patterns. Every change is
// written to the user defaults at once; a stored list that cannot be read counts as empty.
#pragma once

#include "find/Vx5FindItem.h"
#include "names/Vx5SettingsKeys.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace platform {
class UserDefaults;
}

// A row of the built-in expressions: a title ("-" first means a separator) and the expression.
struct Vx5BuiltInPattern
{
    QString title;
    QString expression;
    bool isSeparator() const { return title.startsWith(QLatin1Char('-')); }
};

class Vx5FindHistory : public QObject
{
    Q_OBJECT
public:
    enum class List { FindHistory, ReplaceHistory, FindPatterns, ReplacePatterns, PairFiles };
    Q_ENUM(List)

    static inline const QString findHistoryKey = settingskey::findHistory;
    static inline const QString replaceHistoryKey = settingskey::replaceHistory;
    static inline const QString findPatternsKey = settingskey::findPatterns;
    static inline const QString replacePatternsKey = settingskey::replacePatterns;
    static inline const QString pairFilesKey = settingskey::multiReplaceHistory;

    explicit Vx5FindHistory(platform::UserDefaults &defaults, QObject *parent = nullptr);

    // Reads every stored list and the built-in expressions.
    void load();

    const QList<Vx5FindItem> &findHistory() const { return m_findHistory; }
    const QList<Vx5FindItem> &replaceHistory() const { return m_replaceHistory; }
    const QList<Vx5FindItem> &findPatterns() const { return m_findPatterns; }
    const QList<Vx5FindItem> &replacePatterns() const { return m_replacePatterns; }
    const QStringList &pairFiles() const { return m_pairFiles; }
    const QList<Vx5BuiltInPattern> &builtInFindPatterns() const { return m_builtInFind; }
    const QList<Vx5BuiltInPattern> &builtInReplacePatterns() const { return m_builtInReplace; }

    // Menu names of new entries: the find string shortened to 64 characters; the pair as
    // "find → replace", each shortened to 32.
    static QString findHistoryName(const QString &findString);
    static QString replaceHistoryName(const QString &findString, const QString &replaceString);

    // Puts item on top of list, then drops the older entries equal to it (same find string, or
    // same name) and those beyond cap; a cap of 0 or less empties the list.
    static void insertCapped(QList<Vx5FindItem> &list, const Vx5FindItem &item, qint64 cap,
                             bool sameName);
    // Puts the entry on top, dropping an older equal one (same find string, or same name for
    // the replace history) and whatever lies beyond the cap; a cap of 0 empties the list.
    void recordFind(const Vx5FindItem &item);
    void recordReplace(const Vx5FindItem &item);
    void recordPairFile(const QString &path);

    void removeFindHistoryAt(int index);
    void removeReplaceHistoryAt(int index);
    void clearFindHistory();
    void clearReplaceHistory();
    // Drops the replace string of a find-history entry in memory only (applying one does this).
    void forgetReplaceStringOfFindHistoryAt(int index);
    void removePairFile(const QString &path);
    void clearPairFiles();

    // A pattern replaces the one of the same name; the list stays sorted by name.
    void addFindPattern(const Vx5FindItem &item);
    void addReplacePattern(const Vx5FindItem &item);
    void removeFindPatternAt(int index);
    void removeReplacePatternAt(int index);
    // The patterns a menu lists below items titled `titlesAbove`: one whose name an item above
    // already has is left out and dropped from the list in memory.
    QList<Vx5FindItem> findPatternsForMenu(QStringList titlesAbove);
    QList<Vx5FindItem> replacePatternsForMenu(QStringList titlesAbove);

    // A pattern in place of the one of the same name, the list sorted by name.
    static void insertPattern(QList<Vx5FindItem> &list, const Vx5FindItem &item);
    // The patterns a menu lists below items titled `titles`, dropping from the list each one
    // whose name an item above already has.
    static QList<Vx5FindItem> patternsForMenu(QList<Vx5FindItem> &list, QStringList titles);
    // The built-in expressions of a property-list resource; none when it is missing.
    static QList<Vx5BuiltInPattern> readBuiltIn(const QString &path);

    // Reload the history from the defaults first, then answer its find strings (names).
    QStringList findHistoryStrings();
    QStringList replaceHistoryStrings();

signals:
    void changed(Vx5FindHistory::List list);

private:
    QList<Vx5FindItem> readItems(const QString &key) const;
    void store(List list);
    void record(QList<Vx5FindItem> &list, const Vx5FindItem &item, const QString &capKey,
                bool sameName, List which);
    void addPattern(QList<Vx5FindItem> &list, const Vx5FindItem &item, List which);
    void removeAt(QList<Vx5FindItem> &list, int index, List which);

    platform::UserDefaults &m_defaults;
    QList<Vx5FindItem> m_findHistory;
    QList<Vx5FindItem> m_replaceHistory;
    QList<Vx5FindItem> m_findPatterns;
    QList<Vx5FindItem> m_replacePatterns;
    QStringList m_pairFiles;
    QList<Vx5BuiltInPattern> m_builtInFind;
    QList<Vx5BuiltInPattern> m_builtInReplace;
};
