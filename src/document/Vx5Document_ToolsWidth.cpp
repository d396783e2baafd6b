// Width conversion as tool commands: the one-step unify under the default flags, and the two
// directions under a flag of the caller's (the conversion sheet's).
#include "document/Vx5Document.h"

#include "document/Vx5HanZenConvSheet.h"
#include "document/Vx5SheetController.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "tools/WidthConversion.h"

using platform::Range;

namespace {
// Direction and flag are copied into the worker, so it can be handed on after this function has
// ended.
Vx5Document::ToolRangeWorker widthWorker(tools::WidthDirection direction, quint64 flag)
{
    return [direction, flag](const platform::AttributedString &text, Range range,
                             tools::ToolEditSink &sink) {
        return tools::convertWidth(text, range, direction, flag, sink);
    };
}

// Read from the user defaults at each call, so changed settings take effect with the next
// conversion.
quint64 storedFlag(const char *key)
{
    return platform::UserDefaults::standard().unsignedIntegerForKey(QString::fromLatin1(key));
}
} // namespace

void Vx5Document::doZenkakuToHankakuForRange(Range range, quint64 conversionFlag)
{
    doToolWorkerForRange(range, widthWorker(tools::WidthDirection::ToHalf, conversionFlag));
}

void Vx5Document::doHankakuToZenkakuForRange(Range range, quint64 conversionFlag)
{
    doToolWorkerForRange(range, widthWorker(tools::WidthDirection::ToFull, conversionFlag));
}

void Vx5Document::doZenkakuToHankakuForRanges(const QVector<Range> &ranges, quint64 conversionFlag)
{
    doToolForRanges(ranges,
                    [&](Range range) { doZenkakuToHankakuForRange(range, conversionFlag); });
}

void Vx5Document::doHankakuToZenkakuForRanges(const QVector<Range> &ranges, quint64 conversionFlag)
{
    doToolForRanges(ranges,
                    [&](Range range) { doHankakuToZenkakuForRange(range, conversionFlag); });
}

// Unifies in two passes: first to half width, then to full width, each under its own stored flag.
// The second works on the outcome of the first, so swapping them could change the result.
void Vx5Document::doUnifyCharWidthForRange(Range range)
{
    platform::TextViewBase *first = firstTextView();
    platform::UndoManager *undo = first && first->allowsUndo() ? first->undoManager() : nullptr;
    // Each pass opens an undo group of its own; this one encloses both, so a single undo restores
    // the text from before the first pass.
    if (undo)
        undo->beginUndoGrouping();
    const qsizetype change = doToolWorkerForRange(
        range, widthWorker(tools::WidthDirection::ToHalf,
                           storedFlag(settingskey::fullToHalfWidthDefaultFlags)));
    // The range follows the first pass: if {5, 10} grew by 2, the second pass covers {5, 12}. With
    // the old length it would miss the last two characters.
    doToolWorkerForRange(Range{range.location, range.length + change},
                         widthWorker(tools::WidthDirection::ToFull,
                                     storedFlag(settingskey::halfToFullWidthDefaultFlags)));
    if (undo)
        undo->endUndoGrouping();
}

// doToolForRanges compares the text length before and after each call, so it sees the two passes
// as one change.
void Vx5Document::doUnifyCharWidthForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [this](Range range) { doUnifyCharWidthForRange(range); });
}

void Vx5Document::unifyCharWidth(QAction *)
{
    runConfirmingToolCommand(
        "'Unify Full/Half-width Characters'", ToolWidening::None,
        [this](Range range) { doUnifyCharWidthForRange(range); },
        [this](const QVector<Range> &ranges) { doUnifyCharWidthForRanges(ranges); });
}

namespace {
// Only opens the sheet; no text is converted here. A read-only document beeps before the sheet
// controller is loaded.
void showWidthConversionSheet(Vx5Document *document, bool hanToZen)
{
    if (!document->isEditable()) {
        platform::Alert::beep();
        return;
    }
    if (Vx5SheetController *controller = document->loadSheetController()) {
        Vx5HanZenConvSheet *sheet = controller->hanZenConvSheet();
        // The sheet is set to the wanted direction before it is shown, since both menu commands
        // use the same one.
        sheet->dispCurrentStates(hanToZen);
        controller->beginSheet(sheet);
    }
}
} // namespace

void Vx5Document::toFullwidth(QAction *)
{
    showWidthConversionSheet(this, true);
}

void Vx5Document::toHalfwidth(QAction *)
{
    showWidthConversionSheet(this, false);
}
