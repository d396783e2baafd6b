/*
 * Puts the process-wide state (defaults, recent menu, alert responder) into a known condition
 * before each test and removes what the test left behind afterwards. While a test runs, the
 * responder takes its answers from the queue that answerAlerts fills and records what each alert
 * said. The waiting helpers drive the event loop by hand, since no application loop runs around a
 * test.
 */
#include "support/EditorFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

void EditorFixture::SetUp()
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    // The shared controller outlives a single test, so launching is skipped once it lists launch
    // steps.
    if (controller->launchSteps().isEmpty())
        controller->applicationWillFinishLaunching();
    auto &defaults = platform::UserDefaults::standard();
    for (const QString &key : defaults.persistentDomain().keys())
        defaults.removeObject(key);
    controller->initRecentMenu(); // the lists of the cleared defaults: none
    m_folder = new QTemporaryDir;
    platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
        m_alertTitles.append(spec.title);
        m_alertMessages.append(spec.message);
        // With answers 1 and 2 queued, three alerts get 1, 2 and then 0.
        if (m_answers.empty())
            return 0;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

void EditorFixture::TearDown()
{
    // Alerts raised while the windows go are answered with 1 and no longer recorded; queued
    // answers stay unused.
    platform::Alert::setResponder([](const platform::AlertSpec &) { return 1; });
    // Deleting one window may take another with it; its QPointer is then null, and deleting null
    // does nothing.
    QList<QPointer<Vx6TabbedWindow>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Vx6TabbedWindow *>(widget))
            windows.append(window);
    }
    for (const QPointer<Vx6TabbedWindow> &window : windows)
        delete window.data();
    Vx5Document::setTransientDocument(nullptr);
    Vx6WindowController::resetCascadePoint();
    // Pending deletions run while a responder is still set and the temporary folder still exists.
    settle();
    platform::Alert::setResponder(nullptr);
    delete m_folder;
}

void EditorFixture::answerAlerts(std::initializer_list<int> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

QString EditorFixture::temporaryFolder() const
{
    return m_folder->path();
}

QString EditorFixture::makeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

void EditorFixture::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        // processEvents alone can leave deferred deletions waiting, so they are sent explicitly.
        // The loop body runs once even for 0 milliseconds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool EditorFixture::waitUntilOpened(const QList<Vx5Document *> &documents)
{
    // A spy counts only signals emitted after its creation, so a document that opened earlier
    // would use up the 5000 ms and give false. An empty list gives true.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (Vx5Document *document : documents)
        spies.push_back(std::make_unique<QSignalSpy>(document, &Vx5Document::didOpen));
    return QTest::qWaitFor(
        [&] {
            return std::all_of(spies.begin(), spies.end(),
                               [](const auto &spy) { return spy->count() > 0; });
        },
        5000);
}
