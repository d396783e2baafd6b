/*
 * Edits the language sets held by the shared Vx5SyntaxColoringStore: sets are added, renamed,
 * merged in from a file or written out to one, and their rules inserted, moved and changed. An
 * edit takes a copy of the set or its rule list, changes that, hands it back to the store and then
 * saves, so a change that is not handed back is lost. An import runs in two steps: readSetsFile
 * gives the root value that addColoringSets merges.
 */
#include "coloring/Vx5ColoringSetEditing.h"

#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "platform/ArchivedColor.h"
#include "platform/PropertyList.h"

#include <algorithm>

namespace Vx5ColoringSetEditing {

namespace {
Vx5SyntaxColoringStore &setEditingStore()
{
    return Vx5SyntaxColoringStore::sharedInstance();
}

// Replaces the rule list alone; the set's other keys go back as they were read.
void storeRulesOfSet(const QString &setName, const QVariantList &rules)
{
    QVariantMap set = setEditingStore().syntaxSet(setName);
    set.insert(QLatin1String(languageset::ruleArray), rules);
    setEditingStore().setSyntaxSet(setName, set);
    setEditingStore().saveColoringDictionary();
}
} // namespace

// The start pattern is empty, and Vx5ColoringRule reads such a rule as the end of the pass. Until
// it is filled in, the rules below it in the set colour nothing.
QVariantMap newRule()
{
    using namespace languageset;
    return {{ruleName, QString()},
            {startString, QString()},
            {endString, QString()},
            {color, platform::ArchivedColor::archive(QColor::fromRgbF(0, 0, 1))},
            {underline, false},
            {exclusiveData, false},
            {ignoreCase, false}};
}

QVariantMap newSet()
{
    using namespace languageset;
    return {
        {targetFiles, QString()}, {continuousColoring, true}, {ruleArray, QVariantList{newRule()}}};
}

void addNewColoringSet(const QString &name)
{
    setEditingStore().setSyntaxSet(name, newSet());
    setEditingStore().saveColoringDictionary();
}

void deleteSet(const QString &name)
{
    setEditingStore().removeSyntaxSet(name);
    setEditingStore().saveColoringDictionary();
}

void renameSet(const QString &from, const QString &to)
{
    if (from == to || !setEditingStore().hasSet(from))
        return;
    // Copied before the removal, since the contents are then stored again under the new name.
    QVariantMap set = setEditingStore().syntaxSet(from);
    setEditingStore().removeSyntaxSet(from);
    setEditingStore().setSyntaxSet(to, set);
    setEditingStore().saveColoringDictionary();
}

void setRules(const QString &setName, const QVariantList &rules)
{
    storeRulesOfSet(setName, rules);
}

int insertNewRule(const QString &setName, int selectedRow)
{
    QVariantList rules = setEditingStore().ruleArray(setName);
    // The new rule goes just below the selected one, or to the top when nothing is selected (a
    // negative row). With 3 rules, selected row 0 gives 1, and 2 or anything higher gives 3, the
    // end.
    const int row = selectedRow < 0 ? 0 : std::min<int>(selectedRow + 1, int(rules.size()));
    rules.insert(row, newRule());
    storeRulesOfSet(setName, rules);
    return row;
}

void deleteRule(const QString &setName, int row)
{
    QVariantList rules = setEditingStore().ruleArray(setName);
    if (row < 0 || row >= rules.size())
        return;
    rules.removeAt(row);
    storeRulesOfSet(setName, rules);
}

// Here row is the gap to drop into, counted before anything is taken out. Moving rows 0 and 2 of A
// B C D to row 3 lowers it by the two rows above, to 1, and gives B A C D; a copy stays at 3 and
// gives A B C A C D. The answer is the row of the first dropped rule.
int dropRules(const QString &setName, QList<int> draggedRows, int row, bool copy)
{
    QVariantList rules = setEditingStore().ruleArray(setName);
    // Sorted so that the dragged rules keep their order in the set and repeated rows lie side by
    // side for unique; a row left in twice would remove a second, undragged rule.
    std::sort(draggedRows.begin(), draggedRows.end());
    draggedRows.erase(std::unique(draggedRows.begin(), draggedRows.end()), draggedRows.end());
    draggedRows.erase(std::remove_if(draggedRows.begin(), draggedRows.end(),
                                     [&](int r) { return r < 0 || r >= rules.size(); }),
                      draggedRows.end());
    row = std::clamp<int>(row, 0, int(rules.size()));
    QVariantList dragged;
    for (int r : draggedRows)
        dragged.append(rules.at(r));
    if (!copy) {
        row -= int(std::count_if(draggedRows.begin(), draggedRows.end(),
                                 [row](int r) { return r < row; }));
        // From the last row up, so that a removal does not shift the rows still to be removed.
        for (auto r = draggedRows.crbegin(); r != draggedRows.crend(); ++r)
            rules.removeAt(*r);
    }
    for (int i = 0; i < dragged.size(); ++i)
        rules.insert(row + i, dragged.at(i));
    storeRulesOfSet(setName, rules);
    return row;
}

void setRuleValue(const QString &setName, int row, const QString &key, const QVariant &value)
{
    QVariantList rules = setEditingStore().ruleArray(setName);
    if (row < 0 || row >= rules.size())
        return;
    // The list holds the rule inside a QVariant, so toMap gives a copy that has to be put back.
    QVariantMap rule = rules.at(row).toMap();
    rule.insert(key, value);
    rules[row] = rule;
    storeRulesOfSet(setName, rules);
}

void setSetValue(const QString &setName, const QString &key, const QVariant &value)
{
    if (!setEditingStore().hasSet(setName))
        return;
    QVariantMap set = setEditingStore().syntaxSet(setName);
    set.insert(key, value);
    setEditingStore().setSyntaxSet(setName, set);
    setEditingStore().saveColoringDictionary();
}

// Merges the sets of root into the store and answers the names taken. A new name is stored whole.
// For a name already there, replaceExisting may refuse it, and an empty function replaces without
// asking; only the keys the import really has are then overwritten, so a set that brings just its
// rules leaves the target files as they were.
QStringList addColoringSets(const QVariant &root,
                            const std::function<bool(const QString &)> &replaceExisting)
{
    using namespace languageset;
    const QVariantMap imported = Vx5SyntaxColoringStore::makeColoringDictionaryMutable(root);
    QStringList taken;
    QStringList names = imported.keys();
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // The import's raw sets tell which keys it really has (the fixed shape fills in rules).
    const QVariantMap raw = root.toMap();
    for (const QString &name : names) {
        QVariantMap set = imported.value(name).toMap();
        if (setEditingStore().hasSet(name)) {
            if (replaceExisting && !replaceExisting(name))
                continue;
            QVariantMap existing = setEditingStore().syntaxSet(name);
            const QVariantMap rawSet = raw.value(name).toMap();
            for (const char *key : {continuousColoring, ruleArray, targetFiles}) {
                if (rawSet.contains(QLatin1String(key)) && set.contains(QLatin1String(key)))
                    existing.insert(QLatin1String(key), set.value(QLatin1String(key)));
            }
            set = existing;
        }
        setEditingStore().setSyntaxSet(name, set);
        taken.append(name);
    }
    // One save covers all the sets taken; when every one was refused, nothing is written.
    if (!taken.isEmpty())
        setEditingStore().saveColoringDictionary();
    return taken;
}

QStringList revertToDefaultSets()
{
    const std::optional<QVariantMap> factory =
        Vx5SyntaxColoringStore::loadDefaultColoringDictionary();
    if (!factory)
        return {};
    // No set is removed here: factory sets are merged over those of the same name, deleted ones
    // come back, and sets under other names stay.
    return addColoringSets(*factory, {});
}

std::optional<QString> exportSet(const QString &setName, const QString &path)
{
    if (!setEditingStore().hasSet(setName))
        return QStringLiteral("There is no set named \"%1\".").arg(setName);
    QString error;
    // The set is written under its name in an outer map, the shape addColoringSets expects of an
    // import.
    if (!platform::PropertyList::writeFile(
            path, QVariantMap{{setName, setEditingStore().syntaxSet(setName)}},
            platform::PropertyListFormat::Xml, &error))
        return error.isEmpty() ? QStringLiteral("The file could not be written.") : error;
    return std::nullopt;
}

QString exportFileName(const QString &setName)
{
    return QStringLiteral("%1Coloring.plist").arg(setName);
}

// Answers either a value with an empty error or an invalid value with the reason. Only the
// outermost type is checked here.
ImportedSets readSetsFile(const QString &path)
{
    const platform::PropertyListReadResult read = platform::PropertyList::readFile(path);
    if (!read)
        return {QVariant(), read.error};
    if (read.value->typeId() != QMetaType::QVariantMap)
        return {QVariant(), QStringLiteral("The file holds no coloring sets.")};
    return {*read.value, QString()};
}

} // namespace Vx5ColoringSetEditing
