// What the Coloring pane does to the language sets, without widgets: sets made, renamed and
// deleted, rules added, removed, moved and copied, sets imported, exported and the factory
// sets merged back. Every change goes to the shared store and is saved.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace Vx5ColoringSetEditing {

// A rule as the pane makes it: empty patterns, blue (archived), no flags.
QVariantMap newRule();
// A set as the pane makes it: no pattern, continuous colouring, one new rule.
QVariantMap newSet();

void addNewColoringSet(const QString &name);
void deleteSet(const QString &name);
// Stores the set of `from` under `to` (replacing a set of that name) and removes `from`.
void renameSet(const QString &from, const QString &to);

// The rules of a set are changed through these, then saved.
void setRules(const QString &setName, const QVariantList &rules);
// The new rule's row: below `selectedRow`, at the top when no row is selected (-1).
int insertNewRule(const QString &setName, int selectedRow);
void deleteRule(const QString &setName, int row);
// Dragged rows dropped at `row` (before the rule that stood there): moved, or copied when
// `copy`. Answers the first row of the dropped rules.
int dropRules(const QString &setName, QList<int> draggedRows, int row, bool copy);
void setRuleValue(const QString &setName, int row, const QString &key, const QVariant &value);
void setSetValue(const QString &setName, const QString &key, const QVariant &value);

// Merges sets read from a file. A set whose name exists takes the imported pattern, switch
// and rules (those the import has) and keeps its completion words and auto-index rows;
// `replaceExisting` is asked first for each such name when given (false skips the set).
// Answers the names taken, in case-insensitive order.
QStringList addColoringSets(const QVariant &root,
                            const std::function<bool(const QString &)> &replaceExisting);
// The factory sets merged without questions.
QStringList revertToDefaultSets();

// Writes the set (name -> whole set) as an XML property list, atomically; the reason when it
// failed (an existing file then stays whole).
std::optional<QString> exportSet(const QString &setName, const QString &path);
// The file name an export proposes.
QString exportFileName(const QString &setName);
// The sets of a file, or the reason it has none.
struct ImportedSets
{
    QVariant root;
    QString error;
};
ImportedSets readSetsFile(const QString &path);

} // namespace Vx5ColoringSetEditing
