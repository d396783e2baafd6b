/*
 * Gathers candidate words in one Collector, which filters them against the partial word and drops
 * repeats, then sorts what was taken. The document's words and the common list go through a binary
 * search followed by a short scan, so both must be in the order sortedForPrefixSearch gives.
 * Proposed words come in no promised order and are tested one by one. The document's words are
 * passed in as an argument; frontDocumentWords gets them from a provider held for the whole
 * process.
 */
#include "tools/Vx5FindFieldCompletion.h"

#include "fileio/TextSearch.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace Vx5FindFieldCompletion {

namespace {
FrontDocumentWords &provider()
{
    // Built on first use, so a provider can be installed even while other static objects are being
    // initialised.
    static FrontDocumentWords installed;
    return installed;
}

bool hasUpperCase(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); });
}

struct Collector
{
    QString prefix;
    Qt::CaseSensitivity sensitivity;
    bool capitalize;
    QStringList taken;
    QSet<QString> takenSet;

    bool matches(const QString &word) const
    {
        return word.size() >= prefix.size() &&
               QStringView(word).left(prefix.size()).compare(prefix, sensitivity) == 0;
    }

    // A word in two lists, or offered both as stored and capitalised, is offered once.
    void take(const QString &word)
    {
        if (takenSet.contains(word))
            return;
        QString shown = word;
        // A word that already has a capital keeps its spelling: for the prefix "Wi", "width" is
        // offered as "Width" but "wideChar" stays as it is. This matters only when case is
        // ignored, since a case-sensitive match already begins with the capital.
        if (capitalize && !hasUpperCase(word) && !shown.isEmpty())
            shown[0] = shown.at(0).toUpper();
        if (takenSet.contains(shown))
            return;
        takenSet.insert(shown);
        taken.append(shown);
    }

    // The words that begin like the prefix lie together in a list sorted for prefix search.
    void scan(const QStringList &sortedWords)
    {
        const auto first = indexOfStartWith(sortedWords, prefix);
        if (!first)
            return;
        for (qsizetype i = *first; i < sortedWords.size(); ++i) {
            const QString &word = sortedWords.at(i);
            // The run is found ignoring case because the list is ordered that way; stopping at a
            // mere case difference would lose later matches. The exact test follows for each word.
            if (QStringView(word).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0)
                break;
            if (matches(word))
                take(word);
        }
    }
};
} // namespace

void setFrontDocumentWordsProvider(FrontDocumentWords newProvider)
{
    provider() = std::move(newProvider);
}

std::optional<Vx5CompletionWords> frontDocumentWords()
{
    // Calling an empty std::function would throw, so a missing provider is answered as no
    // document.
    return provider() ? provider()() : std::nullopt;
}

QStringList sortedForPrefixSearch(QStringList words)
{
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // The case-sensitive tie-break puts identical words side by side, which std::unique needs:
        // "Bar", "bar", "Bar" becomes "Bar", "Bar", "bar" and then "Bar", "bar".
        return folded != 0 ? folded < 0 : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::optional<qsizetype> indexOfStartWith(const QStringList &sortedWords, const QString &prefix)
{
    // Finds the first word whose head is not below the prefix. In "apple", "Bar", "base", "cat"
    // with "ba", high drops to 2 and then 1, low rises to 1, and "Bar" is the answer.
    qsizetype low = 0;
    qsizetype high = sortedWords.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const QStringView head = QStringView(sortedWords.at(middle)).left(prefix.size());
        if (head.compare(prefix, Qt::CaseInsensitive) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < sortedWords.size() &&
        QStringView(sortedWords.at(low)).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) ==
            0)
        return low;
    return std::nullopt;
}

QStringList completions(const QString &text, platform::Range partial, const QStringList &proposed,
                        const std::optional<Vx5CompletionWords> &document,
                        const platform::UserDefaults &defaults)
{
    qsizetype location = partial.location;
    qsizetype length = partial.length;
    if (defaults.boolForKey(settingskey::completionByWord)) {
        const platform::Range word = wordRangeForCompletion(text, partial);
        location = word.location;
        length = std::max(partial.length, word.length);
    }
    if (text.isEmpty())
        return {};
    const bool automatic = defaults.boolForKey(settingskey::autoCompletion);
    // The start length is held against the range passed in, not the one widened to the word above.
    if (automatic && partial.length < defaults.integerForKey(settingskey::completionStartLen))
        return {};
    Collector collector;
    collector.prefix = text.mid(location, length);
    collector.sensitivity = defaults.boolForKey(settingskey::completionIgnoreCase)
                                ? Qt::CaseInsensitive
                                : Qt::CaseSensitive;
    collector.capitalize = !collector.prefix.isEmpty() && collector.prefix.at(0).isUpper() &&
                           defaults.boolForKey(settingskey::completionCapitalize);
    if (document)
        collector.scan(document->mergedWords);
    if (document && !document->syntaxColoringName.isEmpty() && document->useGeneral) {
        const QVariantList common = defaults.dictionaryForKey(settingskey::commonCompletionDict)
                                        .value(QStringLiteral("Vx6CompletionSetWordsKey"))
                                        .toList();
        QStringList words;
        for (const QVariant &word : common)
            words.append(word.toString());
        collector.scan(sortedForPrefixSearch(words));
    }
    // Without a document the proposed words are the only source. They keep their own
    // capitalisation.
    if (!document || document->useDefaults) {
        for (const QString &word : proposed) {
            if (collector.matches(word) && !collector.takenSet.contains(word)) {
                collector.takenSet.insert(word);
                collector.taken.append(word);
            }
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // This is display order, which may differ from the order indexOfStartWith relies on.
    std::sort(collector.taken.begin(), collector.taken.end(), collator);
    return collector.taken;
}

} // namespace Vx5FindFieldCompletion
