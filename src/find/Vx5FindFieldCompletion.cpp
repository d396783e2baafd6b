/*
 * Builds the completions for a partly typed word from up to three sources: a document's words, a
 * shared word list in the settings and the proposals passed in. completions() works out the
 * prefix, then a Collector filters, capitalizes and removes duplicates across the sources before
 * one final sort. frontDocumentWords() asks a provider that has to be installed first and gives
 * nullopt without one.
 */
#include "find/Vx5FindFieldCompletion.h"

#include "fileio/TextSearch.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QCollator>

#include <algorithm>

namespace Vx5FindFieldCompletion {

namespace {
FrontDocumentWords &provider()
{
    // A local static is created at the first call, so a provider can be installed even while other
    // static objects are being set up.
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

    bool matches(const QString &word) const
    {
        return word.size() >= prefix.size() &&
               QStringView(word).left(prefix.size()).compare(prefix, sensitivity) == 0;
    }

    void take(const QString &word)
    {
        // Tested again below because capitalizing can turn a new word into one already taken: with
        // Apple in the list, apple passes here and then becomes Apple. Words with a capital
        // anywhere, such as eBook, are left as they are.
        if (taken.contains(word))
            return;
        QString shown = word;
        if (capitalize && !hasUpperCase(word) && !shown.isEmpty())
            shown[0] = shown.at(0).toUpper();
        if (!taken.contains(shown))
            taken.append(shown);
    }

    void scan(const QStringList &words, qsizetype from)
    {
        // Runs to the end instead of stopping at the first mismatch; from only skips the start of
        // the list.
        for (qsizetype i = from; i < words.size(); ++i) {
            if (matches(words.at(i)))
                take(words.at(i));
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
    return provider() ? provider()() : std::nullopt;
}

// Binary search for the first word whose head is not below the prefix, so the list must be sorted
// ignoring case. For Alpha, Bet, beta, gamma and the prefix be, high drops to 2 and then 1, low
// rises to 1, and 1 is returned.
std::optional<qsizetype> indexOfStartWith(const QStringList &sortedWords, const QString &prefix)
{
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
        // The length never drops below that of the partial range, even when the word range is
        // shorter.
        length = std::max(partial.length, word.length);
    }
    const bool automatic = defaults.boolForKey(settingskey::autoCompletion);
    // Measured on the partial range as passed in, not on the widened word.
    if (automatic && partial.length < defaults.integerForKey(settingskey::completionStartLen))
        return {};
    Collector collector;
    collector.prefix = text.mid(location, length);
    collector.sensitivity = defaults.boolForKey(settingskey::completionIgnoreCase)
                                ? Qt::CaseInsensitive
                                : Qt::CaseSensitive;
    collector.capitalize = !collector.prefix.isEmpty() && collector.prefix.at(0).isUpper() &&
                           defaults.boolForKey(settingskey::completionCapitalize);
    if (document && !document->mergedWords.isEmpty()) {
        // This lookup ignores case even when matching doesn't; the collector then rejects the
        // words that differ in case.
        if (const auto first = indexOfStartWith(document->mergedWords, collector.prefix))
            collector.scan(document->mergedWords, *first);
    }
    if (document && !document->syntaxColoringName.isEmpty() && document->useGeneral) {
        const QVariantList common = defaults.dictionaryForKey(settingskey::commonCompletionDict)
                                        .value(QStringLiteral("Vx6CompletionSetWordsKey"))
                                        .toList();
        QStringList words;
        for (const QVariant &word : common)
            words.append(word.toString());
        collector.scan(words, 0);
    }
    if (!document || document->useDefaults) {
        for (const QString &word : proposed) {
            if (collector.matches(word))
                collector.take(word);
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(collector.taken.begin(), collector.taken.end(), collator);
    return collector.taken;
}

} // namespace Vx5FindFieldCompletion
