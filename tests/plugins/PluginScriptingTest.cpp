// The HTML script commands and the plug-in commands of the application, through the handlers
// the bus and the script engine share.
#include "document/Vx5Document.h"
#include "plugins/PluginFixture.h"
#include "plugins/Vx5PluginManager.h"
#include "scripting/Vx5ApplicationScripting.h"
#include "scripting/Vx5DocumentScripting.h"
#include "support/RowNames.h"

using pluginstubs::idOf;
using pluginstubs::messagesOf;

namespace {
// Runs script commands both through a document's scripting object and through the application-wide
// handlers, and judges each by two things: the answer it returns and the messages the stub plug-in
// has recorded. The tests that need a plug-in call once without it to see the error, then load a
// stub with discoverWith and call again. The recorded list grows for the plug-in's whole life, so
// the checks look only at its tail, starting from a remembered size or counted back from the end.
const QString kMissing =
    QStringLiteral("VelloxX:AppleScript Error:Vetrix X has not been installed.");

// Success comes back as an empty string, so one comparison covers both outcomes and a failing test
// prints the message that came instead of a bare false.
QString errorOf(const ScriptAnswer &answer)
{
    return answer.isError() ? answer.error->message : QString();
}

// One row describes a command and its single expected outcome: in the rows below exactly one of
// error and message is filled.
struct CommandRow
{
    const char *name;
    const char *command;
    // Keys a row leaves out are part of the test too: the handler must either fill in its own
    // default or answer with the row's error.
    QVariantMap arguments;
    const char *error;   // "" when it succeeds
    const char *message; // what the stub hears; "%1" the document
};
} // namespace

class HTMLScriptCommands : public PluginFixture, public ::testing::WithParamInterface<CommandRow>
{
protected:
    void SetUp() override { PluginFixture::SetUp(); }
    void TearDown() override { PluginFixture::TearDown(); }
};

TEST_P(HTMLScriptCommands, FailWithoutThePluginAndSendTheirMessageWithIt)
{
    const CommandRow &row = GetParam();
    Vx5Document *document = openUntitledDocument();
    Vx5DocumentScripting scripting(*document);
    const QString command = QString::fromUtf8(row.command);
    // SelectAttribute without atrbName expects kMissing here and its own argument error only
    // further down, once the plug-in is loaded.
    EXPECT_EQ(errorOf(scripting.perform(command, row.arguments)), kMissing)
        << "the plug-in is checked before the arguments";
    discoverWith({{m_folders.user, QStringLiteral("vetrix-2.1")}});
    ASSERT_TRUE(vetrix());
    // Taken after loading and just before the command, because the plug-in may already have heard
    // messages that are not the command's.
    const qsizetype mark = messagesOf(vetrix()).size();
    const ScriptAnswer answer = scripting.perform(command, row.arguments);
    // Tests the first character: an empty literal starts with the terminating zero and so selects
    // the success branch.
    if (*row.error) {
        // The rows hold only the text after the common prefix, which is put in front here.
        EXPECT_EQ(errorOf(answer),
                  QStringLiteral("VelloxX:AppleScript Error:") + QString::fromUtf8(row.error));
        // A command refused for its arguments must not reach the plug-in at all, so the count has
        // not moved.
        EXPECT_EQ(messagesOf(vetrix()).size(), mark);
    } else {
        EXPECT_EQ(errorOf(answer), QString());
        // Everything after the mark is compared, not just the last entry, so a second message sent
        // by the same command fails the row as well.
        EXPECT_EQ(messagesOf(vetrix()).mid(mark),
                  QStringList{QString::fromUtf8(row.message).arg(idOf(document))});
    }
}

// Flags appear as 1 or 0 in the order the stub writes them. RecursiveCheck with only maxDepth 3
// must arrive as "3 1 1 0": depth 3, link check on, HTML check on, sound off. Passing htmlCheck
// false turns just the third figure to 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, HTMLScriptCommands,
    ::testing::Values(
        CommandRow{"doctype", "GetHTMLDoctype", {}, "", "htmlDoctypeForDocument %1"},
        CommandRow{"select element", "SelectElement", {}, "", "selectElementFor %1"},
        CommandRow{"select tag", "SelectTag", {}, "", "selectTagFor %1"},
        CommandRow{"tag name", "GetTagName", {}, "", "getTagNameFor %1"},
        CommandRow{"attributes", "GetAttributes", {}, "", "getAttributesFor %1"},
        CommandRow{"select attribute",
                   "SelectAttribute",
                   {{"atrbName", "href"}},
                   "",
                   "selectAttribute href 0 %1"},
        CommandRow{"select attribute without name",
                   "SelectAttribute",
                   {},
                   "Attribute name must be specified in selectAttribute command.",
                   ""},
        CommandRow{"set attribute",
                   "SetAttribute",
                   {{"atrbName", "id"}, {"atrbValue", "x"}},
                   "",
                   "setAttribute id x %1"},
        CommandRow{"set attribute without name",
                   "SetAttribute",
                   {{"atrbValue", "x"}},
                   "Attribute name must be specified in setAttribute command.",
                   ""},
        CommandRow{"set attribute without value",
                   "SetAttribute",
                   {{"atrbName", "id"}},
                   "Attribute value must be specified in setAttribute command.",
                   ""},
        CommandRow{"validate", "ValidateHTML", {{"linkCheck", true}}, "", "validateHTMLfor %1 1 0"},
        CommandRow{"check links", "CheckLinks", {{"sound", true}}, "", "checkLinksFor %1 1"},
        CommandRow{"recursive check",
                   "RecursiveCheck",
                   {{"maxDepth", 3}},
                   "",
                   "recursiveCheckFor %1 3 1 1 0"},
        CommandRow{"recursive check without html",
                   "RecursiveCheck",
                   {{"maxDepth", 2}, {"htmlCheck", false}},
                   "",
                   "recursiveCheckFor %1 2 1 0 0"},
        CommandRow{"recursive check without depth",
                   "RecursiveCheck",
                   {},
                   "The maximum depth (maxDepth) must be specified.",
                   ""},
        CommandRow{"correct", "CorrectHTML", {}, "", "correctHTMLfor %1 0"},
        CommandRow{"minimize", "MinimizeHTML", {}, "", "minimizeHTMLfor %1 0"},
        CommandRow{"beautify", "BeautifyHTML", {}, "", "beautifyHTMLFor %1 1"},
        CommandRow{
            "is empty", "IsEmptyElement", {{"elementName", "br"}}, "", "isEmptyElement br %1"},
        CommandRow{"is empty without name",
                   "IsEmptyElement",
                   {},
                   "Element name must be specified in isEmpty command.",
                   ""}),
    vxtest::RowNameField());

// Adds nothing to its base; the class exists so that the tests below form a suite under their own
// name.
class PluginScripting : public PluginFixture
{
};

// No plug-in is ever loaded in this test, so each command that succeeds here does so without one.
TEST_F(PluginScripting, IsXHTMLAndRelativeURLsNeedNoPlugin)
{
    Vx5Document *untitled = openUntitledDocument();
    Vx5DocumentScripting scripting(*untitled);
    EXPECT_FALSE(scripting.perform("IsXHTML", {}).isError());
    // The space in the name shows that the result is percent-encoded: "x y.html" comes back as
    // "x%20y.html".
    const QVariantMap absolute{{"absPath", "/a/b/c/x y.html"}};
    EXPECT_EQ(scripting.perform("ConvertToRelativeURL", absolute).value.toString(),
              "file:///a/b/c/x%20y.html")
        << "the file's URL for an untitled document";
    // With a name the document has a folder, /a/b/d, to be relative to: one step up to /a/b and
    // down into c gives "../c/x.html".
    untitled->setDocumentName(QStringLiteral("/a/b/d/doc.html"));
    EXPECT_EQ(
        scripting.perform("ConvertToRelativeURL", {{"absPath", "/a/b/c/x.html"}}).value.toString(),
        "../c/x.html");
    EXPECT_EQ(scripting.perform("ConvertToRelativeURL", absolute).value.toString(),
              "../c/x%20y.html");
}

TEST_F(PluginScripting, VersionAndErrorResultsGoToThePlugin)
{
    using namespace Vx5ApplicationScripting;
    // Asking for the version without the plug-in is not an error but answers "0.0", unlike saving
    // the results on the next line.
    EXPECT_EQ(handleGetVetrixVersionScriptCommand({}).value.toString(), "0.0");
    EXPECT_EQ(errorOf(handleSaveErrorResultsScriptCommand({})), kMissing);
    discoverWith({{m_folders.user, QStringLiteral("vetrix-2.1")}});
    ASSERT_TRUE(vetrix());
    // The stub answers with this dynamic property when it is set, and with "stub" otherwise.
    vetrix()->setProperty("version", "2.1 (210)");
    EXPECT_EQ(handleGetVetrixVersionScriptCommand({}).value.toString(), "2.1 (210)");
    EXPECT_FALSE(handleClearErrorResultsScriptCommand({}).isError());
    EXPECT_FALSE(
        handleSaveErrorResultsScriptCommand({{"filePath", "/tmp/r.txt"}, {"tabSeparated", true}})
            .isError());
    const QStringList messages = messagesOf(vetrix());
    // The three calls above must be the last three messages, in call order. The final 1 is
    // tabSeparated, and the extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(messages.mid(messages.size() - 3), (QStringList{"versionString", "clearErrorResults",
                                                              "svaeErrorResultsTo /tmp/r.txt 1"}));
}

TEST_F(PluginScripting, CompareSendsBothDocumentsThenOpensThePanel)
{
    using namespace Vx5ApplicationScripting;
    // Neither file is given either, so this also shows that the plug-in is looked for before the
    // arguments.
    EXPECT_EQ(errorOf(handleCompareScriptCommand({})),
              "VelloxX:AppleScript Error:Comparo X has not been installed.");
    discoverWith({{m_folders.user, QStringLiteral("comparo-1.0")}});
    ASSERT_TRUE(comparo());
    const QString left = makeFile("left.txt", "a\n");
    const QString right = makeFile("right.txt", "b\n");
    EXPECT_FALSE(handleCompareScriptCommand({{"leftFile", left}, {"rightFile", right}}).isError());
    // The test never opens the files itself; finding documents for both paths shows that the
    // command did.
    Vx5Document *leftDocument = Vx5Document::documentForPath(left);
    Vx5Document *rightDocument = Vx5Document::documentForPath(right);
    ASSERT_TRUE(leftDocument && rightDocument);
    const QStringList messages = messagesOf(comparo());
    // Both sides have to be set before the panel is asked for. The delay is a double, and 1.0 is
    // written as "1".
    EXPECT_EQ(
        messages.mid(messages.size() - 3),
        (QStringList{"setLeftDocument " + idOf(leftDocument),
                     "setRightDocument " + idOf(rightDocument), "openComparePanelAfterSecs 1"}));
}
