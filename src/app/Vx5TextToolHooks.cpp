/*
 * Supplies the functions that documents and services call through two shared hook tables: date and
 * time stamps, the encoding compatibility check and three range workers. install() has to run
 * before those entries lead here. Stamp formats and check options are read from the user defaults
 * at each call, so a changed setting applies the next time. The check picks its ranges, has the
 * document examine them within one undo group, then reports the total and may fill the mark list.
 */
#include "app/Vx5TextToolHooks.h"

#include "app/Vx5ServiceTextTools.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "find/Vx5MarkListController.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/ArchivedColor.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "tools/Vx5CalendarDate.h"

#include <QApplication>
#include <QPalette>

using platform::Range;

namespace Vx5TextToolHooks {

namespace {

platform::UserDefaults &toolDefaults()
{
    return platform::UserDefaults::standard();
}

int storedType(const char *key)
{
    return int(toolDefaults().integerForKey(key));
}

// The ranges the check works on: the selected ones, or after asking the whole text.
std::optional<QVector<Range>> rangesToCheck(Vx5Document *document)
{
    QVector<Range> ranges =
        document->selectedRanges().value_or(QVector<Range>{document->selectedRange()});
    // Several ranges are taken as they are, even if empty. A single empty range, a bare cursor,
    // leads to the question, and nullopt means the user declined.
    if (ranges.size() > 1 || !ranges.value(0).isEmpty())
        return ranges;
    if (!document->wholeDocumentConfirmFor(platform::localized("'Check Encoding Compatibility'")))
        return std::nullopt;
    return QVector<Range>{Range{0, document->textStorage()->length()}};
}

void showTotal(Vx5Document *document, qsizetype total)
{
    platform::AlertSpec alert;
    // The number goes in after translation, so a translated text may place %d where its grammar
    // needs it.
    alert.title = platform::localized("Total %d incompatible characters were found.")
                      .replace(QStringLiteral("%d"), QString::number(total));
    alert.buttons = {platform::localized("OK")};
    alert.window = document->windowWidget();
    platform::Alert::runModal(alert);
}

void markFound(Vx5Document *document, const QVector<Range> &found)
{
    Vx5MarkListController *marks = Vx5MarkListController::sharedInstance();
    marks->loadUI();
    for (const Range occurrence : found)
        marks->addMarkWithDocument(document, occurrence, QString(), QString());
    marks->reloadOutLineViewWithDocument(document, QString());
    marks->orderFrontMarkList();
}

// Finds, colours, replaces and lists the characters of the selection the encoding cannot
// hold, as one undo step, and tells the user how many there were.
void checkEncodingCompatibility(Vx5Document *document, platform::StringEncoding encoding)
{
    const std::optional<QVector<Range>> ranges = rangesToCheck(document);
    platform::TextViewBase *view = document->firstTextView();
    if (!ranges || !view)
        return;
    const bool mark = toolDefaults().boolForKey(settingskey::markIncompatibleEncoding);
    const bool replace = toolDefaults().boolForKey(settingskey::replaceIncompatibleEncoding);
    // Stays an invalid colour when colouring is off or the stored data cannot be unarchived.
    QColor color;
    if (toolDefaults().boolForKey(settingskey::colorIncompatibleEncoding))
        color = platform::ArchivedColor::unarchive(
                    toolDefaults().dataForKey(settingskey::incompatibleEncodingColor),
                    QApplication::palette())
                    .value_or(QColor());
    QVector<Range> found;
    // Null when the view does not allow undo; the same pointer guards begin and end, so the
    // grouping stays balanced.
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    // The last range first; the places found before stay where they are meanwhile.
    for (auto it = ranges->crbegin(); it != ranges->crend(); ++it) {
        const qsizetype lengthBefore = document->textStorage()->length();
        QVector<Range> inRange =
            document->doEncodingCompatibilityCheck(encoding, *it, color, replace);
        const qsizetype change = document->textStorage()->length() - lengthBefore;
        // Replacing can change the text's length, which shifts the places already found further
        // on. If one was found at 55 and an earlier range then grows by 3, it moves to 58. Putting
        // the new finds in front keeps the list in text order, given ranges in ascending order.
        for (Range &place : found)
            place.location += change;
        found = inRange + found;
    }
    if (undo)
        undo->endUndoGrouping();
    // With nothing found the user sees no alert and the mark list is left alone.
    if (found.isEmpty())
        return;
    showTotal(document, found.size());
    if (mark)
        markFound(document, found);
}

} // namespace

void install()
{
    auto &hooks = Vx5DocumentHooks::shared();
    hooks.dateStamp = [] {
        // A type that yields no description gives an empty stamp.
        return Vx5CalendarDate::descriptionOfDateType(storedType(settingskey::dateStampType),
                                                      Vx5CalendarDate::now(),
                                                      storedType(settingskey::timeStampType))
            .value_or(QString());
    };
    hooks.timeStamp = [] {
        return Vx5CalendarDate::descriptionOfTimeType(storedType(settingskey::timeStampType),
                                                      Vx5CalendarDate::now());
    };
    hooks.checkEncodingCompatibility = checkEncodingCompatibility;

    // The services run the range workers over their text; join and prefix removal leave no
    // undo step there.
    auto &services = Vx5ServiceTextTools::shared();
    services.doAddPrefixWithWrapping = [](Vx5Document *document, Range range, bool) {
        document->doAddPrefixWithWrappingForRange(range);
    };
    // The flag is inverted on the way: a call from the services passes false, which leaves out the
    // undo step. The other two workers take no such argument and ignore it.
    services.doRemoveLFandTab = [](Vx5Document *document, Range range, bool fromServices) {
        document->doRemveLFandTabForRange(range, !fromServices);
    };
    services.doHardWrapLines = [](Vx5Document *document, Range range, bool) {
        document->doHardWrapLinesForRange(range);
    };
}

} // namespace Vx5TextToolHooks
