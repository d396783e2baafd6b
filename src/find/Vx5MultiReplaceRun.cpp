/*
 * Runs the pairs one after another over a copy of the view's text, then puts the copy into the
 * view as a single undoable change. start readies the applier, the progress sheet and the copy and
 * runs the first step itself; each step applies one pair and queues the next through the event
 * loop. Running out of pairs, Cancel and the loss of the view all lead to finish, which commits,
 * reports the outcome and schedules the run's deletion.
 */
#include "find/Vx5MultiReplaceRun.h"

#include "document/Vx5Document.h"
#include "find/FindPanelText.h"
#include "find/StopKeyPoll.h"
#include "find/UndoableReplacement.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinder.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5TextView.h"

#include <QTimer>

using platform::Range;

Vx5MultiReplaceRun::Vx5MultiReplaceRun(Vx5TextFinder &finder, Vx5Document *document,
                                       Vx5TextView *view, MultiReplaceApplier applier, Range range)
    : QObject(&finder), m_finder(finder), m_document(document), m_view(view),
      m_applier(std::move(applier)), m_range(range)
{
}

Vx5MultiReplaceRun::~Vx5MultiReplaceRun()
{
    // A run destroyed before finish, for example together with its parent finder, would otherwise
    // leave the modal sheet up. After finish the pointer is null or done returns at once.
    if (m_sheet)
        m_sheet->done();
}

Vx5ProgressSheet *Vx5MultiReplaceRun::progressSheet() const
{
    return m_sheet;
}

void Vx5MultiReplaceRun::start()
{
    const qsizetype length = m_view->textStorage()->length();
    m_applier.startInRange(m_range, length);
    m_sheet = new Vx5ProgressSheet(m_view->window(), findPanelText("Multi-Replace"), m_view);
    m_sheet->setMultiReplaceTotal(int(m_applier.pairCount()));
    m_sheet->setMultiReplaceIndex(0);
    m_copy = m_view->textStorage()->attributedString();
    step();
}

void Vx5MultiReplaceRun::step()
{
    if (m_ended)
        return;
    if (!m_view || !m_view->textStorage()) { // the document went while the pairs ran
        finish(true);
        return;
    }
    if (m_sheet && m_sheet->isCanceled()) {
        finish(true);
        return;
    }
    // This poll never asks to stop, so it cannot interrupt a pair; Cancel is looked at only at the
    // top of step.
    StopKeyPoll noStop([] { return false; });
    m_replaced += m_applier.applyPair(m_index, m_copy, noStop);
    ++m_index;
    if (m_sheet) {
        m_sheet->setMultiReplaceIndex(m_index);
        m_sheet->setProgress(0.0, countMessage("%d Replaced."));
    }
    emit stepped(m_index);
    if (m_index < m_applier.pairCount()) {
        // With three pairs, indexes 1 and 2 queue another step and 3 goes on to finish. The timer
        // is tied to this object, so a destroyed run is not stepped.
        QTimer::singleShot(0, this, &Vx5MultiReplaceRun::step);
        return;
    }
    finish(false);
}

void Vx5MultiReplaceRun::finish(bool canceled)
{
    m_ended = true;
    if (m_sheet)
        m_sheet->done();
    // A cancelled run commits too, which keeps the pairs already applied. With nothing replaced
    // the view is not touched.
    const bool committed = m_replaced > 0 && commit();
    Vx5Document *document = m_document;
    if (!m_view) {
        m_replaced = 0;
    } else if (m_applier.engineFailed()) {
        // A pair the engine gave up on was left as it was: the count would look complete.
        platform::Alert::beep();
        m_finder.showStatusMessage(regExpTooComplexMessage(), document);
    } else if (canceled) {
        m_finder.showStatusMessage(countMessage("%d Replaced and Canceled."), document);
    } else if (committed) {
        m_finder.showStatusMessage(countMessage("%d Replaced."), document);
    } else {
        m_finder.showStatusMessage(findPanelText("Not found."), document);
    }
    emit finished(committed ? m_replaced : 0);
    // finish is called from step, which is still on the stack, so the deletion has to wait for the
    // event loop.
    deleteLater();
}

// The whole text is handed over, so the view sees one change whatever the pairs did.
bool Vx5MultiReplaceRun::commit()
{
    if (!m_view || !m_view->textStorage())
        return false;
    return replaceCharactersUndoably(*m_view, Range{0, m_view->textStorage()->length()}, m_copy);
}

QString Vx5MultiReplaceRun::countMessage(const char *key) const
{
    return findPanelText(key).replace(QStringLiteral("%d"), QString::number(m_replaced));
}
