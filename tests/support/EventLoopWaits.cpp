#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>

#include <memory>

namespace eventloopwaits {

void queuedEventsHandled()
{
    // Each generation: a marker queued behind everything else comes back.
    constexpr int generations = 4;
    // A loop that never comes back (a modal dialog left open) ends the wait instead of the run.
    const QDeadlineTimer deadline(5000);
    for (int generation = 0; generation < generations && !deadline.hasExpired(); ++generation) {
        const auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        while (!*reached && !deadline.hasExpired()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace eventloopwaits
