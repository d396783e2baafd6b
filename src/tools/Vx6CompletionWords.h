// The word lists of word completion: the options and words of a completion dictionary (a
// language set's or the common one), the order users see candidates in, and the words a
// dictionary's key pattern learns from a text.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Vx6CompletionWords {

struct DictionaryOptions
{
    bool useDefaults = false; // the system word list joins the candidates
    bool useGeneral = false;  // the common dictionary joins (for the common one: it is in use)
    bool autoLearn = false;
    bool saveResults = false;
    QString keyPattern; // empty: none
};

DictionaryOptions optionsOf(const QVariantMap &dictionary);
QStringList wordsOf(const QVariantMap &dictionary);
QVariantMap withWords(QVariantMap dictionary, const QStringList &words);

// The learning pattern shown, and then stored, for a dictionary that has none.
QString defaultKeyPattern();

// Localized case-insensitive order (the user's locale, accents count, case does not).
void sortForDisplay(QStringList &words);

struct Learned
{
    QStringList words;    // in text order, each once, none of `known`
    QString patternError; // the engine's message when the key pattern does not compile
};
// Every match of the key pattern in the text that is not yet known.
Learned learnWords(QStringView text, const QString &keyPattern, const QStringList &known);

} // namespace Vx6CompletionWords
