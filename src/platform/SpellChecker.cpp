/*
 * Wraps one Enchant broker and one dictionary, and remembers the answer for each word already
 * checked. Words are converted to the dictionary's spelling and to UTF-8 before every Enchant
 * call. Learning or ignoring a word empties the remembered answers and then signals the change.
 * The checker for the whole application is created on demand and can be replaced.
 */
#include "platform/SpellChecker.h"

#include <QLocale>

#include <enchant.h>

namespace platform {

// Holds the broker out of the header. As a member it is destroyed after the body of ~SpellChecker
// has run, so the dictionary is released before the broker it came from.
struct SpellChecker::Library
{
    EnchantBroker *broker = nullptr;
    ~Library()
    {
        if (broker)
            enchant_broker_free(broker);
    }
};

namespace {
std::shared_ptr<SpellChecker> &sharedChecker()
{
    static std::shared_ptr<SpellChecker> checker;
    return checker;
}

EnchantDict *dictionary(void *handle)
{
    return static_cast<EnchantDict *>(handle);
}
} // namespace

SpellChecker::SpellChecker(const QString &language, QObject *parent)
    : QObject(parent), m_library(std::make_unique<Library>()), m_language(language)
{
    // Without a broker or a matching dictionary m_dictionary stays null, and the other methods
    // test that before calling Enchant.
    m_library->broker = enchant_broker_init();
    if (!m_library->broker)
        return;
    const QByteArray tag = language.toUtf8();
    // Asking for an unknown tag is not an error to Enchant: it answers no dictionary.
    if (!language.isEmpty() && enchant_broker_dict_exists(m_library->broker, tag.constData()))
        m_dictionary = enchant_broker_request_dict(m_library->broker, tag.constData());
}

SpellChecker::~SpellChecker()
{
    if (m_dictionary)
        enchant_broker_free_dict(m_library->broker, dictionary(m_dictionary));
}

std::shared_ptr<SpellChecker> SpellChecker::shared()
{
    // A reference to the stored pointer, so the assignments below are kept for later calls. The
    // en_US checker is kept even when it is unavailable too.
    std::shared_ptr<SpellChecker> &checker = sharedChecker();
    if (!checker) {
        checker = std::make_shared<SpellChecker>(QLocale().name());
        if (!checker->isAvailable())
            checker = std::make_shared<SpellChecker>(QStringLiteral("en_US"));
    }
    return checker;
}

void SpellChecker::setShared(std::shared_ptr<SpellChecker> checker)
{
    sharedChecker() = std::move(checker);
}

// The dictionaries spell the apostrophe as U+0027; typed text often has the curly one.
QByteArray SpellChecker::forDictionary(QStringView word)
{
    QString plain = word.toString();
    plain.replace(QChar(0x2019), QLatin1Char('\''));
    return plain.toUtf8();
}

bool SpellChecker::isCorrect(QStringView word)
{
    if (!m_dictionary || word.isEmpty())
        return true;
    const QString key = word.toString();
    // Keyed by the word as typed, before the apostrophe is replaced, so the curly and the straight
    // spelling of "don't" have separate entries.
    const auto known = m_known.constFind(key);
    if (known != m_known.cend())
        return known.value();
    const QByteArray bytes = forDictionary(word);
    // Enchant answers 0 for a word it knows. The length is counted in UTF-8 bytes, not in
    // characters.
    const bool correct =
        enchant_dict_check(dictionary(m_dictionary), bytes.constData(), bytes.size()) == 0;
    // Bounds the memory: past 100000 answers the whole table is dropped and fills again as words
    // are checked.
    if (m_known.size() > 100000)
        m_known.clear();
    m_known.insert(key, correct);
    return correct;
}

QStringList SpellChecker::guesses(const QString &word)
{
    QStringList result;
    if (!m_dictionary || word.isEmpty())
        return result;
    const QByteArray bytes = forDictionary(word);
    size_t count = 0;
    char **list =
        enchant_dict_suggest(dictionary(m_dictionary), bytes.constData(), bytes.size(), &count);
    // The strings are copied because the list belongs to Enchant and is given back just below.
    for (size_t i = 0; i < count; ++i)
        result.append(QString::fromUtf8(list[i]));
    if (list)
        enchant_dict_free_string_list(dictionary(m_dictionary), list);
    return result;
}

void SpellChecker::learnWord(const QString &word)
{
    if (!m_dictionary || word.isEmpty())
        return;
    const QByteArray bytes = forDictionary(word);
    enchant_dict_add(dictionary(m_dictionary), bytes.constData(), bytes.size());
    // Must come before the signal: a listener that checks its words again would otherwise get the
    // old "wrong" from the table.
    m_known.clear();
    emit wordsChanged();
}

void SpellChecker::ignoreWord(const QString &word)
{
    if (!m_dictionary || word.isEmpty())
        return;
    const QByteArray bytes = forDictionary(word);
    enchant_dict_add_to_session(dictionary(m_dictionary), bytes.constData(), bytes.size());
    m_known.clear();
    emit wordsChanged();
}

} // namespace platform
