// The system's own word list that completion may offer: the stems of the spelling dictionary
// of the user's language (American English when there is none), read once. Without a
// dictionary the list is empty.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class SystemWordList
{
public:
    // The shared list, read on first use.
    static const SystemWordList &shared();
    // A list from one dictionary file (".dic": a count line, then "stem/flags" lines).
    static SystemWordList fromDictionaryFile(const QString &path);

    // Sorted case-insensitively, each word once.
    const QStringList &words() const { return m_words; }
    // The words that begin with the prefix, ignoring case.
    QStringList wordsStartingWith(const QString &prefix) const;

private:
    QStringList m_words;
};

} // namespace platform
