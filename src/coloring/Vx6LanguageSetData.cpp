/*
 * Passes reads through to the shared store and pairs each write with a save, so a change made here
 * is in memory and on its way to disk in one call.
 */
#include "coloring/Vx6LanguageSetData.h"

#include "coloring/Vx5SyntaxColoringStore.h"
#include "tools/Vx6CompletionWords.h"

namespace Vx6LanguageSetData {

namespace {
Vx5SyntaxColoringStore &store()
{
    return Vx5SyntaxColoringStore::sharedInstance();
}
} // namespace

std::optional<QVariantMap> completionDictionary(const QString &setName)
{
    return store().completionDictionary(setName);
}

// False has two meanings: for an unknown set nothing was touched, but after a failed save the
// store already holds the new words in memory.
bool saveCompletionWords(const QString &setName, const QStringList &words)
{
    const std::optional<QVariantMap> dictionary = store().completionDictionary(setName);
    if (!dictionary)
        return false;
    store().setCompletionDictionary(setName, Vx6CompletionWords::withWords(*dictionary, words));
    return store().saveColoringDictionary();
}

std::optional<QVariantList> autoIndexRows(const QString &setName)
{
    return store().autoIndexRows(setName);
}

QStringList setNames()
{
    return store().setNames();
}

bool saveCompletionDictionary(const QString &setName, const QVariantMap &dictionary)
{
    // Tested here because the store's setter ignores an unknown name silently, and the save after
    // it could still report success.
    if (!store().hasSet(setName))
        return false;
    store().setCompletionDictionary(setName, dictionary);
    return store().saveColoringDictionary();
}

// Follows the same steps as saveCompletionDictionary: check the set, change the store, then save.
bool saveAutoIndexRows(const QString &setName, const QVariantList &rows)
{
    if (!store().hasSet(setName))
        return false;
    store().setAutoIndexRows(setName, rows);
    return store().saveColoringDictionary();
}

} // namespace Vx6LanguageSetData
