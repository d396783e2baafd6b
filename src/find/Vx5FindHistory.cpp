/*
 * Keeps the recent finds and replaces, the saved patterns for both and a list of paths, each under
 * its own settings key. load() should run before any change, since store() writes the whole list
 * in memory over the saved one. Helpers such as record and removeAt edit a list and then call
 * store(), which saves it and emits changed. insertPattern, patternsForMenu and readBuiltIn work
 * only on what they are given, so they also serve lists kept elsewhere.
 */
#include "find/Vx5FindHistory.h"

#include "fileio/TextHelpers.h"
#include "find/StringListArchive.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDebug>

#include <algorithm>

namespace {
const QString kPathListClassName = QStringLiteral("Vx5PathArray");
const QString kFindCapKey = settingskey::recentFindMax;
const QString kReplaceCapKey = settingskey::recentReplaceMax;
constexpr char16_t kArrow = 0x2192;
} // namespace

Vx5FindHistory::Vx5FindHistory(platform::UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults)
{
}

void Vx5FindHistory::load()
{
    m_findHistory = readItems(findHistoryKey);
    m_replaceHistory = readItems(replaceHistoryKey);
    m_findPatterns = readItems(findPatternsKey);
    m_replacePatterns = readItems(replacePatternsKey);
    // Cleared first because a missing or unreadable value leaves the list untouched below.
    m_pairFiles.clear();
    if (m_defaults.hasUserValue(pairFilesKey)) {
        const std::optional<QStringList> paths =
            unarchiveStringList(m_defaults.dataForKey(pairFilesKey), kPathListClassName);
        if (paths)
            m_pairFiles = *paths;
        else
            qWarning() << "Unreadable" << pairFilesKey << "taken as an empty list";
    }
    m_builtInFind = readBuiltIn(QStringLiteral(":/find/regPatterns.plist"));
    m_builtInReplace = readBuiltIn(QStringLiteral(":/find/regRepPatterns.plist"));
}

QList<Vx5FindItem> Vx5FindHistory::readItems(const QString &key) const
{
    // A key without a value is simply an empty list; only data that is there but can't be read
    // gets a warning.
    if (!m_defaults.object(key).isValid())
        return {};
    const std::optional<QList<Vx5FindItem>> items =
        Vx5FindItem::unarchiveList(m_defaults.dataForKey(key));
    if (!items) {
        qWarning() << "Unreadable" << key << "taken as an empty list";
        return {};
    }
    return *items;
}

QList<Vx5BuiltInPattern> Vx5FindHistory::readBuiltIn(const QString &path)
{
    const platform::PropertyListReadResult plist = platform::PropertyList::readFile(path);
    if (!plist)
        return {};
    QList<Vx5BuiltInPattern> rows;
    for (const QVariant &row : plist.value->toList()) {
        const QVariantList pair = row.toList();
        // Two or more values give a title and an expression, a single one a title with an empty
        // expression; an empty row is dropped.
        if (pair.size() >= 2)
            rows.append({pair.at(0).toString(), pair.at(1).toString()});
        else if (pair.size() == 1)
            rows.append({pair.at(0).toString(), QString()});
    }
    return rows;
}

void Vx5FindHistory::store(List list)
{
    switch (list) {
    case List::FindHistory:
        m_defaults.setData(findHistoryKey, Vx5FindItem::archiveList(m_findHistory));
        break;
    case List::ReplaceHistory:
        m_defaults.setData(replaceHistoryKey, Vx5FindItem::archiveList(m_replaceHistory));
        break;
    case List::FindPatterns:
        m_defaults.setData(findPatternsKey, Vx5FindItem::archiveList(m_findPatterns));
        break;
    case List::ReplacePatterns:
        m_defaults.setData(replacePatternsKey, Vx5FindItem::archiveList(m_replacePatterns));
        break;
    case List::PairFiles:
        m_defaults.setData(pairFilesKey, archiveStringList(m_pairFiles, kPathListClassName));
        break;
    }
    // Emitted after saving, so a listener that calls findHistoryStrings(), which rereads the
    // settings, gets the new list.
    emit changed(list);
}

QString Vx5FindHistory::findHistoryName(const QString &findString)
{
    return shortenStringTo(findString, 64);
}

QString Vx5FindHistory::replaceHistoryName(const QString &findString, const QString &replaceString)
{
    // One arg() call with all three strings fills the places in a single pass, so a find string
    // containing %2 stays as typed.
    return QStringLiteral("%1 %2 %3")
        .arg(shortenStringTo(findString, 32), QString(QChar(kArrow)),
             shortenStringTo(replaceString, 32));
}

void Vx5FindHistory::record(QList<Vx5FindItem> &list, const Vx5FindItem &item,
                            const QString &capKey, bool sameName, List which)
{
    insertCapped(list, item, m_defaults.integerForKey(capKey), sameName);
    store(which);
}

// Puts the item first, then adds the older, different entries until the cap is reached. With a cap
// of 3 and a, b, c in the list, adding b gives b, a, c and adding d gives d, a, b. A cap of 0 or
// less empties the list and drops the item as well.
void Vx5FindHistory::insertCapped(QList<Vx5FindItem> &list, const Vx5FindItem &item, qint64 cap,
                                  bool sameName)
{
    if (cap <= 0) {
        list.clear();
        return;
    }
    // Equal entries are skipped before counting, so they leave room for older ones.
    QList<Vx5FindItem> kept{item};
    for (const Vx5FindItem &entry : std::as_const(list)) {
        if (kept.size() >= cap)
            break;
        const bool equal =
            sameName ? entry.name() == item.name() : entry.findString() == item.findString();
        if (!equal)
            kept.append(entry);
    }
    list = std::move(kept);
}

// Entries are equal by find string alone, so repeating a search with other options replaces the
// older entry.
void Vx5FindHistory::recordFind(const Vx5FindItem &item)
{
    record(m_findHistory, item, kFindCapKey, false, List::FindHistory);
}

// Compared by name, so one find string can have several entries if their names differ.
void Vx5FindHistory::recordReplace(const Vx5FindItem &item)
{
    record(m_replaceHistory, item, kReplaceCapKey, true, List::ReplaceHistory);
}

void Vx5FindHistory::recordPairFile(const QString &path)
{
    // The path list shares its limit with the replace history.
    const qint64 cap = m_defaults.integerForKey(kReplaceCapKey);
    if (cap <= 0) {
        m_pairFiles.clear();
    } else {
        m_pairFiles.prepend(path);
        // Goes backwards so that a removal doesn't shift entries still to be checked, and stops at
        // 1 to keep the path just added at 0.
        for (qsizetype i = m_pairFiles.size() - 1; i >= 1; --i) {
            if (i >= cap || m_pairFiles.at(i) == path)
                m_pairFiles.removeAt(i);
        }
    }
    store(List::PairFiles);
}

void Vx5FindHistory::removeAt(QList<Vx5FindItem> &list, int index, List which)
{
    // An index outside the list changes nothing: no save and no signal.
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    store(which);
}

void Vx5FindHistory::removeFindHistoryAt(int index)
{
    removeAt(m_findHistory, index, List::FindHistory);
}

void Vx5FindHistory::removeReplaceHistoryAt(int index)
{
    removeAt(m_replaceHistory, index, List::ReplaceHistory);
}

void Vx5FindHistory::clearFindHistory()
{
    m_findHistory.clear();
    store(List::FindHistory);
}

void Vx5FindHistory::clearReplaceHistory()
{
    m_replaceHistory.clear();
    store(List::ReplaceHistory);
}

void Vx5FindHistory::forgetReplaceStringOfFindHistoryAt(int index)
{
    if (index >= 0 && index < m_findHistory.size())
        m_findHistory[index].setReplaceString(QString());
}

void Vx5FindHistory::removePairFile(const QString &path)
{
    if (m_pairFiles.removeOne(path))
        store(List::PairFiles);
}

void Vx5FindHistory::clearPairFiles()
{
    m_pairFiles.clear();
    store(List::PairFiles);
}

void Vx5FindHistory::addPattern(QList<Vx5FindItem> &list, const Vx5FindItem &item, List which)
{
    insertPattern(list, item);
    store(which);
}

// Adding a pattern under a name already in use replaces the old one. The list is sorted again
// after each insertion, so callers needn't place the item themselves.
void Vx5FindHistory::insertPattern(QList<Vx5FindItem> &list, const Vx5FindItem &item)
{
    const auto same = std::find_if(list.begin(), list.end(), [&](const Vx5FindItem &pattern) {
        return pattern.name() == item.name();
    });
    if (same != list.end())
        list.erase(same);
    list.append(item);
    std::stable_sort(list.begin(), list.end());
}

void Vx5FindHistory::addFindPattern(const Vx5FindItem &item)
{
    addPattern(m_findPatterns, item, List::FindPatterns);
}

void Vx5FindHistory::addReplacePattern(const Vx5FindItem &item)
{
    addPattern(m_replacePatterns, item, List::ReplacePatterns);
}

void Vx5FindHistory::removeFindPatternAt(int index)
{
    removeAt(m_findPatterns, index, List::FindPatterns);
}

void Vx5FindHistory::removeReplacePatternAt(int index)
{
    removeAt(m_replacePatterns, index, List::ReplacePatterns);
}

// Filters the caller's list itself, not just the returned copy, so positions in the menu and the
// list agree. Kept names join the titles, which catches repeats: with Add as a title, A, Add, A, B
// becomes A, B. Nothing is saved here.
QList<Vx5FindItem> Vx5FindHistory::patternsForMenu(QList<Vx5FindItem> &list, QStringList titles)
{
    for (qsizetype i = 0; i < list.size();) {
        if (titles.contains(list.at(i).name())) {
            list.removeAt(i);
            continue;
        }
        titles.append(list.at(i).name());
        ++i;
    }
    return list;
}

QList<Vx5FindItem> Vx5FindHistory::findPatternsForMenu(QStringList titlesAbove)
{
    return patternsForMenu(m_findPatterns, std::move(titlesAbove));
}

QList<Vx5FindItem> Vx5FindHistory::replacePatternsForMenu(QStringList titlesAbove)
{
    return patternsForMenu(m_replacePatterns, std::move(titlesAbove));
}

QStringList Vx5FindHistory::findHistoryStrings()
{
    // A stored list replaces the one in memory; without one, the list in memory is used as it
    // stands.
    if (m_defaults.object(findHistoryKey).isValid())
        m_findHistory = readItems(findHistoryKey);
    QStringList strings;
    for (const Vx5FindItem &item : m_findHistory)
        strings.append(item.findString());
    return strings;
}

QStringList Vx5FindHistory::replaceHistoryStrings()
{
    if (m_defaults.object(replaceHistoryKey).isValid())
        m_replaceHistory = readItems(replaceHistoryKey);
    QStringList names;
    // The entries' names are given here, where findHistoryStrings() gives find strings.
    for (const Vx5FindItem &item : m_replaceHistory)
        names.append(item.name());
    return names;
}
