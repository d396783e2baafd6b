// Spelling of words in one language, through Enchant and the installed dictionaries. A checker
// whose language has no dictionary (or whose library failed) is unavailable: it finds nothing
// wrong and offers nothing, and the views disable their spelling commands.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class SpellChecker : public QObject
{
    Q_OBJECT
public:
    // A checker for a language tag such as "en_US".
    explicit SpellChecker(const QString &language, QObject *parent = nullptr);
    ~SpellChecker() override;

    // The application's checker: the user's language, else American English.
    static std::shared_ptr<SpellChecker> shared();
    // Tests put a checker of their own in its place; nullptr makes the next shared() anew.
    static void setShared(std::shared_ptr<SpellChecker> checker);

    bool isAvailable() const { return m_dictionary != nullptr; }
    QString language() const { return m_language; }

    bool isCorrect(QStringView word);
    // Corrections, the likeliest first.
    QStringList guesses(const QString &word);
    // Learn keeps the word in the user's own word list; ignore only for this session.
    void learnWord(const QString &word);
    void ignoreWord(const QString &word);

signals:
    // A word was learned or ignored: what was marked before may be right now.
    void wordsChanged();

private:
    struct Library;
    static QByteArray forDictionary(QStringView word);

    std::unique_ptr<Library> m_library;
    void *m_dictionary = nullptr;
    QString m_language;
    QHash<QString, bool> m_known; // answers so far: words repeat
};

} // namespace platform
