/*
 * Keeps requests in one queue and runs them in order, retrying by timer while something blocks
 * them.
 */
#include "app/Vx5HandOverQueue.h"

#include "app/Vx5DocumentController.h"

#include <QApplication>
#include <QList>
#include <QTimer>

namespace Vx5HandOverQueue {

namespace {
QList<std::function<void()>> &waitingRequests()
{
    static QList<std::function<void()>> requests;
    return requests;
}

bool gHandOverRunning = false;
bool gRetryPending = false;

bool mustWait()
{
    return gHandOverRunning || QApplication::activeModalWidget() != nullptr ||
           Vx5DocumentController::sharedDocumentController()->isOpenBusy();
}

void runWaitingRequests()
{
    while (!waitingRequests().isEmpty()) {
        if (mustWait()) {
            // One timer at a time is enough, since its run goes through the whole queue.
            if (!gRetryPending) {
                gRetryPending = true;
                QTimer::singleShot(100, qApp, [] {
                    gRetryPending = false;
                    runWaitingRequests();
                });
            }
            return;
        }
        // Taken off before it runs, so a nested call cannot start it again.
        const std::function<void()> request = waitingRequests().takeFirst();
        // A request may run an event loop; with the flag set, requests arriving meanwhile only
        // queue up.
        gHandOverRunning = true;
        request();
        gHandOverRunning = false;
    }
}
} // namespace

void whenNoQuestionIsUp(std::function<void()> request)
{
    waitingRequests().append(std::move(request));
    runWaitingRequests();
}

// The request now running is no longer counted.
int waitingCount()
{
    return int(waitingRequests().size());
}

} // namespace Vx5HandOverQueue
