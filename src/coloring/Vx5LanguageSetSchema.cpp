/*
 * Brings untyped variant trees of language sets into one fixed shape. The work goes from the
 * outside in: the root hands each set on, and a set hands on its rules, its completion dictionary
 * and its auto-index rows. At each level wrongly typed values of the listed keys are removed
 * first, so the later reads meet either the expected type or nothing, and then defaults are filled
 * in. The functions work on copies and share no state. Complaints go to the caller's problem list,
 * which may be null.
 */
#include "coloring/Vx5LanguageSetSchema.h"

#include "coloring/Vx5LanguageSetKeys.h"

#include <QCollator>

#include <algorithm>

namespace Vx5LanguageSetSchema {

namespace {
// The types a field may have; StringOrData is for the rule colour, which is accepted as text or as
// raw bytes.
enum class SchemaKind { String, Bool, Array, Dictionary, StringOrData };

// Compares the exact type id and converts nothing: a number 1 is no Bool, and a QStringList is no
// Array although it could be turned into a list.
bool hasSchemaKind(const QVariant &value, SchemaKind kind)
{
    switch (kind) {
    case SchemaKind::String:
        return value.typeId() == QMetaType::QString;
    case SchemaKind::Bool:
        return value.typeId() == QMetaType::Bool;
    case SchemaKind::Array:
        return value.typeId() == QMetaType::QVariantList;
    case SchemaKind::Dictionary:
        return value.typeId() == QMetaType::QVariantMap;
    case SchemaKind::StringOrData:
        return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
    }
    return false;
}

// One row of a field table: a key of a dictionary and the type its value must have.
struct SchemaField
{
    const char *key;
    SchemaKind kind;
};

// Drops the listed keys whose values have the wrong type; other keys stay as they are.
void dropWrongTypedValues(QVariantMap &map, std::initializer_list<SchemaField> fields,
                          const QString &where, QStringList *problems)
{
    for (const SchemaField &field : fields) {
        // A missing key is no problem and is passed over silently; only a present value of another
        // type is reported.
        const auto found = map.constFind(QLatin1String(field.key));
        if (found == map.constEnd() || hasSchemaKind(*found, field.kind))
            continue;
        // The message is built before the removal because the iterator points into the map and is
        // no longer valid afterwards.
        if (problems)
            problems->append(
                QStringLiteral("%1: \"%2\" has the wrong type (%3); ignored")
                    .arg(where, QLatin1String(field.key), QLatin1String(found->typeName())));
        map.remove(QLatin1String(field.key));
    }
}

// An invalid variant is reported like any other non-dictionary, so a caller for whom a missing
// value is normal has to test for that first.
QVariantMap dictionaryOrEmpty(const QVariant &value, const QString &where, QStringList *problems)
{
    if (hasSchemaKind(value, SchemaKind::Dictionary))
        return value.toMap();
    if (problems)
        problems->append(QStringLiteral("%1 is not a dictionary; ignored").arg(where));
    return {};
}
} // namespace

// The sort is stable, so words that differ only in case, such as "Foo" and "foo", keep the order
// they came in, and duplicates stay. For example "beta", "Alpha" becomes "Alpha", "beta".
void sortWords(QStringList &words)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(words.begin(), words.end(), collator);
}

// Fills in no defaults: a rule without a colour or a flag stays without it, and readers must cope
// with the gap.
QVariantMap normalizedRule(const QVariant &rule, QStringList *problems)
{
    using namespace languageset;
    QVariantMap map = dictionaryOrEmpty(rule, QStringLiteral("a rule"), problems);
    // The rule's name for the messages is read before the fields are checked, so a name of the
    // wrong type can still show up in them if it converts to text.
    dropWrongTypedValues(map,
                         {{ruleName, SchemaKind::String},
                          {startString, SchemaKind::String},
                          {endString, SchemaKind::String},
                          {ignoreCase, SchemaKind::Bool},
                          {underline, SchemaKind::Bool},
                          {exclusiveData, SchemaKind::Bool},
                          {color, SchemaKind::StringOrData}},
                         QStringLiteral("rule \"%1\"").arg(map.value(ruleName).toString()),
                         problems);
    return map;
}

// The result holds a name and a word array whatever came in; the switches and the key pattern are
// present only if the input had them with the right type.
QVariantMap normalizedCompletionDictionary(const QString &setName, const QVariant &dictionary,
                                           QStringList *problems)
{
    using namespace languageset;
    const QString where = QStringLiteral("the completion dictionary of \"%1\"").arg(setName);
    // An invalid variant means the set has no completion dictionary, which is allowed, so it gives
    // an empty map without a report.
    QVariantMap map =
        dictionary.isValid() ? dictionaryOrEmpty(dictionary, where, problems) : QVariantMap();
    dropWrongTypedValues(map,
                         {{completionSetName, SchemaKind::String},
                          {completionSetWords, SchemaKind::Array},
                          {completionUseDefaultDic, SchemaKind::Bool},
                          {completionUseGeneralDic, SchemaKind::Bool},
                          {completionAutoLearn, SchemaKind::Bool},
                          {completionSaveResults, SchemaKind::Bool},
                          {completionKeyPattern, SchemaKind::String}},
                         where, problems);
    // Runs after the type check, so a name that was dropped for its type is also replaced by the
    // set's name.
    if (!map.contains(completionSetName))
        map.insert(completionSetName, setName);
    QStringList words;
    for (const QVariant &word : map.value(completionSetWords).toList()) {
        if (hasSchemaKind(word, SchemaKind::String))
            words.append(word.toString());
        else if (problems)
            problems->append(where + QStringLiteral(": a word that is no string; dropped"));
    }
    sortWords(words);
    // Stored as a QVariantList, not as the QStringList itself: the Array check compares type ids,
    // so a string list would be thrown away the next time the dictionary is normalized.
    map.insert(completionSetWords, QVariantList(words.begin(), words.end()));
    return map;
}

// The remaining rows keep their order. Anything that does not convert to a list gives an empty
// result.
QVariantList normalizedAutoIndexRows(const QVariant &rows, QStringList *problems)
{
    using namespace languageset;
    QVariantList result;
    for (const QVariant &row : rows.toList()) {
        if (!hasSchemaKind(row, SchemaKind::Dictionary)) {
            if (problems)
                problems->append(QStringLiteral("an auto-index row is no dictionary; dropped"));
            continue;
        }
        QVariantMap map = row.toMap();
        dropWrongTypedValues(map,
                             {{autoIndexSearch, SchemaKind::String},
                              {autoIndexDispName, SchemaKind::String},
                              {autoIndexBold, SchemaKind::Bool}},
                             QStringLiteral("an auto-index row"), problems);
        result.append(map);
    }
    return result;
}

// The result can be normalized again without loss, which matters because the store passes a whole
// set through here each time one part of it changes.
QVariantMap normalizedSet(const QString &setName, const QVariant &set, QStringList *problems)
{
    using namespace languageset;
    const QString where = QStringLiteral("set \"%1\"").arg(setName);
    QVariantMap map = dictionaryOrEmpty(set, where, problems);
    dropWrongTypedValues(map,
                         {{targetFiles, SchemaKind::String},
                          {continuousColoring, SchemaKind::Bool},
                          {ruleArray, SchemaKind::Array},
                          {completionDictionary, SchemaKind::Dictionary},
                          {autoIndexArray, SchemaKind::Array}},
                         where, problems);
    QVariantList rules;
    for (const QVariant &rule : map.value(ruleArray).toList()) {
        if (hasSchemaKind(rule, SchemaKind::Dictionary))
            rules.append(normalizedRule(rule, problems));
        else if (problems)
            problems->append(where + QStringLiteral(": a rule that is no dictionary; dropped"));
    }
    // Inserted even when empty, so a set that passed through here has a rule array.
    map.insert(ruleArray, rules);
    map.insert(completionDictionary,
               normalizedCompletionDictionary(setName, map.value(completionDictionary), problems));
    // A set without auto-index rows must stay without the key: the store tells "no rows of its
    // own" from "an empty list" by whether the key is there.
    if (map.contains(autoIndexArray))
        map.insert(autoIndexArray, normalizedAutoIndexRows(map.value(autoIndexArray), problems));
    return map;
}

QVariantMap normalizedRoot(const QVariant &root, QStringList *problems)
{
    QVariantMap result;
    const QVariantMap sets = dictionaryOrEmpty(root, QStringLiteral("the root"), problems);
    // Unlike a wrongly typed set handed to normalizedSet, which becomes an empty set with
    // defaults, one found here is left out altogether.
    for (auto it = sets.constBegin(); it != sets.constEnd(); ++it) {
        if (hasSchemaKind(it.value(), SchemaKind::Dictionary))
            result.insert(it.key(), normalizedSet(it.key(), it.value(), problems));
        else if (problems)
            problems->append(
                QStringLiteral("set \"%1\" is not a dictionary; dropped").arg(it.key()));
    }
    return result;
}

} // namespace Vx5LanguageSetSchema
