/*
 * Holds a document's text and guards the edits made to it. Scripted edits pass through
 * runScriptedEdit, which sets a flag that makes replaceCharacters go by way of the text view;
 * other edits go straight to the platform storage. Line breaking combines character sets read at
 * construction with the current wrapping mode.
 */
#include "document/Vx5TextStorage.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "views/Vx5TextStorageOwner.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using platform::Range;

Vx5TextStorage::Vx5TextStorage(const platform::UserDefaults &defaults, QObject *parent)
    : platform::TextStorage(parent), m_defaults(defaults)
{
    // The sets are copied, but m_defaults stays a reference that convertCRLFInRange reads later,
    // so the defaults object must outlive the storage.
    m_rules.mayNotBeginLine =
        platform::CharacterSet(defaults.stringForKey(settingskey::topKinsokuCharacters));
    m_rules.mayNotEndLine =
        platform::CharacterSet(defaults.stringForKey(settingskey::endKinsokuCharacters));
    m_rules.hanging =
        platform::CharacterSet(defaults.stringForKey(settingskey::burasagariCharacters));
    m_rules.inseparable =
        platform::CharacterSet(defaults.stringForKey(settingskey::bunriKinshiCharacters));
    m_rules.pullNextOntoLine = defaults.boolForKey(settingskey::endKinsokuOption);
}

Vx5TextStorage::Vx5TextStorage(QObject *parent)
    : Vx5TextStorage(platform::UserDefaults::standard(), parent)
{
}

// Clamping ---------------------------------------------------------------------------------------

qsizetype Vx5TextStorage::clampedIndex(qsizetype requested) const
{
    // Index 0 passes even for an empty text. In a text of five, both 5 and -1 become 4.
    if (requested != 0 && (requested >= length() || requested < 0)) {
        qWarning("[Vx5TextStorage attributesAt:effectiveRange:] index exceeeds text length!! "
                 "location %d len = %d",
                 int(requested), int(length()));
        return std::max<qsizetype>(0, length() - 1);
    }
    return requested;
}

Range Vx5TextStorage::clampedRange(Range requested, Operation operation) const
{
    const qsizetype textLength = length();
    if (requested.location >= 0 && requested.length >= 0 && requested.end() <= textLength)
        return requested;
    if (operation == Operation::SetAttributes)
        qWarning("[Vx5TextStorage setAttributes:range:] range exceeeds text length!!");
    else
        qWarning(
            "[Vx5TextStorage replaceCharactersInRange:withString:] range exceeeds text length!!");
    // In a text of ten, {8,5} becomes {8,2} and {12,3} becomes {9,0}. A negative start moves to 0
    // without shortening the length: {-2,5} becomes {0,5}.
    const qsizetype location = std::max<qsizetype>(0, requested.location);
    if (location < textLength)
        return Range{location, std::clamp<qsizetype>(requested.length, 0, textLength - location)};
    // At or past the end: an empty range before the last character (the start of an empty text).
    return Range{std::max<qsizetype>(0, textLength - 1), 0};
}

platform::Attributes Vx5TextStorage::attributesAt(qsizetype index, Range *effectiveRange) const
{
    return platform::TextStorage::attributesAt(index, effectiveRange);
}

// Edits ------------------------------------------------------------------------------------------

void Vx5TextStorage::replaceCharacters(Range range, const QString &string)
{
    // Outside a scripted edit, or without a document or view, this is null and the platform
    // storage is changed directly.
    platform::TextViewBase *textView =
        m_fromAppleScript && m_document ? m_document->firstTextView() : nullptr;
    if (!textView) {
        platform::TextStorage::replaceCharacters(range, string);
        return;
    }
    // A scripted change goes through the text view, so it is recorded for undo and raises the
    // usual change notices exactly like typing.
    const Range clamped = clampedRange(range, Operation::Replace);
    // With the flag down, a call from the view back into this method takes the direct route
    // instead of going round again. It is raised afterwards so that further replacements in the
    // same scripted edit also use the view.
    m_fromAppleScript = false;
    textView->replaceCharacters(clamped, string);
    m_fromAppleScript = true;
}

void Vx5TextStorage::setAttributes(Range range, const platform::Attributes &attributes)
{
    platform::TextStorage::setAttributes(range, attributes);
}

void Vx5TextStorage::endEditing()
{
    // An end without a matching begin is logged and dropped, so the base class never sees the
    // unbalanced call.
    if (editingDepth() == 0) {
        qWarning("too many endEditing");
        return;
    }
    platform::TextStorage::endEditing();
}

void Vx5TextStorage::convertCRLFInRange(Range range)
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length());
    const qsizetype rangeLength = std::clamp<qsizetype>(range.length, 0, length() - location);
    QString text = string().mid(location, rangeLength);
    QString converted = text;
    // The pairs must go first; replacing lone CRs first would turn each CR LF into two LFs.
    // "a\r\nb\rc" becomes "a\nb\nc".
    converted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    converted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_defaults.boolForKey(settingskey::convertFullWidthTilde))
        converted.replace(QChar(0xFF5E), QChar(0x301C));
    // Text that is already normal causes no edit at all.
    if (converted == text)
        return;
    beginEditing();
    replaceCharacters(Range{location, rangeLength}, converted);
    endEditing();
}

void Vx5TextStorage::replaceCharactersNormalizingLineEndings(Range range, const QString &string)
{
    beginEditing();
    // Clamped before use because the range to normalise is worked out from the place where the
    // text really lands.
    const Range target = clampedRange(range, Operation::Replace);
    replaceCharacters(target, string);
    // A CR just before the insertion may now pair with an inserted LF: include it.
    const qsizetype from = target.location > 0 ? target.location - 1 : 0;
    // For four characters put in at 5, from is 4 and the range is {4,5}, the character before plus
    // the four new ones. The inner edit batch nests in the one opened above.
    convertCRLFInRange(Range{from, target.location + string.size() - from});
    endEditing();
}

void Vx5TextStorage::setWrappingMode(int mode)
{
    if (mode == m_wrappingMode)
        return;
    // The mode is stored before the invalidation, so lines broken anew already see it through
    // lineBreakRules.
    m_wrappingMode = mode;
    invalidateLineBreaking();
}

platform::LineBreakRules Vx5TextStorage::lineBreakRules() const
{
    // A copy, so m_rules keeps only the sets and the option. A mode other than 1 or 2 falls back
    // to word wrap.
    platform::LineBreakRules rules = m_rules;
    switch (m_wrappingMode) {
    case 1:
        rules.mode = platform::LineBreakMode::JapaneseRules;
        break;
    case 2:
        rules.mode = platform::LineBreakMode::AnyCharacter;
        break;
    default:
        rules.mode = platform::LineBreakMode::WordWrap;
        break;
    }
    return rules;
}

qsizetype Vx5TextStorage::lineBreakBeforeIndex(qsizetype index, Range range) const
{
    range = range.intersection(Range{0, length()});
    if (range.isEmpty())
        return range.location;
    // The range ends just after the first character that does not fit; the rules read nothing
    // outside it.
    const QString line = string().mid(range.location, range.length);
    // Offset in the line of the character that does not fit, the latest place to break.
    const qsizetype natural = line.size() - 1;
    qsizetype opportunity = -1;
    // Any-character mode needs no word boundary, and a single character leaves no room to look for
    // one; -1 then stands for no opportunity.
    if (m_wrappingMode != 2 && natural > 0) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
        // Takes the boundary at the bounded index or the nearest one before it. For "hello world!"
        // over {100,12} with index 111, offset 11 is no boundary, so the search goes back to 6,
        // the start of "world!".
        finder.setPosition(std::clamp<qsizetype>(index - range.location, 0, natural));
        opportunity = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    }
    // The break is chosen within the copied line, so the range's start is added back: offset 6
    // becomes 106.
    return range.location +
           platform::chooseLineBreak(line, 0, natural, opportunity, lineBreakRules());
}

// Scripted edits ---------------------------------------------------------------------------------

Range Vx5TextStorage::elementRange(qsizetype index, const QString &key) const
{
    // Any other key addresses single characters, and the index is not checked against the length
    // here.
    if (key != QLatin1String("paragraphs"))
        return Range{index, 1};
    qsizetype start = 0;
    // Paragraphs count from 0 and include their LF: in "ab\ncd\n", index 1 gives {3,3}. An index
    // past the last paragraph ends at the text's end with an empty range.
    for (qsizetype paragraph = 0; paragraph < index && start < length(); ++paragraph) {
        const qsizetype end = string().indexOf(QLatin1Char('\n'), start);
        start = end < 0 ? length() : end + 1;
    }
    const qsizetype end = string().indexOf(QLatin1Char('\n'), start);
    return Range{start, (end < 0 ? length() : end + 1) - start};
}

void Vx5TextStorage::runScriptedEdit(const std::function<void()> &edit)
{
    // Without a document or view the edit still runs, but directly on the storage and without an
    // undo group.
    platform::TextViewBase *textView = m_document ? m_document->firstTextView() : nullptr;
    platform::UndoManager *undo =
        textView && textView->allowsUndo() ? textView->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    // The flag is up only while edit runs, so the edit has to do its work before it returns.
    m_fromAppleScript = true;
    edit();
    m_fromAppleScript = false;
    if (undo)
        undo->endUndoGrouping();
}

void Vx5TextStorage::insertValue(const QString &value, qsizetype index, const QString &key)
{
    runScriptedEdit([&] {
        const Range at = elementRange(index, key);
        // Only the element's start matters: the value goes in before it. An index past the end
        // appends, so 20 in a text of six becomes 6.
        replaceCharacters(Range{std::min(at.location, length()), 0}, value);
    });
}

void Vx5TextStorage::replaceValueAtIndex(qsizetype index, const QString &key, const QString &value)
{
    // A paragraph's range covers its LF, so the value has to bring its own to stay a separate
    // paragraph.
    runScriptedEdit([&] { replaceCharacters(elementRange(index, key), value); });
}

void Vx5TextStorage::removeValueAtIndex(qsizetype index, const QString &key)
{
    // Removing a paragraph takes its LF along, leaving no empty line behind.
    runScriptedEdit([&] { replaceCharacters(elementRange(index, key), QString()); });
}
