// Files handed over by the command-line opener while the editor asks about another file wait
// for the answer: no opener is refused, no question is hidden, and each file asks in turn.
#include "support/PrivateBus.h"

#include "app/Vx5Application.h"
#include "app/Vx5HandOverQueue.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "platform/ModalDialog.h"
#include "scripting/Vx5ScriptingBus.h"
#include "support/EditorFixture.h"

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Only bounds a failure; the test waits for states.
constexpr int kPatienceMs = 60000;

// What the responder saw of one dialog. The flag starts as false, so a question that is never
// marked counts as hidden.
struct Question
{
    QString file;
    bool visibleWhenAnswered = false;
};
} // namespace

class OpenerHandOver : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_bus.isRunning());
        // The editor's side as the program sets it up.
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus.connect(kConnection));
        // The name has to be owned before any opener starts, since the openers look the editor up
        // by it on the private bus.
        ASSERT_TRUE(m_editor->becomePrimary());
        Vx5Application::answerOtherStarts(m_editor.get());
        Vx5ScriptingBus::install(m_editor.get());
    }

    void TearDown() override
    {
        // The responder captures local variables of the test by reference, and those are gone by
        // now. It is removed first so that a dialog shown during the teardown cannot call it.
        platform::ModalDialog::setResponder(nullptr);
        // After a failed assertion an opener may still be waiting for its answer. kill() only
        // sends the signal, so waitForFinished() follows to see the process end.
        for (QProcess *opener : {&m_first, &m_second}) {
            if (opener->state() != QProcess::NotRunning) {
                opener->kill();
                opener->waitForFinished();
            }
        }
        EditorFixture::TearDown();
        // The editor object was given this connection, so it is destroyed before the connection's
        // name is dropped.
        m_editor.reset();
        QDBusConnection::disconnectFromBus(kConnection);
    }

    // A Japanese file as the user makes one in a terminal.
    QString makeShiftJisFile(const QString &name)
    {
        const QString utf8 = makeFile(name + QStringLiteral(".utf8"),
                                      QStringLiteral("東京の天気は晴れです。\n").toUtf8());
        QProcess iconv;
        // iconv's output goes straight into the file, so the result holds the Shift_JIS bytes
        // untouched by any decoding here. The UTF-8 source stays beside it, for big2.c as
        // big2.c.utf8.
        iconv.setStandardOutputFile(temporaryFolder() + QLatin1Char('/') + name);
        iconv.start(QStringLiteral("iconv"),
                    {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                     QStringLiteral("SHIFT_JIS"), utf8});
        iconv.waitForFinished();
        return temporaryFolder() + QLatin1Char('/') + name;
    }

    void startOpener(QProcess &opener, const QString &file)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child only: the opener takes the private bus for its session bus, while this
        // process keeps its own environment.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        opener.setProcessEnvironment(environment);
        opener.setWorkingDirectory(temporaryFolder());
        // Returns without waiting for the opener to end. Its calls are answered by this process,
        // so the caller has to run the event loop afterwards.
        opener.start(QStringLiteral(VX_OPENER_PATH), {file});
    }

    static constexpr const char *kConnection = "opener-hand-over-editor";
    PrivateBus m_bus;
    std::unique_ptr<Vx5SingleInstance> m_editor;
    QProcess m_first;
    QProcess m_second;
};

TEST_F(OpenerHandOver, TwoAskingFilesHandedOverDuringAQuestionBothOpenEachAskingInTurn)
{
    const QString big2 = makeShiftJisFile(QStringLiteral("big2.c"));
    const QString big3 = makeShiftJisFile(QStringLiteral("big3.c"));
    QList<Question> questions;
    bool secondWaitedBehindTheQuestion = false;
    platform::ModalDialog::setResponder([&](QDialog *dialog) {
        const auto *name = dialog->findChild<QLabel *>(QStringLiteral("docNameField"));
        // Added before the wait below, which runs the event loop inside this responder. If big3.c
        // asked during that wait, the nested call would append a second entry, last() would then
        // mean that one, and the flag of big2.c would stay false and fail the test.
        questions.append({name ? name->text() : QString()});
        if (questions.size() == 1) {
            // While big2.c asks, the user hands big3.c over too.
            startOpener(m_second, big3);
            // Both halves are needed: the count shows that the editor put big3.c in the queue, and
            // the running process shows that its opener is still waiting and was not turned away.
            secondWaitedBehindTheQuestion =
                QTest::qWaitFor([] { return Vx5HandOverQueue::waitingCount() == 1; },
                                kPatienceMs) &&
                m_second.state() != QProcess::NotRunning;
        }
        questions.last().visibleWhenAnswered = dialog->isVisible();
        // Pressed only after the wait, so the first question stays open all the time the second
        // file is being handed over.
        dialog->findChild<QPushButton *>(QStringLiteral("continueButton"))->click();
    });

    startOpener(m_first, big2);
    // m_second also counts as not running before it is started. The check on m_first covers that
    // gap, since the responder starts the second opener while the first still waits for its
    // answer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return m_first.state() == QProcess::NotRunning &&
                   m_second.state() == QProcess::NotRunning;
        },
        kPatienceMs));

    EXPECT_TRUE(secondWaitedBehindTheQuestion);
    EXPECT_EQ(m_first.exitCode(), 0) << m_first.readAllStandardError().constData();
    EXPECT_EQ(m_second.exitCode(), 0) << m_second.readAllStandardError().constData();
    // Must hold before the entries are read by index: exactly one question for each file, so
    // neither was asked twice or skipped.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.at(0).file.contains(QStringLiteral("big2.c")))
        << questions.at(0).file.toStdString();
    EXPECT_TRUE(questions.at(1).file.contains(QStringLiteral("big3.c")))
        << questions.at(1).file.toStdString();
    EXPECT_TRUE(questions.at(0).visibleWhenAnswered) << "big2.c's question was hidden";
    EXPECT_TRUE(questions.at(1).visibleWhenAnswered);
    const QString japanese = QStringLiteral("東京の天気は晴れです。\n");
    for (const QString &path : {big2, big3}) {
        Vx5Document *document = Vx5Document::documentForPath(path);
        ASSERT_TRUE(document) << path.toStdString() << " did not open";
        // Equal text shows that the file was decoded as Shift_JIS after the question, not merely
        // opened.
        EXPECT_EQ(document->string(), japanese);
    }
    EXPECT_EQ(Vx5HandOverQueue::waitingCount(), 0);
}
