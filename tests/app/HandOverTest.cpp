// A second start of the real editor hands its file to the running one while that one asks the
// user something: the second start ends at once, and the running editor asks once, in its
// only window.
#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5EncodingPreviewDialog.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "fileio/EncodingAdapter.h"
#include "platform/Encodings.h"
#include "platform/ModalDialog.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/PrivateBus.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {
// Far longer than any call timeout a second start ever had; the test waits for states, this
// only bounds a failure.
constexpr int kPatienceMs = 30000;
} // namespace

class HandOver : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus->connect(kConnection));
        ASSERT_TRUE(m_editor->becomePrimary());
        Vx5Application::answerOtherStarts(m_editor.get());
    }
    void TearDown() override
    {
        platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
        if (m_secondStart.state() != QProcess::NotRunning) {
            m_secondStart.kill();
            m_secondStart.waitForFinished();
        }
        m_editor.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        m_bus.reset();
        EditorFixture::TearDown();
    }

    // `VelloxX path…` run from a terminal of the same session.
    void startSecondEditor(const QStringList &paths)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_secondStart.setProcessEnvironment(environment);
        m_secondStart.start(QStringLiteral(VX_EDITOR_PATH), paths);
    }
    bool secondStartHasEnded() const { return m_secondStart.state() == QProcess::NotRunning; }

    static constexpr const char *kConnection = "hand-over-test-editor";
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<Vx5SingleInstance> m_editor;
    QProcess m_secondStart;
};

TEST_F(HandOver, ASecondStartEndsWhileTheRunningEditorAsksAboutItsFile)
{
    // The editor runs with its untitled window of launch, and UTF-8 as the default encoding.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5StartUpMode"), 0);
    controller()->applicationOpenUntitledFile();
    controller()->applicationDidFinishLaunching();
    QPointer<Vx5Document> untitled = controller()->currentDocument();
    ASSERT_TRUE(untitled);
    ASSERT_TRUE(waitUntilOpened({untitled.data()}));
    QPointer<Vx6TabbedWindow> window = untitled->window();

    const QString japanese = QString::fromUtf8("こんにちは、世界。\n");
    const QString path =
        makeFile(QStringLiteral("sjis.txt"),
                 encodings::encode(japanese, platform::StringEncodings::ShiftJIS, false).bytes);

    QStringList questions;
    bool endedWhileAsking = false;
    platform::ModalDialog::setResponder([&](QDialog *dialog) {
        questions.append(dialog->objectName());
        // The user leaves the question up and looks at the terminal first.
        endedWhileAsking = QTest::qWaitFor([&] { return secondStartHasEnded(); }, kPatienceMs);
        dialog->findChild<QPushButton *>(QStringLiteral("continueButton"))->click();
    });
    startSecondEditor({path});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vx5Document::documentForPath(path) != nullptr; },
                                kPatienceMs));

    EXPECT_TRUE(endedWhileAsking) << "the second start waited for the user's answer";
    ASSERT_TRUE(secondStartHasEnded());
    EXPECT_EQ(m_secondStart.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_secondStart.exitCode(), 0) << m_secondStart.readAllStandardError().constData();
    EXPECT_FALSE(m_secondStart.readAllStandardError().contains("starting on our own"));
    EXPECT_EQ(m_bus->ownerProcessId(Vx5SingleInstance::defaultServiceName()), uint(getpid()));

    EXPECT_EQ(questions, QStringList{QStringLiteral("SniffConfirmAlert")});
    ASSERT_EQ(Vx6TabbedWindow::orderedWindows(), QList<Vx6TabbedWindow *>{window.data()});
    ASSERT_EQ(window->tabView()->numberOfTabViewItems(), 1);
    Vx5Document *document = window->windowController()->currentDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), japanese);
    EXPECT_TRUE(untitled.isNull()) << "the file took the untitled document's place";
}

// Another file handed over while the question of the first is up waits for the answer: it is
// not opened inside the question, and both files open once it has been answered.
TEST_F(HandOver, AFileHandedOverWhileAQuestionIsUpOpensAfterTheAnswer)
{
    const QString japanesePath = makeFile(
        QStringLiteral("sjis.txt"),
        encodings::encode(QString::fromUtf8("日本語\n"), platform::StringEncodings::ShiftJIS, false)
            .bytes);
    const QString plainPath = makeFile(QStringLiteral("plain.txt"), "plain\n");
    int questions = 0;
    bool plainWaited = false;
    platform::ModalDialog::setResponder([&](QDialog *dialog) {
        ++questions;
        startSecondEditor({plainPath});
        const bool ended = QTest::qWaitFor([&] { return secondStartHasEnded(); }, kPatienceMs);
        plainWaited = ended && m_secondStart.exitCode() == 0 &&
                      Vx5Document::documentForPath(plainPath) == nullptr;
        dialog->findChild<QPushButton *>(QStringLiteral("continueButton"))->click();
    });
    controller()->applicationOpenFiles({japanesePath});

    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(plainWaited) << "the file handed over was opened inside the question";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Vx5Document::documentForPath(plainPath); }));
    EXPECT_TRUE(Vx5Document::documentForPath(japanesePath));
}

// The name is held by a program that refuses the files: the second start says why and ends,
// rather than running as a second editor beside it.
TEST_F(HandOver, ASecondStartThatIsRefusedSaysWhyAndEnds)
{
    const QString name = Vx5SingleInstance::defaultServiceName();
    m_editor.reset();
    QDBusConnection::disconnectFromBus(kConnection);
    // Owns the name but offers nothing at the editor's object.
    QDBusConnection holder = m_bus->connect(QStringLiteral("hand-over-test-holder"));
    ASSERT_TRUE(holder.registerService(name));

    startSecondEditor({makeFile(QStringLiteral("plain.txt"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondStartHasEnded(); }, kPatienceMs));
    EXPECT_EQ(m_secondStart.exitCode(), 1);
    const QByteArray said = m_secondStart.readAllStandardError();
    EXPECT_TRUE(said.contains("did not take the files")) << said.constData();
    EXPECT_EQ(m_bus->ownerProcessId(name), uint(getpid()));
    holder.unregisterService(name);
    QDBusConnection::disconnectFromBus(QStringLiteral("hand-over-test-holder"));
}
