// The action host: which libraries it loads, where it keeps parameters, its command line, and
// its window as a user drives it (choose an action, drop files, run, read the outcome).
#include "actions/host/ActionCommandLine.h"
#include "actions/host/ActionHostWindow.h"
#include "actions/host/ActionLoader.h"
#include "actions/host/ActionParameterStore.h"
#include "support/FileTestHelpers.h"
#include "support/RowNames.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using filetest::readBytes;
using filetest::writeBytes;

#include <sys/stat.h>

namespace {
// Exercises the action host inside the test process. The loader is pointed at folders of
// libraries, the store at a temporary folder, and the window is built on both plus an editor that
// records method names instead of acting. The window tests change a control and then read the same
// store, or the file under it, to see what a later run would get. The order matters: libraries are
// loaded before the window is made, because the window takes its actions from the loader.
const QString builtActions = QStringLiteral(VX_ACTIONS_DIR);

// Follows the shared library naming of the build: "Zenfold" becomes VX_ACTIONS_DIR +
// "/libZenfold.so". No check is made that the file exists, so callers assert on the copy or link
// they make from it.
QString builtLibrary(const QString &name)
{
    return builtActions + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

} // namespace

// Opens every file as one document, answers every other call as done, and records the methods.
class NullEditor : public actions::IEditor
{
public:
    actions::EditorReply callApplication(const QString &method, const QVariantList &) override
    {
        // Recorded before the answer is chosen, so a test can tell that a call came even when its
        // reply is empty.
        methods.append(method);
        // A run needs a document to work on, so Load has to return one. The path is ignored:
        // whatever file is loaded, the document is "/documents/1".
        if (method == QLatin1String("Load"))
            return {{QStringLiteral("/documents/1")}, {}};
        return {};
    }
    // Neither the document nor the arguments are kept, only the method name, which goes into the
    // same list as the application calls in the order they came.
    actions::EditorReply callDocument(const QString &, const QString &method,
                                      const QVariantList &) override
    {
        methods.append(method);
        return {};
    }
    QStringList methods;
};

TEST(ActionLoading, TheBuiltActionsLoadByIdentifierAndName)
{
    actions::ActionLoader loader;
    loader.loadFrom({builtActions});
    EXPECT_TRUE(loader.problems().isEmpty()) << loader.problems().join('\n').toStdString();
    // An exact count, so a further library in the build folder fails here until the test is
    // extended.
    ASSERT_EQ(loader.actions().size(), 2);
    ASSERT_NE(loader.find("Transcoda"), nullptr);
    // Compares pointers: the identifier and the shown name must lead to one and the same action
    // object, not to two loads of the library.
    EXPECT_EQ(loader.find("Transcoda"), loader.find("Change Encoding"));
    ASSERT_NE(loader.find("Zenfold"), nullptr);
    EXPECT_EQ(loader.find("Zenfold")->name(), QStringLiteral("Convert Width"));
}

TEST(ActionLoading, TheHostRunFromTheBuildFolderLooksInItsActionsFolder)
{
    EXPECT_FALSE(actions::ActionLoader::actionFolders().isEmpty());
    // Only the end of the path is compared, since the part before it depends on where the build
    // folder lies.
    EXPECT_TRUE(actions::ActionLoader::actionFolders().first().endsWith("/lib/vellox-x/actions"));
}

// Each folder carries one reason for refusal: a library its group may write, a library that is a
// link, and a folder anyone may write. The Zenfold library used for the last two is the one that
// loads from the build folder, so the refusal comes from how it is placed.
TEST(ActionLoading, LibrariesOthersCouldHaveWrittenAreRefusedWithWhy)
{
    QTemporaryDir folder;
    const QString writable = folder.filePath("writable");
    const QString linked = folder.filePath("linked");
    const QString foreign = folder.filePath("foreign");
    QDir().mkpath(writable);
    QDir().mkpath(linked);
    QDir().mkpath(foreign);
    ASSERT_TRUE(QFile::copy(builtLibrary("Transcoda"), writable + "/libTranscoda.so"));
    ::chmod(QFile::encodeName(writable + "/libTranscoda.so").constData(), 0664);
    ASSERT_TRUE(QFile::link(builtLibrary("Zenfold"), linked + "/libZenfold.so"));
    ASSERT_TRUE(QFile::copy(builtLibrary("Zenfold"), foreign + "/libZenfold.so"));
    ::chmod(QFile::encodeName(foreign).constData(), 0777);

    actions::ActionLoader loader;
    loader.loadFrom({writable, linked, foreign});
    EXPECT_TRUE(loader.actions().isEmpty());
    const QString problems = loader.problems().join('\n');
    // One problem for each folder. The open folder is reported once, by its own path, and the
    // library inside it adds no second line.
    EXPECT_EQ(loader.problems().size(), 3) << problems.toStdString();
    EXPECT_TRUE(problems.contains("libTranscoda.so is writable by other users"));
    EXPECT_TRUE(problems.contains("libZenfold.so is a symbolic link"));
    // The folder's path is followed directly by the words, so a message about the library inside
    // the folder would not match.
    EXPECT_TRUE(problems.contains(foreign + " is writable by other users"));
}

TEST(ActionParameters, KeptAsJsonPerActionAndABadFileSaysWhy)
{
    QTemporaryDir folder;
    const actions::ActionParameterStore store(folder.filePath("Actions"));
    QString error;
    // Nothing has been saved yet: a parameter file that does not exist gives an empty map and
    // leaves the error empty, so a first start is not a failure.
    EXPECT_TRUE(store.load("Zenfold", &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    // The test never makes the Actions folder; a successful save therefore means the store made
    // it.
    ASSERT_TRUE(store.save("Zenfold", {{"convFlag", "6000000000000000"}}, &error));
    EXPECT_EQ(store.load("Zenfold", &error).value("convFlag").toString(), "6000000000000000");
    EXPECT_TRUE(readBytes(folder.filePath("Actions/Zenfold.json")).contains("\"convFlag\""));
    writeBytes(folder.filePath("Actions/Zenfold.json"), "{ not json");
    // The map is empty just as for a file that does not exist. Only the error text tells the two
    // apart, so callers have to look at it.
    EXPECT_TRUE(store.load("Zenfold", &error).isEmpty());
    EXPECT_TRUE(error.contains("Zenfold.json holds no parameters")) << error.toStdString();
}

TEST(HostWithoutActions, SaysWhereItLookedAndWhatItRefused)
{
    QTemporaryDir folder;
    const QString refused = folder.filePath("refused");
    QDir().mkpath(refused);
    ASSERT_TRUE(QFile::link(builtLibrary("Zenfold"), refused + "/libZenfold.so"));
    actions::ActionLoader loader;
    loader.loadFrom({refused});
    actions::ActionParameterStore store(folder.filePath("Actions"));
    NullEditor editor;
    actions::ActionHostWindow window(loader, store, editor);
    // Read straight after construction, without show() or a run: the window puts the loader's
    // problems into its message while it is being built.
    const QString message = window.findChild<QLabel *>(QStringLiteral("runMessage"))->text();
    EXPECT_TRUE(message.startsWith("No actions were found in ")) << message.toStdString();
    EXPECT_TRUE(message.contains("libZenfold.so is a symbolic link")) << message.toStdString();
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("run"))->isEnabled());
    // Called directly, past the disabled button: run() has to hold back by itself, and the empty
    // method list below shows that it did so before asking the editor anything.
    EXPECT_FALSE(window.run());
    EXPECT_TRUE(editor.methods.isEmpty());
}

namespace {
struct CommandLineRow
{
    const char *name;
    QStringList arguments;
    // Empty when the row expects no action to be run, which includes the rows that fail.
    QString runAction;
    QStringList files;
    // Only whether there is an error is compared, not its wording.
    bool fails;
};

class HostCommandLine : public ::testing::TestWithParam<CommandLineRow>
{
};

TEST_P(HostCommandLine, Parses)
{
    // The program name goes in front because parse() takes the whole argument list. {"vxactions",
    // "--run", "Transcoda", "a.txt"} gives the action Transcoda and the one file a.txt, without
    // the program name among the files.
    const auto line =
        actions::ActionCommandLine::parse(QStringList{"vxactions"} + GetParam().arguments);
    EXPECT_EQ(line.runAction, GetParam().runAction);
    EXPECT_EQ(line.files, GetParam().files);
    EXPECT_EQ(!line.error.isEmpty(), GetParam().fails);
}

// The word after --run is the action and the remaining ones are files. After "--" nothing is read
// as an option, so {"--", "--run"} yields a file called "--run" and no action.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostCommandLine,
    ::testing::Values(
        CommandLineRow{"files open the window", {"a.txt", "b.txt"}, "", {"a.txt", "b.txt"}, false},
        CommandLineRow{
            "run with files", {"--run", "Transcoda", "a.txt"}, "Transcoda", {"a.txt"}, false},
        CommandLineRow{"run without files", {"--run", "Zenfold"}, "Zenfold", {}, false},
        CommandLineRow{"run without a name", {"--run"}, "", {}, true},
        CommandLineRow{"unknown option", {"--frobnicate"}, "", {}, true},
        CommandLineRow{
            "dashes after the separator are files", {"--", "--run"}, "", {"--run"}, false}),
    vxtest::RowNameField());
} // namespace

// The order of the members counts: m_store is initialised from m_folder, so the folder comes
// first, and m_window comes last so that it is destroyed before the loader, store and editor it
// was built on.
class HostWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_loader.loadFrom({builtActions});
        m_window = std::make_unique<actions::ActionHostWindow>(m_loader, m_store, m_editor);
        m_window->show();
        // Mouse clicks and the frame's geometry mean something only once the window is on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Plays both halves of a drag by sending the events to the window directly. Both events point
    // at the same QMimeData, which lives on the stack until the second has been handled.
    void dropFiles(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint where = m_window->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &enter);
        // Qt delivers a drop only where the enter was accepted, so sending the drop after a
        // refused enter would test something a user cannot do.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &drop);
    }

    QString message() const
    {
        return m_window->findChild<QLabel *>(QStringLiteral("runMessage"))->text();
    }

    QTemporaryDir m_folder;
    actions::ActionLoader m_loader;
    actions::ActionParameterStore m_store{m_folder.filePath("Actions")};
    NullEditor m_editor;
    std::unique_ptr<actions::ActionHostWindow> m_window;
};

TEST_F(HostWindow, ChoosingAnActionShowsItsSettings)
{
    auto *popUp = m_window->findChild<QComboBox *>(QStringLiteral("actionPopUp"));
    auto *settings = m_window->findChild<QStackedWidget *>();
    ASSERT_TRUE(popUp && settings);
    // Looked up by the shown text, so the test does not depend on the order in which the actions
    // were loaded.
    popUp->setCurrentIndex(popUp->findText("Convert Width"));
    EXPECT_EQ(settings->currentWidget()->objectName(), QStringLiteral("ZenfoldSettings"));
    popUp->setCurrentIndex(popUp->findText("Change Encoding"));
    EXPECT_EQ(settings->currentWidget()->objectName(), QStringLiteral("TranscodaSettings"));
}

TEST_F(HostWindow, ChoosingAnEncodingKeepsItsNameForTheNextRun)
{
    ASSERT_TRUE(m_window->selectAction("Transcoda"));
    auto *popUp = m_window->findChild<QComboBox *>(QStringLiteral("encodingPopUp"));
    ASSERT_NE(popUp, nullptr);
    // No run and no explicit save follows: the change of the pop-up alone has to reach the store.
    popUp->setCurrentIndex(1);
    const QString chosen = popUp->currentText();
    QString error;
    EXPECT_EQ(m_store.load("Transcoda", &error).value("encoding").toString(), chosen);
    // The file holds the encoding's shown name as text, which is also what a parameter file
    // written by hand would give.
    EXPECT_TRUE(readBytes(m_folder.filePath("Actions/Transcoda.json")).contains(chosen.toUtf8()));
}

TEST_F(HostWindow, DroppedFilesAreListedOnceAndRunWithTheSavedParameters)
{
    const QString a = m_folder.filePath("a.txt");
    writeBytes(a, "text\n");
    // The same path twice in one drop, which must end as a single entry in the list.
    dropFiles({a, a});
    EXPECT_EQ(m_window->files(), QStringList{a});
    ASSERT_TRUE(m_window->selectAction("Zenfold"));
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("paramField"));
    ASSERT_NE(field, nullptr);
    // setText() emits neither textEdited nor editingFinished, so the parameters are stored on a
    // plain change of the text, without Return or a loss of focus.
    field->setText("4000000000000000");
    // Kept at once, where a command-line run reads it.
    QString error;
    EXPECT_EQ(m_store.load("Zenfold", &error).value("convFlag").toString(), "4000000000000000");
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("run")), Qt::LeftButton);
    EXPECT_TRUE(m_editor.methods.contains("ToHalfWidth"));
    // The stand-in never writes the file: the run names it.
    EXPECT_TRUE(message().contains("a.txt: the editor did not write the file"))
        << message().toStdString();
}

TEST_F(HostWindow, OpensWithItsFrameInsideTheScreensAvailableArea)
{
    // The available area leaves out panels and docks, and the frame geometry takes in the title
    // bar and borders, so this is stricter than comparing the window's contents with the whole
    // screen.
    const QRect available = m_window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(m_window->frameGeometry()))
        << m_window->frameGeometry().x() << "," << m_window->frameGeometry().y() << " "
        << m_window->frameGeometry().width() << "x" << m_window->frameGeometry().height();
}
