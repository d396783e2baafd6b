// Text checking of the text view base: spelling marked as the text is shown and edited, the
// spelling panel and its commands, and the substitutions made as the user types (curly quotes,
// dashes, the user's replacements, corrected typos), each substitution its own undo step.
#include "platform/text/TextViewBase.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/SpellChecker.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/SpellingPanel.h"
#include "platform/text/SpellingWords.h"
#include "platform/text/TextStorage.h"

#include <QPainter>

namespace platform {

namespace {

// Keeps a set of checking switches as bits of one mask and does the work behind them. For
// continuous spelling, edits and restarts only note what is unchecked, and painting checks the
// part in view before underlining it. The panel's commands share one search: each acts on the
// selected word, then checkSpelling() selects the next misspelled one. After a typed character,
// substituteAfterTyping() makes at most one substitution, through replaceBeforeCaret(). The
// checker is shared by all three and must be taken through ensureSpellChecker() before
// m_spellChecker is used.
constexpr quint32 bit(TextViewBase::TextChecking which)
{
    return 1u << unsigned(which);
}

// How far wordExtended() reaches on each side, and how much text before the typed character is
// looked at for a substitution. It bounds the work at each key when the text is one endless run of
// letters.
constexpr qsizetype wordLimit = 64;
// The search for a misspelled word copies the text in pieces of this size, so a hit near the start
// does not cost a copy of the whole document.
constexpr qsizetype searchChunk = 16384;
const QColor misspellingColor(255, 0, 0);

// The items of the Edit menu's Spelling and Substitutions submenus, by tag.
enum Tag {
    showSpellingTag = 121001,
    checkDocumentTag = 121002,
    continuousSpellingTag = 121003,
    grammarTag = 121004,
    spellingCorrectionTag = 121005,
    smartInsertDeleteTag = 122301,
    quotesTag = 122302,
    linksTag = 122303,
    dataDetectionTag = 122305,
    textReplacementTag = 122306,
    dashesTag = 122308,
    startSpeakingTag = 122401,
    stopSpeakingTag = 122402,
};

// Tags that stand for a command rather than a switch, and tags not listed here, give nothing;
// validateMenuItem() leaves such items enabled unless it has dealt with them before.
std::optional<TextViewBase::TextChecking> switchForTag(int tag)
{
    using T = TextViewBase::TextChecking;
    switch (tag) {
    case continuousSpellingTag:
        return T::ContinuousSpelling;
    case grammarTag:
        return T::Grammar;
    case spellingCorrectionTag:
        return T::SpellingCorrection;
    case smartInsertDeleteTag:
        return T::SmartInsertDelete;
    case quotesTag:
        return T::QuoteSubstitution;
    case linksTag:
        return T::LinkDetection;
    case dataDetectionTag:
        return T::DataDetection;
    case textReplacementTag:
        return T::TextReplacement;
    case dashesTag:
        return T::DashSubstitution;
    default:
        return std::nullopt;
    }
}

// Digits, hyphens, underscores and apostrophes do not end a word here, so typing "-" or "2" right
// after "teh" sets off no correction, while a space or a comma does.
bool isWordBoundary(QChar character)
{
    return !spelling::isWordCharacter(character.unicode()) &&
           !spelling::isApostrophe(character.unicode()) && !character.isDigit() &&
           character != QLatin1Char('-') && character != QLatin1Char('_');
}

} // namespace

// Switches ------------------------------------------------------------------------------------

bool TextViewBase::isTextCheckingOn(TextChecking which) const
{
    return m_textChecking & bit(which);
}

void TextViewBase::setTextCheckingOn(TextChecking which, bool on)
{
    if (isTextCheckingOn(which) == on)
        return;
    m_textChecking = on ? (m_textChecking | bit(which)) : (m_textChecking & ~bit(which));
    // Turning the switch on marks the whole text unchecked, and turning it off drops the marks.
    // The other switches are simply read when they are needed.
    if (which == TextChecking::ContinuousSpelling)
        restartSpelling();
}

bool TextViewBase::spellingAvailable() const
{
    // Asks the shared checker without adopting it, so a menu can be validated without tying this
    // view to a checker.
    return m_spellChecker ? m_spellChecker->isAvailable() : SpellChecker::shared()->isAvailable();
}

// The application's checker is taken on first need: views that never check never load a
// dictionary.
SpellChecker *TextViewBase::ensureSpellChecker()
{
    if (!m_spellChecker) {
        // The connection is made only here and in setSpellChecker(), once for each checker taken,
        // so a change in its words restarts this view's checking once.
        m_spellChecker = SpellChecker::shared();
        connect(m_spellChecker.get(), &SpellChecker::wordsChanged, this,
                &TextViewBase::restartSpelling);
    }
    return m_spellChecker.get();
}

std::shared_ptr<SpellChecker> TextViewBase::spellChecker()
{
    ensureSpellChecker();
    return m_spellChecker;
}

bool TextViewBase::canCheck(TextChecking which) const
{
    // Grammar, links and data have nothing behind them here, and spelling depends on a dictionary.
    // The remaining switches need only the text itself.
    switch (which) {
    case TextChecking::ContinuousSpelling:
    case TextChecking::SpellingCorrection:
        return spellingAvailable();
    case TextChecking::Grammar:
    case TextChecking::DataDetection:
    case TextChecking::LinkDetection:
        return false;
    default:
        return true;
    }
}

void TextViewBase::setSpellChecker(std::shared_ptr<SpellChecker> checker)
{
    // Without this the old checker's word changes would go on restarting a view that no longer
    // uses it.
    if (m_spellChecker)
        disconnect(m_spellChecker.get(), nullptr, this, nullptr);
    m_spellChecker = std::move(checker);
    if (m_spellChecker)
        connect(m_spellChecker.get(), &SpellChecker::wordsChanged, this,
                &TextViewBase::restartSpelling);
    // With a null checker and continuous spelling on, this takes the shared checker again at once;
    // with the switch off, that waits until one is needed.
    restartSpelling();
}

void TextViewBase::setTextReplacements(const QVector<substitutions::TextReplacement> &table)
{
    m_replacements = table;
}

// Only this way of changing a switch emits the signal; setTextCheckingOn() changes it silently.
void TextViewBase::toggleTextChecking(TextChecking which)
{
    const bool on = !isTextCheckingOn(which);
    setTextCheckingOn(which, on);
    emit textCheckingToggled(which, on);
}

// Continuous spell checking -------------------------------------------------------------------

// Everything waits to be checked again; only what is shown is checked, when it is painted.
void TextViewBase::restartSpelling()
{
    // The switch is tested first so that a view with it off takes no checker. With it on, this
    // also sets m_spellChecker, which checkVisibleSpelling() uses without testing it.
    if (isTextCheckingOn(TextChecking::ContinuousSpelling) && ensureSpellChecker()->isAvailable() &&
        textStorage())
        m_spelling.reset(textStorage()->length());
    else
        m_spelling.clear();
    viewport()->update();
}

// Widens a range to whole words, apostrophes included, by at most wordLimit units on each side: in
// "don't stop" the range {2, 1} becomes {0, 5}. A range outside the text is first brought within
// it.
Range TextViewBase::wordExtended(Range range) const
{
    const TextStorage *storage = textStorage();
    if (!storage)
        return range;
    auto inWord = [&](qsizetype index) {
        const char16_t unit = storage->characterAt(index).unicode();
        return spelling::isWordCharacter(unit) || spelling::isApostrophe(unit);
    };
    qsizetype start = std::clamp<qsizetype>(range.location, 0, storage->length());
    qsizetype end = std::clamp<qsizetype>(range.end(), start, storage->length());
    const qsizetype lowest = std::max<qsizetype>(0, start - wordLimit);
    while (start > lowest && inWord(start - 1))
        --start;
    const qsizetype highest = std::min(storage->length(), end + wordLimit);
    while (end < highest && inWord(end))
        ++end;
    return Range{start, end - start};
}

void TextViewBase::followEditForSpelling(const TextEdit &edit)
{
    if (!(edit.mask & TextEditedCharacters) || !isTextCheckingOn(TextChecking::ContinuousSpelling))
        return;
    // The whole word around the edit is passed on, because one changed letter changes the verdict
    // on all of it, and a typed space makes two words out of one.
    m_spelling.textEdited(edit, wordExtended(edit.range));
}

void TextViewBase::checkVisibleSpelling()
{
    if (!m_layoutManager || !textStorage() || m_spelling.unchecked().isEmpty())
        return;
    const Range glyphs = m_layoutManager->glyphRangeForBoundingRect(visibleContainerRect());
    // A word cut by the edge of the view is taken whole; its visible half alone would be judged as
    // a different word.
    const Range range = wordExtended(glyphs);
    // Painting comes here often, so the text is copied only when something in view still waits to
    // be checked.
    if (!m_spelling.hasUncheckedIn(range))
        return;
    const QString text = textStorage()->mid(range.location, range.length);
    SpellChecker *checker = m_spellChecker.get();
    m_spelling.check(
        range, text, [checker](QStringView word) { return checker->isCorrect(word); },
        m_spellingHoldBack);
}

void TextViewBase::drawSpellingMarks(QPainter *painter, Range glyphs)
{
    if (!isTextCheckingOn(TextChecking::ContinuousSpelling) || !spellingAvailable())
        return;
    // Checking comes before drawing so that words scrolled into view get their underlines in this
    // same paint.
    checkVisibleSpelling();
    m_layoutManager->drawSpellingUnderlines(painter, m_spelling.misspelledIn(glyphs), QPointF(),
                                            misspellingColor);
}

// Checking the document and the spelling panel -----------------------------------------------

Range TextViewBase::nextMisspelledWord(qsizetype from)
{
    const TextStorage *storage = textStorage();
    if (!storage || !ensureSpellChecker()->isAvailable())
        return Range{NotFound, 0};
    const qsizetype length = storage->length();
    from = std::clamp<qsizetype>(from, 0, length);
    // Starting inside a word starts with that word.
    const Range around = wordExtended(Range{from, 0});
    // Only a position strictly inside a word moves back. At a word's end the search goes on from
    // there, which lets checkSpelling() step past the word it has just selected.
    if (around.location < from && around.end() > from)
        from = around.location;
    auto search = [&](qsizetype start, qsizetype stop) -> Range {
        for (qsizetype chunk = start; chunk < stop; chunk += searchChunk) {
            const Range range = wordExtended(Range{chunk, std::min(searchChunk, stop - chunk)});
            const QString text = storage->mid(range.location, range.length);
            for (const Range &word : spelling::checkableWords(text)) {
                const Range found{word.location + range.location, word.length};
                // A word across a piece's border is seen whole from both pieces but counts only
                // where it starts. One at 16380 to 16390 is checked with the first piece and
                // skipped in the second, which starts at 16384. Words from stop on belong to the
                // other pass.
                if (found.location < chunk || found.location >= stop)
                    continue;
                if (!m_spellChecker->isCorrect(QStringView(text).mid(word.location, word.length)))
                    return found;
            }
        }
        return Range{NotFound, 0};
    };
    // Wraps round to the start, so a lone misspelled word that is already selected is found again.
    const Range after = search(from, length);
    return after.location != NotFound ? after : search(0, from);
}

void TextViewBase::checkSpelling(QAction *)
{
    if (!spellingAvailable() || !textStorage()) {
        Alert::beep();
        return;
    }
    const Range word = nextMisspelledWord(selectedRange().end());
    SpellingPanel *panel = SpellingPanel::existing();
    if (word.location == NotFound) {
        if (panel && panel->textView() == this)
            panel->showWord(QString(), {});
        Alert::beep();
        return;
    }
    setSelectedRange(word);
    scrollRangeToVisible(word);
    // Guesses are asked for only when a visible panel of this view will show them.
    if (panel && panel->isVisible() && panel->textView() == this) {
        const QString text = textStorage()->mid(word.location, word.length);
        panel->showWord(text, m_spellChecker->guesses(text));
    }
}

void TextViewBase::showGuessPanel(QAction *)
{
    SpellingPanel *panel = SpellingPanel::shared();
    if (panel->isVisible() && panel->textView() == this) {
        panel->hide();
        return;
    }
    // The panel must belong to this view and be visible before checkSpelling() runs, which
    // otherwise would not fill it.
    panel->setTextView(this);
    panel->show();
    panel->raise();
    checkSpelling(nullptr);
}

void TextViewBase::changeSpelling(const QString &word, const QString &correction)
{
    const Range selected = selectedRange();
    // The user may have moved the selection or edited the text since the panel showed the word;
    // then nothing is replaced.
    if (!textStorage() || textStorage()->mid(selected.location, selected.length) != word) {
        Alert::beep();
        return;
    }
    // Keeps the correction from being merged with typing done just before it.
    breakUndoCoalescing();
    if (!replaceCharacters(selected, correction))
        return;
    // The search starts at the selection's end, so placing the caret after the correction moves on
    // to the next word.
    setSelectedRange(Range{selected.location + correction.size(), 0});
    checkSpelling(nullptr);
}

void TextViewBase::ignoreSpelling(const QString &word)
{
    ensureSpellChecker()->ignoreWord(word);
    // The ignored word is still selected, so this goes on from its end to the next misspelled one.
    checkSpelling(nullptr);
}

void TextViewBase::learnSpelling(const QString &word)
{
    ensureSpellChecker()->learnWord(word);
    checkSpelling(nullptr);
}

// Switch commands -------------------------------------------------------------------------------

void TextViewBase::toggleContinuousSpellChecking(QAction *)
{
    toggleTextChecking(TextChecking::ContinuousSpelling);
}

void TextViewBase::toggleGrammarChecking(QAction *)
{
    Alert::beep(); // no grammar checker on this platform
}

void TextViewBase::toggleAutomaticSpellingCorrection(QAction *)
{
    toggleTextChecking(TextChecking::SpellingCorrection);
}

void TextViewBase::toggleSmartInsertDelete(QAction *)
{
    toggleTextChecking(TextChecking::SmartInsertDelete);
}

void TextViewBase::toggleAutomaticQuoteSubstitution(QAction *)
{
    toggleTextChecking(TextChecking::QuoteSubstitution);
}

void TextViewBase::toggleAutomaticLinkDetection(QAction *)
{
    Alert::beep();
}

void TextViewBase::toggleAutomaticDataDetection(QAction *)
{
    Alert::beep(); // no data detectors on this platform
}

void TextViewBase::toggleAutomaticTextReplacement(QAction *)
{
    toggleTextChecking(TextChecking::TextReplacement);
}

void TextViewBase::toggleAutomaticDashSubstitution(QAction *)
{
    toggleTextChecking(TextChecking::DashSubstitution);
}

void TextViewBase::startSpeaking(QAction *)
{
    Alert::beep(); // no speech synthesis on this platform
}

void TextViewBase::stopSpeaking(QAction *) {}

bool TextViewBase::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    // An item without data gives tag 0, which matches no case and no switch, and so stays enabled.
    const int tag = item->data().toInt();
    switch (tag) {
    case showSpellingTag: {
        const SpellingPanel *panel = SpellingPanel::existing();
        // The title follows the panel, since showGuessPanel() both shows and hides it.
        item->setText(localized(panel && panel->isVisible() ? "Hide Spelling and Grammar..."
                                                            : "Show Spelling and Grammar..."));
        return spellingAvailable();
    }
    case checkDocumentTag:
        return spellingAvailable() && textStorage();
    case startSpeakingTag:
    case stopSpeakingTag:
        return false;
    default:
        break;
    }
    const std::optional<TextChecking> which = switchForTag(tag);
    if (!which)
        return true;
    // A switch that cannot work here is disabled and keeps its check mark as it was.
    if (!canCheck(*which))
        return false;
    item->setCheckable(true);
    item->setChecked(isTextCheckingOn(*which));
    return true;
}

// Substitutions as the user types ---------------------------------------------------------------

QString TextViewBase::typedWithSubstitutions(const QString &typed) const
{
    if (typed.size() != 1 || !isTextCheckingOn(TextChecking::QuoteSubstitution) ||
        (typed != QLatin1String("\"") && typed != QLatin1String("'")))
        return typed;
    // This runs before the character goes in. The start of the selection is where it will land,
    // and the character before that decides between an opening and a closing quote; at the start
    // of the text there is none.
    const qsizetype at = selectedRange().location;
    const QChar previous = at > 0 ? textStorage()->characterAt(at - 1) : QChar();
    return QString(substitutions::smartQuote(typed.front(), previous));
}

// One substitution, as an undo step of its own, with the caret kept after what was typed.
bool TextViewBase::replaceBeforeCaret(Range range, const QString &text)
{
    // Read before the replacement, which may move the selection.
    const qsizetype caret = selectedRange().location;
    // Closing the undo group on both sides separates the substitution from the typing before and
    // after it, so undoing it gives back what was typed.
    if (m_undoManager)
        m_undoManager->closeEventGroup();
    if (!replaceCharacters(range, text))
        return false;
    m_inCommand = true;
    // The caret shifts by the change in length: after "a--" it is at 3, and replacing {1, 2} by
    // one dash puts it at 3 + 1 - 2 = 2.
    setSelectedRanges({Range{caret + text.size() - range.length, 0}});
    m_inCommand = false;
    if (m_undoManager)
        m_undoManager->closeEventGroup();
    return true;
}

// The dictionary's first guess when it fixes a plain typo. A capitalised word is guessed in
// lower case ("Teh" is "The", not the symbol "Te"); a guess of two words is no typo's fix.
QString TextViewBase::correctionFor(const QString &word)
{
    // "Teh" passes this test, while "TEH" does not, since "EH" differs from "eh", and is guessed
    // as it stands.
    const bool capitalised =
        word.size() > 1 && word.front().isUpper() && word.mid(1) == word.mid(1).toLower();
    const QStringList guesses = m_spellChecker->guesses(capitalised ? word.toLower() : word);
    // An empty string means no correction, and the caller then leaves the word alone.
    if (guesses.isEmpty() || !substitutions::isSingleTypo(word, guesses.first()))
        return QString();
    for (QChar character : guesses.first()) {
        if (!spelling::isWordCharacter(character.unicode()) &&
            !spelling::isApostrophe(character.unicode()))
            return QString();
    }
    return substitutions::inCaseOf(word, guesses.first());
}

void TextViewBase::substituteAfterTyping(const QString &typed)
{
    const TextStorage *storage = textStorage();
    const Range caret = selectedRange();
    // The character is already in the text with the caret right after it. Several carets or a
    // selection get no substitution.
    if (!storage || typed.size() != 1 || !caret.isEmpty() || m_selection.size() != 1)
        return;
    const QChar character = typed.front();
    // After a letter the word at the caret may be unfinished, so its place is kept for
    // checkVisibleSpelling() to pass on; any other single character clears it.
    m_spellingHoldBack = spelling::isWordCharacter(character.unicode()) ? caret.location : NotFound;
    // One unit more than the limit makes room for the typed character itself. With the caret at
    // 100, start is 35, and positions found in the copied text need start added: hyphens at {63,
    // 2} there are {98, 2} in the storage.
    const qsizetype start = std::max<qsizetype>(0, caret.location - wordLimit - 1);
    const QString before = storage->mid(start, caret.location - start);
    if (character == QLatin1Char('-') && isTextCheckingOn(TextChecking::DashSubstitution)) {
        if (const auto hyphens = substitutions::doubleHyphenAtEnd(before))
            replaceBeforeCaret(Range{hyphens->location + start, hyphens->length},
                               QString(QChar(substitutions::emDash)));
        return;
    }
    if (!isWordBoundary(character))
        return;
    const QStringView beforeBoundary = QStringView(before).chopped(1);
    if (isTextCheckingOn(TextChecking::TextReplacement)) {
        // The user's own replacements come before the dictionary, and one that applies ends the
        // matter: its result is not corrected in turn.
        if (const auto found =
                substitutions::textReplacementAtEnd(beforeBoundary, m_replacements)) {
            replaceBeforeCaret(Range{found->range.location + start, found->range.length},
                               found->text);
            return;
        }
    }
    if (!isTextCheckingOn(TextChecking::SpellingCorrection) || !ensureSpellChecker()->isAvailable())
        return;
    const Range word = spelling::wordEndingAt(beforeBoundary, beforeBoundary.size());
    const QVector<Range> words = spelling::checkableWords(beforeBoundary);
    // The word before the boundary must also be the last one that checkableWords() accepts; a word
    // it leaves out is not corrected.
    if (word.isEmpty() || words.isEmpty() || words.last() != word)
        return;
    const QStringView text = beforeBoundary.mid(word.location, word.length);
    if (m_spellChecker->isCorrect(text))
        return;
    const QString guess = correctionFor(text.toString());
    if (!guess.isEmpty())
        replaceBeforeCaret(Range{word.location + start, word.length}, guess);
}

// Smart insert and delete ------------------------------------------------------------------------

QString TextViewBase::smartInsertion(const QString &pasted) const
{
    const TextStorage *storage = textStorage();
    const Range range = selectedRange();
    if (!isTextCheckingOn(TextChecking::SmartInsertDelete) || !storage)
        return pasted;
    // The neighbours are those on either side of the selection, which the pasted text will
    // replace. A null character stands for the start or end of the text.
    const QChar before = range.location > 0 ? storage->characterAt(range.location - 1) : QChar();
    const QChar after =
        range.end() < storage->length() ? storage->characterAt(range.end()) : QChar();
    return substitutions::smartInsertion(before, pasted, after);
}

Range TextViewBase::smartDeletion(Range selected) const
{
    const TextStorage *storage = textStorage();
    if (!isTextCheckingOn(TextChecking::SmartInsertDelete) || !storage || selected.isEmpty())
        return selected;
    auto at = [&](qsizetype index) {
        return index >= 0 && index < storage->length() ? storage->characterAt(index) : QChar();
    };
    // The four are the character before the selection, its first, its last and the one after: for
    // {4, 3} those at 3, 4, 6 and 7. Positions outside the text give a null character.
    return substitutions::smartDeletion(selected, {at(selected.location - 1), at(selected.location),
                                                   at(selected.end() - 1), at(selected.end())});
}

} // namespace platform
