/*
 * Reads a Hunspell ".dic" file into a sorted list of stems and answers prefix searches from it by
 * binary search. The path is looked up through the shared spell checker's language, and the shared
 * list is built once from the result. Searching relies on the sort order made while loading, so
 * the two comparisons have to agree.
 */
#include "platform/SystemWordList.h"

#include "platform/SpellChecker.h"

#include <QFile>

#include <algorithm>

namespace platform {

namespace {
const char systemDictionaryFolder[] = "/usr/share/hunspell/";

bool systemWordStartsWith(const QString &word, const QString &prefix)
{
    return QStringView(word).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

QString systemDictionaryPath()
{
    // The checker's own language is tried first and en_US last. The first file that exists wins;
    // with none, the empty path leads to an empty list.
    const std::shared_ptr<SpellChecker> checker = SpellChecker::shared();
    QStringList languages;
    if (checker && checker->isAvailable())
        languages.append(checker->language());
    languages.append(QStringLiteral("en_US"));
    for (const QString &language : languages) {
        const QString path =
            QString::fromLatin1(systemDictionaryFolder) + language + QStringLiteral(".dic");
        if (QFile::exists(path))
            return path;
    }
    return {};
}
} // namespace

const SystemWordList &SystemWordList::shared()
{
    // Filled at the first call and fixed from then on: a later change of the shared spell checker
    // does not reload it.
    static const SystemWordList list = fromDictionaryFile(systemDictionaryPath());
    return list;
}

SystemWordList SystemWordList::fromDictionaryFile(const QString &path)
{
    SystemWordList list;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return list;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line counts the entries; a stem ends at an unescaped "/" or at white space.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i).trimmed();
        // The earlier of the first slash and the first tab, or the whole length when neither
        // occurs: "walk/DGS" has its slash at 4 and leaves "walk".
        const qsizetype end = std::min(line.indexOf('/') < 0 ? line.size() : line.indexOf('/'),
                                       line.indexOf('\t') < 0 ? line.size() : line.indexOf('\t'));
        line.truncate(end);
        // Blank lines and entries that begin with a digit are left out.
        if (!line.isEmpty() && !QChar::isDigit(line.at(0)))
            list.m_words.append(QString::fromUtf8(line));
    }
    // Words equal but for case are ordered by a second, exact comparison, so identical words end
    // up side by side, as std::unique needs. "Polish" and "polish" both stay, the capital first.
    std::sort(list.m_words.begin(), list.m_words.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    list.m_words.erase(std::unique(list.m_words.begin(), list.m_words.end()), list.m_words.end());
    return list;
}

QStringList SystemWordList::wordsStartingWith(const QString &prefix) const
{
    // Each word is cut to the prefix's length before comparing, so for "wal" the word "wag" counts
    // as less and "walk" as equal. The search stops at the first match, and since matches form one
    // unbroken run, the loop below can end at the first word that differs. An empty prefix returns
    // the whole list.
    auto first = std::lower_bound(
        m_words.begin(), m_words.end(), prefix, [](const QString &word, const QString &key) {
            return QStringView(word).left(key.size()).compare(key, Qt::CaseInsensitive) < 0;
        });
    QStringList found;
    for (; first != m_words.end() && systemWordStartsWith(*first, prefix); ++first)
        found.append(*first);
    return found;
}

} // namespace platform
