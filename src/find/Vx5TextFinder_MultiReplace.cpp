// Multi-replace on the find model: the rows of the table, the conditions every pair takes, the
// pairs applied to a text at once (for multi-file runs), and the entry scripts use.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "fileio/TextSearch.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinder_UnrecordedStrings.h"
#include "find/multifile/Vx5MultiReplaceDataSource.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

using platform::Range;
using platform::Regex;

// Applies a list of find and replace pairs in two ways. multiReplaceAllinRange gives the stored
// pairs and a snapshot of the conditions to an applier that works on a text handed in, while
// multiReplace runs one replace-all pass per pair on a document's view. In the second way the
// pairs take effect in order, so a later pair also sees what earlier ones put in. Both leave their
// total in m_replacedCount. The data source is created on first use and then kept.
Vx5MultiReplaceDataSource *Vx5TextFinder::multiReplaceDataSource()
{
    if (!m_multiReplaceDataSource)
        m_multiReplaceDataSource = new Vx5MultiReplaceDataSource(m_defaults, this);
    return m_multiReplaceDataSource;
}

// Copies the current option members into one value, so they must be set before the call. WordStart
// wins over WholeWord when both bits are on.
MultiReplaceConditions Vx5TextFinder::multiReplaceConditions() const
{
    MultiReplaceConditions conditions;
    conditions.regularExpression = m_findOptions & FindOption::RegularExpression;
    conditions.compareOptions =
        m_findOptions & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch) : 0u;
    conditions.wordMode = m_findOptions & FindOption::WordStart   ? WordModeStart
                          : m_findOptions & FindOption::WholeWord ? WordModeWhole
                                                                  : WordModeNone;
    conditions.regexOptions = m_regExpOptions;
    conditions.syntax = Regex::Syntax(m_syntax);
    // Only the first character counts, and an empty setting falls back to the backslash.
    conditions.escapeCharacter =
        m_escapeCharacter.isEmpty() ? QChar(u'\\') : m_escapeCharacter.at(0);
    return conditions;
}

int Vx5TextFinder::multiReplaceAllinRange(Range range, platform::AttributedString &text)
{
    MultiReplaceApplier applier(m_multiReplacePairs, multiReplaceConditions());
    m_replacedCount = applier.multiReplaceAllinRange(range, text);
    return m_replacedCount;
}

int Vx5TextFinder::multiReplace(const QStringList &findStrings, const QStringList &replaceStrings,
                                unsigned option, Vx5Document *document)
{
    Vx5TextView *view =
        document && document->splitView() ? document->splitView()->focusTextView() : nullptr;
    // Nothing has been changed up to here, so a missing view or rejected lists simply give 0.
    if (!view || !view->textStorage() ||
        !multiReplaceDataSource()->loadArrays(findStrings, replaceStrings))
        return 0;
    Range range;
    qsizetype lengthBefore = 0;
    {
        // The entry records nothing, so the user's strings and fields come back too.
        const UnrecordedStrings strings(*this, false);
        const ScriptScope scope(*this, document, option, std::nullopt);
        const qsizetype length = view->textStorage()->length();
        range = option & FindOption::WholeText ? Range{0, length} : view->selectedRange();
        lengthBefore = length;
        endProgressSheet();
        m_replaceProgressSheet = new Vx5ProgressSheet(
            document->windowWidget(),
            platform::localizedString(QStringLiteral("FindPanel"), QStringLiteral("Multi-Replace")),
            document->firstTextView());
        m_replacedCount = 0;
        // The replace loop compares index and total: with 3 pairs the layout notice comes at index
        // 2, and "Not found." is kept for a total of 1.
        m_replaceProgressSheet->setMultiReplaceTotal(int(findStrings.size()));
        // The passes are one change to undo, as a multi-replace from the panel is.
        platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
        if (undo)
            undo->beginUndoGrouping();
        // Each find string needs a replace string at the same index. With a to b and then b to c,
        // an "a" ends up as "c".
        for (qsizetype i = 0; i < findStrings.size(); ++i) {
            setFindString(findStrings.at(i), false);
            setReplaceString(replaceStrings.at(i));
            if (m_replaceProgressSheet)
                m_replaceProgressSheet->setMultiReplaceIndex(int(i));
            // Growth is measured from the length before the first pass, not the previous one. A
            // range of 20 at location 10 becomes 25 long once the passes so far have added 5
            // characters; the start stays put because changes fall inside the range.
            const qsizetype grown = view->textStorage()->length() - lengthBefore;
            const Range current{range.location, std::max<qsizetype>(0, range.length + grown)};
            if (option & FindOption::RegularExpression)
                regExpReplaceAllinRange(current, document, true);
            else
                simpleReplaceAllinRange(current, document, true);
        }
        if (undo)
            undo->endUndoGrouping();
        endProgressSheet();
    }
    // Measured again after the last pass, so the selection covers the replaced stretch at its
    // final length.
    const qsizetype grown = view->textStorage()->length() - lengthBefore;
    view->setSelectedRangeClamped(
        Range{range.location, std::max<qsizetype>(0, range.length + grown)});
    view->scrollRangeToVisible(view->selectedRange());
    return m_replacedCount;
}
