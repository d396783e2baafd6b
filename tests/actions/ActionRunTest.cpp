// What the actions ask the editor, recorded by a stand-in editor on a private bus: the calls in
// file order, files skipped or not written named, the front document without files, and the
// message when no editor answers.
#include "RecordingEditor.h"

#include "actions/host/BusEditor.h"
#include "actions/transcoda/TranscodaAction.h"
#include "actions/zenfold/ZenfoldAction.h"
#include "support/FileTestHelpers.h"
#include "support/PrivateBus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using filetest::readBytes;
using filetest::writeBytes;

#include <memory>

namespace {
// Runs the two actions directly, without the host's window or store, against an editor that
// records the calls reaching it over a private bus. Two connections share that bus: the recording
// editor answers on one, and the BusEditor handed to the action calls on the other. A test first
// prepares documents or failures in the recording editor, then runs the action, then compares the
// result message with the call summary. Summary entries name the method and its target, so "Load
// app" went to the application and "Save 1" to the first document.
const QVariantMap noArguments;
} // namespace

class ActionRun : public ::testing::Test
{
protected:
    // Also called a second time from within a test, so it has to work with the bus already up and
    // the files already there.
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isRunning());
        ASSERT_TRUE(m_folder.isValid());
        // Named connections outlive a test's bus: each test names its own.
        static int run = 0;
        // Counts across all tests of the process and never goes back, which keeps both connection
        // names below unique for each call of SetUp.
        ++run;
        m_editor = std::make_unique<RecordingEditor>(
            m_bus.connect(QStringLiteral("recording-editor-%1").arg(run)));
        // The editor must own its name on the bus before the action makes its first call, or that
        // call would find nobody.
        ASSERT_TRUE(m_editor->isRegistered());
        m_busEditor = std::make_unique<actions::BusEditor>(
            m_bus.connect(QStringLiteral("action-host-%1").arg(run)));
        m_a = makeFile("a.txt");
        m_b = makeFile("b.txt");
    }

    QString makeFile(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        writeBytes(path, "text\n");
        return path;
    }

    // A fresh action for each run, so no parameters are carried from one run to the next.
    actions::ActionResult runTranscoda(const QStringList &files)
    {
        transcoda::TranscodaAction action;
        action.setParameters({{"encoding", "UTF-8"}});
        return action.run(files, *m_busEditor);
    }

    // Declared first and so destroyed last: both editors, which hold connections to this bus, are
    // gone before it ends.
    PrivateBus m_bus;
    QTemporaryDir m_folder;
    std::unique_ptr<RecordingEditor> m_editor;
    std::unique_ptr<actions::BusEditor> m_busEditor;
    QString m_a;
    QString m_b;
};

TEST_F(ActionRun, TranscodaLoadsSetsSavesAndClosesEachFileOnceTheNextIsOpen)
{
    const actions::ActionResult result = runTranscoda({m_a, m_b});
    EXPECT_TRUE(result.done) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Converted 2 of 2 files."));
    // Each file is looked for among the open documents before it is loaded. For the second file
    // document 1 is still open, so it is asked once (the "Get 1" before the second Load). The last
    // "Documents app" finds document 2 alone, so no "Close 2" follows.
    EXPECT_EQ(m_editor->callSummary(),
              (QStringList{"Documents app", "Load app", "Get 1", "Set 1", "Get 1", "Save 1",
                           "Documents app", "Get 1", "Load app", "Close 1", "Get 2", "Set 2",
                           "Get 2", "Save 2", "Documents app"}));
    // The indexes below are positions in the summary above: 1 is the first Load, 2 the question
    // about unsaved edits, 3 and 4 the encoding set and read back, 5 the Save, 8 the second Load.
    const QList<RecordedCall> &calls = m_editor->calls();
    EXPECT_EQ(calls.at(1).arguments.value(0).toMap(),
              (QVariantMap{{"path", m_a}, {"usetab", true}}));
    EXPECT_EQ(calls.at(2).arguments, (QVariantList{"modified"}));
    EXPECT_EQ(calls.at(3).arguments, (QVariantList{"encoding", "UTF-8"}));
    EXPECT_EQ(calls.at(4).arguments, (QVariantList{"encoding"}));
    // Save is given one argument, an empty map, rather than an empty argument list.
    EXPECT_EQ(calls.at(5).arguments, (QVariantList{noArguments}));
    EXPECT_EQ(calls.at(8).arguments.value(0).toMap().value("path").toString(), m_b);
    // The first document closes once the second is open: the editor keeps a window.
}

TEST_F(ActionRun, AFileOpenWithUnsavedEditsIsSkippedAndNamed)
{
    // The second argument marks the document as edited. The returned name is the one the call
    // summary uses for it.
    const QString open = m_editor->openDocument(m_a, true);
    const actions::ActionResult result = runTranscoda({m_a, m_b});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.contains(m_a + ": open in the editor with unsaved changes"))
        << result.message.toStdString();
    // The skipped file still counts in the total, and a single skipped file is enough to make the
    // whole run not done.
    EXPECT_TRUE(result.message.startsWith("Converted 1 of 2 files."));
    EXPECT_FALSE(m_editor->callSummary().contains("Set " + open));
    EXPECT_FALSE(m_editor->callSummary().contains("Save " + open));
}

TEST_F(ActionRun, TheLastDocumentStaysWhenItIsTheEditorsOnlyOne)
{
    const actions::ActionResult result = runTranscoda({m_a});
    EXPECT_TRUE(result.done) << result.message.toStdString();
    // After the save the run lists the documents, finds only its own and leaves it open, so the
    // summary ends without a Close.
    EXPECT_EQ(m_editor->callSummary(), (QStringList{"Documents app", "Load app", "Get 1", "Set 1",
                                                    "Get 1", "Save 1", "Documents app"}));
}

// The editor lists only front tabs in its order: the run's document in front of the user's
// window is not the editor's only one while the user's document waits in a tab behind.
TEST_F(ActionRun, TheRunsDocumentClosesWhileTheUserHasADocumentInATabBehind)
{
    // Unedited, and in a tab behind. Opened first, it becomes document 1 and the file the run
    // loads becomes document 2.
    m_editor->openDocument(m_b, false, true);
    const actions::ActionResult result = runTranscoda({m_a});
    EXPECT_TRUE(result.done) << result.message.toStdString();
    EXPECT_TRUE(m_editor->callSummary().contains("Close 2"));
    EXPECT_FALSE(m_editor->callSummary().contains("Close 1"));
}

TEST_F(ActionRun, AFileWithUnsavedEditsInATabBehindIsSkippedToo)
{
    const QString open = m_editor->openDocument(m_a, true, true);
    const actions::ActionResult result = runTranscoda({m_a});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.contains(m_a + ": open in the editor with unsaved changes"))
        << result.message.toStdString();
    // Two reads settle it: the run ends without a Load, which would open the file again, and
    // without a Set or a Save.
    EXPECT_EQ(m_editor->callSummary(),
              (QStringList{"Documents app", "Get " + open, "Get " + open}));
}

TEST_F(ActionRun, AFileOpenWithoutEditsIsConvertedAndStaysOpenInFrontOrBehind)
{
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "behind" : "in front");
        m_busEditor.reset();
        m_editor.reset(); // gives up the editor's name for the next one
        // The bus and the folder stay. SetUp puts a new recording editor on the same bus, with an
        // empty call list, so the second pass does not see the calls of the first.
        SetUp();
        const QString open = m_editor->openDocument(m_a, false, behind);
        const actions::ActionResult result = runTranscoda({m_a});
        EXPECT_TRUE(result.done) << result.message.toStdString();
        EXPECT_TRUE(m_editor->callSummary().contains("Save " + open));
        EXPECT_FALSE(m_editor->callSummary().contains("Close " + open));
        // The document already open is used as it is. Since the run did not open it, the run does
        // not close it either.
        EXPECT_FALSE(m_editor->callSummary().contains("Load app"));
    }
}

TEST_F(ActionRun, AFileTheEditorCouldNotSaveIsNamedNotCountedAndLeftOpen)
{
    m_editor->failSavesOf(m_a);
    const actions::ActionResult result = runTranscoda({m_a, m_b});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.startsWith("Converted 1 of 2 files."))
        << result.message.toStdString();
    // The editor's own error text is passed on whole behind the file's path, so the user reads the
    // reason and not just that it failed.
    EXPECT_TRUE(
        result.message.contains(m_a + ": VelloxX:AppleScript Error: a.txt could not be saved."));
    EXPECT_FALSE(m_editor->callSummary().contains("Close 1"));
    // Document 1 stays open because its save failed, so document 2 is not the editor's only one
    // and can be closed.
    EXPECT_TRUE(m_editor->callSummary().contains("Close 2"));
}

TEST_F(ActionRun, AnEncodingTheDocumentDidNotTakeIsNamedAndNothingSaved)
{
    m_editor->ignoreEncoding("UTF-8");
    const actions::ActionResult result = runTranscoda({m_a});
    EXPECT_FALSE(result.done);
    // Found by the Get that follows the Set: the encoding read back is compared with the one asked
    // for, and a difference ends the work on this file before the Save.
    EXPECT_TRUE(result.message.contains(m_a + ": the document did not take the encoding UTF-8"))
        << result.message.toStdString();
    EXPECT_FALSE(m_editor->callSummary().contains("Save 1"));
}

TEST_F(ActionRun, AMissingFileIsNamedAndTheEditorNotAsked)
{
    const actions::ActionResult result = runTranscoda({m_folder.filePath("gone.txt")});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.contains("gone.txt: no such file"));
    // The file's existence is checked on disk before the first call, so not even the list of
    // documents is asked for.
    EXPECT_TRUE(m_editor->calls().isEmpty());
}

TEST_F(ActionRun, WithoutFilesTheFrontDocumentTakesTheEncodingUnsaved)
{
    const QString front = m_editor->openDocument(m_a, false);
    const actions::ActionResult result = runTranscoda({});
    EXPECT_TRUE(result.done) << result.message.toStdString();
    // OrderedDocuments gives the front document, where a run with files uses Documents. The
    // encoding is still read back, but there is no Save: the user keeps that decision.
    EXPECT_EQ(m_editor->callSummary(),
              (QStringList{"OrderedDocuments app", "Set " + front, "Get " + front}));
}

TEST_F(ActionRun, WithoutFilesAndWithoutDocumentsTheRunSaysSo)
{
    const actions::ActionResult result = runTranscoda({});
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message, QStringLiteral("No document is open in the editor."));
}

TEST_F(ActionRun, NoEditorOnTheBusFailsWithWhy)
{
    // The bus itself keeps running and the action's connection is intact; what is gone is the
    // owner of the editor's name.
    m_editor.reset();
    const actions::ActionResult result = runTranscoda({m_a});
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.startsWith("The editor cannot be reached:"))
        << result.message.toStdString();
}

TEST_F(ActionRun, ZenfoldSendsTheFieldsFlagWithSelectAllAndSaves)
{
    zenfold::ZenfoldAction action;
    // The widget has no parent, so the test has to own it.
    std::unique_ptr<QWidget> settings(action.settingsWidget());
    auto *field = settings->findChild<QLineEdit *>(QStringLiteral("paramField"));
    ASSERT_NE(field, nullptr);
    // The field starts with a value of its own; selecting it lets the typed flag replace it
    // instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("6000000000000000"));
    const actions::ActionResult result = action.run({m_a}, *m_busEditor);
    EXPECT_TRUE(result.done) << result.message.toStdString();
    EXPECT_EQ(m_editor->callSummary(), (QStringList{"Documents app", "Load app", "Get 1",
                                                    "ToHalfWidth 1", "Save 1", "Documents app"}));
    // The flag got here from the widget alone, as setParameters() is never called. selectAll makes
    // the conversion cover the whole file, whatever is selected in it.
    EXPECT_EQ(m_editor->calls().at(3).arguments.value(0).toMap(),
              (QVariantMap{{"convFlag", "6000000000000000"}, {"selectAll", true}}));
}

TEST_F(ActionRun, ZenfoldTheOtherWayOnTheFrontDocumentsSelection)
{
    // Marked as edited on purpose: a run on the front document does not skip unsaved changes, as a
    // run on files does.
    const QString front = m_editor->openDocument(m_a, true);
    zenfold::ZenfoldAction action;
    std::unique_ptr<QWidget> settings(action.settingsWidget());
    auto *direction = settings->findChild<QComboBox *>(QStringLiteral("direction"));
    ASSERT_NE(direction, nullptr);
    direction->setCurrentIndex(1);
    const actions::ActionResult result = action.run({}, *m_busEditor);
    EXPECT_TRUE(result.done) << result.message.toStdString();
    EXPECT_EQ(m_editor->callSummary(),
              (QStringList{"OrderedDocuments app", "ToFullWidth " + front}));
    // Without selectAll the editor converts just the user's selection. Nobody typed a flag, so
    // this is the one the settings start with.
    EXPECT_EQ(m_editor->calls().at(1).arguments.value(0).toMap(),
              (QVariantMap{{"convFlag", "6000000000000000"}}));
}
