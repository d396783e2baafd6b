// Word completion while typing: the text view asks for a pause after a typed letter, the pause
// ends in the completion the text tools install. Without that completion the mode is off, the
// timer never starts and the menu item stays disabled.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentHooks.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QAction>

#include <algorithm>

namespace {
const QString autoCompletionKey = QStringLiteral("Vx6AutoCompletion");

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standard();
}
} // namespace

bool Vx5Document::canCompleteWords() const
{
    return bool(Vx5DocumentHooks::shared().completeWord);
}

bool Vx5Document::isAutoCompletion() const
{
    return canCompleteWords() && defaults().boolForKey(autoCompletionKey);
}

void Vx5Document::startCompletionTimer()
{
    stopCompletionTimer();
    if (!canCompleteWords())
        return;
    m_completionTimer.setSingleShot(true);
    connect(&m_completionTimer, &QTimer::timeout, this, &Vx5Document::runWordCompletion,
            Qt::UniqueConnection);
    const double seconds = defaults().doubleForKey(QStringLiteral("Vx6CompletionDelay"));
    m_completionTimer.start(int(std::max(0.0, seconds) * 1000));
}

void Vx5Document::stopCompletionTimer()
{
    m_completionTimer.stop();
}

void Vx5Document::setCompletionInsertionIndex(qsizetype index)
{
    m_completionInsertionIndex = index;
}

void Vx5Document::runWordCompletion()
{
    if (auto &complete = Vx5DocumentHooks::shared().completeWord)
        complete(this);
}

void Vx5Document::toggleCompletionMode(QAction *)
{
    if (!canCompleteWords())
        return;
    defaults().setBool(autoCompletionKey, !defaults().boolForKey(autoCompletionKey));
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("Vx5NeedsUpdateCompletionPref"));
}
