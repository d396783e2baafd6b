// Sorting the lines of the selection (or the whole text) by the options of the sort sheet.
#include "document/Vx5Document.h"

#include "document/Vx5SheetController.h"
#include "document/Vx5SortSheet.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextViewBase.h"
#include "tools/Vx5LineSorter.h"

using platform::Range;

namespace {

// Sorts in two separate stages. doSort checks that sorting is possible and opens the sheet;
// sortRange does the work later, with the options read from the user defaults, not from the sheet.
// The sorter returns line ranges in their new order, and the text is rebuilt from them and
// replaced in one change.
sorttools::SortSettings storedSortSettings()
{
    const auto &defaults = platform::UserDefaults::standard();
    return {int(defaults.integerForKey(settingskey::sortOptions)),
            int(defaults.integerForKey(settingskey::sortUnit)),
            int(defaults.integerForKey(settingskey::sortPosition)),
            defaults.stringForKey(settingskey::sortDelimiter)};
}

void showDelimiterError(const QString &message, QWidget *window)
{
    platform::AlertSpec alert;
    alert.title = platform::localized("The sort delimiter is not a valid regular expression.");
    alert.message = message;
    alert.buttons = {platform::localized("OK")};
    alert.window = window;
    platform::Alert::runModal(alert);
}

} // namespace

void Vx5Document::doSort(QAction *)
{
    if (!isEditable()) {
        platform::Sound::beep();
        return;
    }
    // A rectangular selection ends the command before any sheet is opened.
    if (checkRectanglarSelectionWithMessage(true))
        return;
    Vx5SheetController *controller = loadSheetController();
    if (!controller)
        return;
    Vx5SortSheet *sheet = controller->sortSheet();
    sheet->setDocument(this);
    sheet->dispCurrentStates();
    controller->beginSheet(sheet);
}

bool Vx5Document::sortRange(Range range)
{
    // Widened to whole paragraphs, so a selection that starts or ends inside a line never cuts it.
    const Range block = paragraphRangeForRange(range);
    platform::TextViewBase *view = firstTextView();
    // Nothing to sort counts as success; false is kept for a delimiter the sorter rejects.
    if (block.isEmpty() || !view)
        return true;
    const sorttools::SortOutcome outcome = sorttools::sortLines(
        textStorage()->string(), block, storedSortSettings(), sorttools::standardKeyConverters());
    if (!outcome.errorMessage.isEmpty()) {
        showDelimiterError(outcome.errorMessage, windowWidget());
        return false;
    }
    if (outcome.lines.size() < 2)
        return true;
    // Each line moves with its attributes; a last line without a line feed gets one.
    const platform::AttributedString &text = textStorage()->attributedString();
    // Built apart from the storage, because the line ranges refer to the old text and hold only
    // while it is unchanged.
    platform::AttributedString sorted;
    for (const Range line : outcome.lines) {
        sorted.replaceCharacters(Range{sorted.length(), 0}, text.substring(line));
        if (sorted.characterAt(sorted.length() - 1) != u'\n')
            sorted.replaceCharacters(Range{sorted.length(), 0}, QStringLiteral("\n"));
    }
    if (!view->replaceCharacters(block, sorted))
        return true;
    // The new length is used because an added line feed can make the block longer: "b\na" has 3
    // characters, its sorted form "a\nb\n" has 4.
    setSelectedRange(Range{block.location, sorted.length()}, false);
    return true;
}
