// The pairs of a multi-replace run applied to one open document, one pair per turn of the event
// loop, on a copy of its text that goes in as one undoable change when the pairs are done.
#include "find/multifile/Vx5MultiFileRun.h"

#include "document/Vx5Document.h"
#include "find/FindPanelText.h"
#include "find/StopKeyPoll.h"
#include "find/UndoableReplacement.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinder.h"
#include "find/multifile/Vx5MultiFileRunEngine.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "platform/Localization.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5TextView.h"

#include <QTimer>

using platform::Range;

// Sets up the pair state in the engine and works the first pair before returning. With one pair,
// or none, the document is finished and the next step chosen inside this call, so a caller must
// not touch the run's state afterwards; multiReplaceInFile just returns false.
void Vx5MultiFileRun::startPairSteps(Vx5Document *document, bool openedByRun)
{
    Engine &run = *m_engine;
    Vx5TextView *view = document->focusTextView();
    // Without a view or its text there is nothing to work. The caller still reports the file as
    // continuing by itself, so nextFile has to be called here or the run would stand still.
    if (!view || !view->textStorage()) {
        log(-1, findPanelText("Failed to open "), document->displayName(),
            document->documentName());
        nextFile();
        return;
    }
    run.pairDocument = document;
    run.pairView = view;
    run.pairPath = document->documentName();
    run.pairDisplayName = document->displayName();
    run.pairOpenedByRun = openedByRun;
    run.pairSheet =
        new Vx5ProgressSheet(view->window(), findPanelText("Multi-File Multi-Replace"), view);
    run.pairSheet->setMultiReplaceTotal(int(run.applier->pairCount()));
    run.pairSheet->setMultiReplaceIndex(0);
    // Stop is taken from the multi-file panel alone: pairStep asks run.panel, not this sheet.
    run.pairSheet->hideCancelButton();
    run.pairIndex = 0;
    run.pairReplacedCount = 0;
    run.pairCopy = view->textStorage()->attributedString();
    // The range is the whole copy, so each pair works on the text the pairs before it left behind.
    run.applier->startInRange(Range{0, run.pairCopy.length()}, run.pairCopy.length());
    pairStep();
}

// Works one pair, then queues itself through a zero timer, so clicks and repaints get their turn
// between pairs. The last pair goes on to finishPairSteps without another turn.
void Vx5MultiFileRun::pairStep()
{
    Engine &run = *m_engine;
    // A queued turn can arrive after the run has ended; it must then leave the engine alone.
    if (!run.running)
        return;
    const bool stopped = run.panel && run.panel->isCanceled();
    const bool gone = !run.pairDocument || run.pairDocument->isClosing();
    if (run.pairView && !gone && !stopped && run.pairIndex < run.applier->pairCount()) {
        // A pair is not broken off halfway: a Stop counts only between pairs. The pairs done by
        // then are still put into the document by finishPairSteps.
        StopKeyPoll never([] { return false; });
        const int count = run.applier->applyPair(run.pairIndex, run.pairCopy, never);
        run.pairReplacedCount += count;
        // The running total grows with each pair and is taken back if the document is lost. From
        // 12, pairs replacing 3 and 2 give 17; a document closed then brings it back to 12 by
        // subtracting pairReplacedCount.
        run.finder.setMultiFileFoundCount(run.finder.multiFileFoundCount() + count);
        ++run.pairIndex;
        if (run.pairSheet) {
            run.pairSheet->setMultiReplaceIndex(int(run.pairIndex));
            run.pairSheet->setProgress(
                0, findPanelText("%d Replaced.")
                       .replace(QStringLiteral("%d"), QString::number(run.pairReplacedCount)));
        }
        if (run.pairIndex < run.applier->pairCount()) {
            QTimer::singleShot(0, this, [this] { pairStep(); });
            return;
        }
    }
    finishPairSteps();
}

void Vx5MultiFileRun::finishPairSteps()
{
    Engine &run = *m_engine;
    Vx5Document *document = run.pairDocument;
    if (!run.pairView || !document || document->isClosing()) {
        // The document went while its pairs were worked: nothing of it is kept.
        run.finder.setMultiFileFoundCount(run.finder.multiFileFoundCount() - run.pairReplacedCount);
        log(-1, findPanelText("Failed to open "), run.pairDisplayName, run.pairPath);
    } else {
        int count = run.pairReplacedCount;
        if (count > 0 && !replaceCharactersUndoably(*run.pairView,
                                                    Range{0, run.pairView->textStorage()->length()},
                                                    run.pairCopy)) {
            run.finder.setMultiFileFoundCount(run.finder.multiFileFoundCount() - count);
            count = 0;
        }
        if (count > 0) {
            if (run.pairOpenedByRun)
                document->setInitialDocumentEditedState(true);
            log(1,
                findPanelText("%d Replaced in ")
                    .replace(QStringLiteral("%d"), QString::number(count)),
                document->displayName(), run.pairPath);
        } else {
            log(0, findPanelText("Not found in "), document->displayName(), run.pairPath);
        }
    }
    // The copy can be as large as the document, so it is let go here and not held until the next
    // one.
    run.pairCopy = platform::AttributedString();
    if (run.pairSheet)
        run.pairSheet->done();
    run.pairSheet = nullptr;
    run.pairView = nullptr;
    run.pairDocument = nullptr;
    // The index moves before the test, so the queued fileStep finds the next entry. After the last
    // entry, or a Stop, the run ends here.
    ++run.index;
    multiProgressSheet()->raise();
    const bool stopped = run.panel && run.panel->isCanceled();
    if (run.index < run.items.size() && !stopped)
        QTimer::singleShot(0, this, [this] { fileStep(); });
    else
        endRun(Ending::PairStepsEnded, document);
}
