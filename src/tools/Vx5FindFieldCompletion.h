// The words a find field offers for a partial word: the front document's completion words,
// the common word list when the document's language set says so, and the words the text view
// proposes, capitalised like the partial word and sorted.
#pragma once

#include "platform/Range.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class UserDefaults;
}

// What the front document offers for completion.
struct Vx5CompletionWords
{
    QStringList mergedWords; // sorted for prefix search
    QString syntaxColoringName;
    bool useGeneral = false;  // also the common word list
    bool useDefaults = false; // also the words the text view proposes
};

namespace Vx5FindFieldCompletion {

// The front document's words, asked anew for every list; nothing when there is no document.
// The document's completion words install their answer here; until then there is none.
using FrontDocumentWords = std::function<std::optional<Vx5CompletionWords>()>;
void setFrontDocumentWordsProvider(FrontDocumentWords provider);
std::optional<Vx5CompletionWords> frontDocumentWords();

// Case-insensitive order, each word once: the words that begin with a prefix then lie together.
QStringList sortedForPrefixSearch(QStringList words);

// The index of the first word of a list sorted for prefix search that begins with the prefix,
// ignoring case; nothing when none does.
std::optional<qsizetype> indexOfStartWith(const QStringList &sortedWords, const QString &prefix);

// The list for the partial word `partial` of `text` (nothing below the start length while
// completing automatically).
QStringList completions(const QString &text, platform::Range partial, const QStringList &proposed,
                        const std::optional<Vx5CompletionWords> &document,
                        const platform::UserDefaults &defaults);

} // namespace Vx5FindFieldCompletion
