// What word completion and the auto index read from, and write back to, a language set of the
// store: its completion dictionary and its auto-index rows.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace Vx6LanguageSetData {

// The set's "CompletionDictionary"; nothing when the store has no such set.
std::optional<QVariantMap> completionDictionary(const QString &setName);
// Makes the words the set's dictionary words and saves the store; false when that failed.
bool saveCompletionWords(const QString &setName, const QStringList &words);
// The set's "Vx6AutoIndexArrayKey" rows; nothing when the set or its rows are missing.
std::optional<QVariantList> autoIndexRows(const QString &setName);

// The names of the sets, sorted case-insensitively.
QStringList setNames();
// Replace the set's completion dictionary or index rows and save the store; false when the set
// is gone or the store could not be saved.
bool saveCompletionDictionary(const QString &setName, const QVariantMap &dictionary);
bool saveAutoIndexRows(const QString &setName, const QVariantList &rows);

} // namespace Vx6LanguageSetData
