/*
 * Reads and writes the settings and words of a completion dictionary held as a variant map, sorts
 * words for display and gathers new words from a text. Values of an unexpected type fall back to
 * defaults or are dropped. Learning changes no dictionary: it answers the new words, and the
 * caller joins them to the known ones and stores the list through withWords.
 */
#include "tools/Vx6CompletionWords.h"

#include "platform/Regex.h"

#include <QCollator>

#include <algorithm>
#include <unordered_set>

namespace Vx6CompletionWords {

namespace {
const QString completionWordsKey = QStringLiteral("Vx6CompletionSetWordsKey");

// Hashes the characters viewed, so a word in the text finds its equal in the known list though the
// two lie in different memory.
struct ViewHash
{
    size_t operator()(QStringView view) const { return qHash(view); }
};

// A missing key or a value of another type, such as the number 1, counts as false.
bool dictionaryFlag(const QVariantMap &dictionary, const char *key)
{
    const QVariant value = dictionary.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}
} // namespace

DictionaryOptions optionsOf(const QVariantMap &dictionary)
{
    DictionaryOptions options;
    options.useDefaults = dictionaryFlag(dictionary, "Vx6CompletionUseDefaultDic");
    options.useGeneral = dictionaryFlag(dictionary, "Vx6CompletionUseGeneralDic");
    options.autoLearn = dictionaryFlag(dictionary, "Vx6CompletionAutoLearn");
    options.saveResults = dictionaryFlag(dictionary, "Vx6CompletionSaveResults");
    const QVariant pattern = dictionary.value(QStringLiteral("Vx6CompletionKeyPattern"));
    if (pattern.typeId() == QMetaType::QString)
        options.keyPattern = pattern.toString();
    return options;
}

QStringList wordsOf(const QVariantMap &dictionary)
{
    QStringList words;
    for (const QVariant &word : dictionary.value(completionWordsKey).toList()) {
        if (word.typeId() == QMetaType::QString)
            words.append(word.toString());
    }
    return words;
}

// The map is taken by value, so the caller's own stays as it was. The word list is replaced as a
// whole and the other keys are kept.
QVariantMap withWords(QVariantMap dictionary, const QStringList &words)
{
    QVariantList list;
    list.reserve(words.size());
    for (const QString &word : words)
        list.append(word);
    dictionary.insert(completionWordsKey, list);
    return dictionary;
}

QString defaultKeyPattern()
{
    // Needs at least two characters. A dot may stand only inside a word: from "foo.bar." the match
    // gives back the last dot and learns "foo.bar".
    return QStringLiteral("[a-zA-Z@_#][a-zA-Z0-9@_\\.]*[a-zA-Z0-9@_]");
}

void sortForDisplay(QStringList &words)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so words that differ only in case keep the order they came in.
    std::stable_sort(words.begin(), words.end(), collator);
}

Learned learnWords(QStringView text, const QString &keyPattern, const QStringList &known)
{
    Learned learned;
    const platform::Regex pattern(keyPattern);
    if (!pattern.isValid()) {
        learned.patternError = pattern.errorMessage();
        return learned;
    }
    // Views into the known words and the text, both alive for the scan: a word seen before
    // (most of them) costs no string.
    std::unordered_set<QStringView, ViewHash> seen(known.begin(), known.end());
    // An engine that gives up ends the scan with what it found so far.
    for (const platform::Range range :
         pattern.matchRangesAtOnce(text, platform::Range{0, text.size()})) {
        // A pattern such as "a*" can match nothing at all; an empty word is not learned.
        if (range.length == 0)
            continue;
        const QStringView word = text.sliced(range.location, range.length);
        // The insertion succeeds only for a word not yet in the set, which covers known words and
        // repeats in one step. Case matters: "Foo" and "foo" are two words.
        if (seen.insert(word).second)
            learned.words.append(word.toString());
    }
    return learned;
}

} // namespace Vx6CompletionWords
