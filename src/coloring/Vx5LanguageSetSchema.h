// The fixed shape of "SyntaxColoring.plist" and of imported sets. A value of the wrong type
// counts as missing (and is reported in the problems), an array element of the wrong type is
// dropped, and what a set lacks is filled in: an empty rule array and a completion dictionary
// named after the set. Words are kept, sorted in the localized case-insensitive order.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Vx5LanguageSetSchema {

// The root of a file: set name -> set. A root that is no dictionary gives no sets.
QVariantMap normalizedRoot(const QVariant &root, QStringList *problems);
QVariantMap normalizedSet(const QString &setName, const QVariant &set, QStringList *problems);
QVariantMap normalizedRule(const QVariant &rule, QStringList *problems);
QVariantMap normalizedCompletionDictionary(const QString &setName, const QVariant &dictionary,
                                           QStringList *problems);
QVariantList normalizedAutoIndexRows(const QVariant &rows, QStringList *problems);

// Sorts words in the localized case-insensitive order (the current locale, case ignored).
void sortWords(QStringList &words);

} // namespace Vx5LanguageSetSchema
