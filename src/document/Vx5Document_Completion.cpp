// Word completion: the timer a pause in typing starts, the document's word list (its
// dictionary's words and the words its key pattern learns from the text), the candidates for a
// partial word and the learned words written back when the document is saved.
#include "document/Vx5Document.h"

#include "coloring/Vx6LanguageSetData.h"
#include "document/Vx5TextStorage.h"
#include "fileio/TextSearch.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5FindFieldCompletion.h"
#include "tools/Vx6CompletionWords.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QDebug>

#include <algorithm>

using platform::localized;

namespace {
// Counted in UTF-16 units of the text; a text of exactly this length is still learned without the
// wait message.
constexpr qsizetype learningWaitPanelLength = 20000;

platform::UserDefaults &completionSettings()
{
    return platform::UserDefaults::standard();
}

QVariantMap commonDictionaryInSettings()
{
    return completionSettings().dictionaryForKey(settingskey::commonCompletionDict);
}
} // namespace

bool Vx5Document::isAutoCompletion() const
{
    return completionSettings().boolForKey(settingskey::autoCompletion);
}

void Vx5Document::startCompletionTimer()
{
    // Each call cancels the pending run, so completion opens only after a full delay without
    // another start.
    stopCompletionTimer();
    m_completionTimer.setSingleShot(true);
    // Connected anew each time: a lambda cannot be a unique connection.
    m_completionTimer.disconnect(this);
    connect(&m_completionTimer, &QTimer::timeout, this, [this] { doCompletion(nullptr); });
    const double seconds = completionSettings().doubleForKey(settingskey::completionDelay);
    // The setting is in seconds and the timer takes milliseconds: 0.25 becomes 250. A negative
    // delay counts as 0, which fires as soon as the event loop gets to it.
    m_completionTimer.start(int(std::max(0.0, seconds) * 1000));
}

void Vx5Document::stopCompletionTimer()
{
    m_completionTimer.stop();
}

void Vx5Document::setCompletionInsertionIndex(qsizetype index)
{
    m_completionInsertionIndex = index;
}

void Vx5Document::doCompletion(QAction *)
{
    // A completion asked for by hand also cancels the pending timer, which would otherwise open
    // the list a second time.
    stopCompletionTimer();
    if (Vx5TextView *view = focusTextView())
        view->complete();
}

void Vx5Document::toggleCompletionMode(QAction *)
{
    completionSettings().setBool(settingskey::autoCompletion,
                                 !completionSettings().boolForKey(settingskey::autoCompletion));
    // Posted after the setting is stored, so that observers reading it see the new value.
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("Vx5NeedsUpdateCompletionPref"));
}

std::optional<QVariantMap> Vx5Document::completionDictionaryInUse() const
{
    // A language set without a dictionary gives no dictionary at all; the common one is not used
    // in its place. Without a set there is always a map, though it may be empty.
    if (!m_syntaxColoringName.isEmpty())
        return Vx6LanguageSetData::completionDictionary(m_syntaxColoringName);
    return commonDictionaryInSettings();
}

void Vx5Document::readCompletionOptions(const QVariantMap &dictionary)
{
    const Vx6CompletionWords::DictionaryOptions options = Vx6CompletionWords::optionsOf(dictionary);
    m_completionAutoLearn = options.autoLearn;
    m_completionSaveResults = options.saveResults;
    m_completionUseDefaults = options.useDefaults;
    m_completionUseGeneral = options.useGeneral;
    // An empty pattern leaves the current one standing, so a pattern can only be cleared through
    // resetCompletionDictionary.
    if (!options.keyPattern.isEmpty())
        m_completionKeyPattern = options.keyPattern;
}

void Vx5Document::resetCompletionDictionary()
{
    // Dropping the list is what makes the next request build it again. The options are cleared
    // before they are read, so that nothing from the former dictionary remains when there is no
    // new one.
    m_mergedCompletionWords.reset();
    m_completionKeyPattern.clear();
    m_completionAutoLearn = m_completionSaveResults = false;
    m_completionUseDefaults = m_completionUseGeneral = false;
    if (const auto dictionary = completionDictionaryInUse())
        readCompletionOptions(*dictionary);
}

void Vx5Document::setupCompletionWordsForSave(bool forSave)
{
    // The list is built once and kept until a reset, so a later call with another value of forSave
    // changes nothing. Text typed in between is not learned until then either.
    if (m_mergedCompletionWords)
        return;
    QStringList words;
    const std::optional<QVariantMap> source = completionDictionaryInUse();
    bool learningAllowed = false;
    if (source) {
        readCompletionOptions(*source);
        // Without a set the common dictionary serves only while it is in use.
        learningAllowed = !m_syntaxColoringName.isEmpty() || m_completionUseGeneral;
        // When the common dictionary is not in use, its words are left out and nothing is learned,
        // so the list ends up empty but set.
        if (learningAllowed)
            words = Vx6CompletionWords::wordsOf(*source);
    }
    words = Vx5FindFieldCompletion::sortedForPrefixSearch(words);
    // For a save, learning also needs the option to keep results; for completion it does not. The
    // text is searched only with learning switched on and a key pattern present.
    if ((!forSave || m_completionSaveResults) && learningAllowed && m_completionAutoLearn &&
        !m_completionKeyPattern.isEmpty())
        words =
            Vx5FindFieldCompletion::sortedForPrefixSearch(words + learnedCompletionWords(words));
    m_mergedCompletionWords = words;
}

QStringList Vx5Document::learnedCompletionWords(const QStringList &known)
{
    const QString &text = m_textStorage ? m_textStorage->string() : QString();
    // Declared outside the condition so that the handle lasts through the learning, which may take
    // a while on a long text. It stays empty for shorter ones.
    std::shared_ptr<void> wait;
    if (text.size() > learningWaitPanelLength)
        wait = editorServices().showWaitMessage(localized("Wait for a while"),
                                                localized("Updating Completion Dictionary..."));
    const Vx6CompletionWords::Learned learned =
        Vx6CompletionWords::learnWords(text, m_completionKeyPattern, known);
    // A pattern error is only logged; the method still returns what the result holds, so
    // completion goes on with the dictionary's words.
    if (!learned.patternError.isEmpty())
        qWarning().noquote()
            << QStringLiteral("Completion Keyword Pattern Error: %1").arg(m_completionKeyPattern);
    return learned.words;
}

const QStringList &Vx5Document::mergedCompletionWords()
{
    setupCompletionWordsForSave(false);
    // The setup always leaves the list set, so it can be read without a check. The reference
    // points into the document and does not outlast the next reset.
    return *m_mergedCompletionWords;
}

bool Vx5Document::completionUseDefaults() const
{
    return m_completionUseDefaults;
}

bool Vx5Document::completionUseGeneral() const
{
    return m_completionUseGeneral;
}

Vx5CompletionWords Vx5Document::completionWords()
{
    Vx5CompletionWords words;
    // The list is asked for first because building it also reads the options, among them the
    // general flag copied below.
    words.mergedWords = mergedCompletionWords();
    words.syntaxColoringName = m_syntaxColoringName;
    words.useGeneral = m_completionUseGeneral;
    // The flag follows the dictionary at every request, as the list itself does only after a
    // reset.
    const std::optional<QVariantMap> dictionary = completionDictionaryInUse();
    m_completionUseDefaults = dictionary && Vx6CompletionWords::optionsOf(*dictionary).useDefaults;
    words.useDefaults = m_completionUseDefaults;
    return words;
}

QStringList Vx5Document::completionsForPartialWordRange(platform::Range range,
                                                        const QStringList &systemWords)
{
    if (!m_textStorage || m_textStorage->length() == 0)
        return {};
    const QString &text = m_textStorage->string();
    QStringList candidates = Vx5FindFieldCompletion::completions(
        text, range, systemWords, completionWords(), completionSettings());
    // The key pattern learns the partial word itself from the text; offering it back as it
    // stands would change nothing.
    platform::Range typed = range;
    // In by-word mode the whole word counts as typed, not just the part in the range. For a range
    // {10, 3} in a word range 7 long, the candidate removed is the 7 characters from 10; the
    // larger length wins, so the typed part is never cut short.
    if (completionSettings().boolForKey(settingskey::completionByWord))
        typed.length = std::max(range.length, wordRangeForCompletion(text, range).length);
    candidates.removeAll(text.mid(typed.location, typed.length));
    return candidates;
}

void Vx5Document::saveCompletionWords()
{
    // The reset throws away the list built for completion, so the save learns from the text as it
    // is now and with the options as they are now.
    resetCompletionDictionary();
    if (!m_completionAutoLearn)
        return;
    setupCompletionWordsForSave(true);
    if (!m_completionSaveResults)
        return;
    // A copy is sorted for display, since the kept list must stay in the order the prefix search
    // needs.
    QStringList words = *m_mergedCompletionWords;
    Vx6CompletionWords::sortForDisplay(words);
    if (!m_syntaxColoringName.isEmpty()) {
        // When the set does not take the words, the method ends without the notification, as
        // nothing new is stored.
        if (!Vx6LanguageSetData::saveCompletionWords(m_syntaxColoringName, words))
            return;
    } else {
        const QVariantMap common = commonDictionaryInSettings();
        // The common dictionary is written only while its general option is on, the same condition
        // under which its words were read.
        if (!Vx6CompletionWords::optionsOf(common).useGeneral)
            return;
        completionSettings().setDictionary(settingskey::commonCompletionDict,
                                           Vx6CompletionWords::withWords(common, words));
    }
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("Vx5NeedsUpdateCompletionPref"));
}
