// Word completion in the editing text view: the document offers the candidates, with the
// system's word list, and the completion settings decide what a proposal or a choice inserts.
#include "views/Vx5TextView.h"

#include "fileio/TextSearch.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/SystemWordList.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"

#include <algorithm>

namespace {
bool completionSwitch(const char *key)
{
    return platform::UserDefaults::standard().boolForKey(QString::fromLatin1(key));
}

// Tab, Return and the two arrow keys count as choosing the word. Any other movement is no
// acceptance, so the final insertion then depends on the inline switch.
bool completionAcceptedByKey(platform::TextViewBase::CompletionMovement movement)
{
    using Movement = platform::TextViewBase::CompletionMovement;
    return movement == Movement::Tab || movement == Movement::Return ||
           movement == Movement::Left || movement == Movement::Right;
}
} // namespace

QStringList Vx5TextView::completionsForPartialWordRange(platform::Range range,
                                                        int *indexOfSelectedItem)
{
    // Set before the early return, so the caller has a defined index even when the list comes back
    // empty.
    if (indexOfSelectedItem)
        *indexOfSelectedItem = 0;
    EditingViewDocument *doc = document();
    const platform::TextStorage *text = textStorage();
    if (!doc || !text || range.location == platform::NotFound)
        return {};
    const QString partial = text->mid(range.location, range.length);
    return doc->completionsForPartialWordRange(
        range, platform::SystemWordList::shared().wordsStartingWith(partial));
}

void Vx5TextView::insertCompletion(const QString &word, platform::Range range,
                                   CompletionMovement movement, bool isFinal)
{
    const bool inline_ = completionSwitch(settingskey::inlineCompletion);
    // The closing call of a completion: with inline completion off and no accepting key, the word
    // is dropped and the text is left as it was.
    if (isFinal) {
        if (completionAcceptedByKey(movement) || inline_)
            TextViewBase::insertCompletion(word, range, movement, true);
        return;
    }
    qsizetype wordLength = range.length;
    if (completionSwitch(settingskey::completionByWord) && textStorage())
        wordLength =
            std::max(wordLength, wordRangeForCompletion(textStorage()->string(), range).length);
    const platform::Range selected = selectedRange();
    // Widens the selection over the rest of the word, provided the caret sits right at the end of
    // the partial word. With range {10, 3} and a whole word of length 7, the selection becomes
    // {13, 4}. This happens with inline completion off too, though the proposal itself is then not
    // inserted.
    if (wordLength > range.length && selected.location == range.end()) {
        // The proposal takes the place of the rest of the word the caret is in.
        setSelectedRange(platform::Range{
            range.end(), std::max<qsizetype>(selected.length, wordLength - range.length)});
    }
    if (inline_)
        TextViewBase::insertCompletion(word, range, movement, false);
}
