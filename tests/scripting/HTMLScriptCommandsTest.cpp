// The HTML commands of a document's scripting interface: "IsXHTML" and "ConvertToRelativeURL"
// answered by the document, the plug-in's commands failing without it before their arguments
// are read, and with it sent their documented messages and defaults.
#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "scripting/Vx5DocumentScripting.h"
#include "support/EditorFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checks the HTML commands by calling Vx5DocumentScripting::perform directly on opened documents
// and looking at the ScriptAnswer it returns. The fixture writes a page into the temporary folder
// and waits until it has opened. The shared hook htmlPluginMessage stands in for the plug-in:
// while it is null the plug-in commands answer with an error, and once a test sets it, the
// selector and arguments of a command are recorded and "p" is sent back. The hook outlives a test,
// so TearDown clears it.
class HTMLScriptCommands : public EditorFixture
{
protected:
    // A file in a folder of its own, made as needed.
    QString makeFileInFolder(const QString &relativePath, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(QDir(temporaryFolder()).filePath(relativePath)).absolutePath());
        return makeFile(relativePath, contents);
    }
    void TearDown() override
    {
        // The hook is shared by the whole process and its lambda refers to locals of the test
        // body, so it must be gone before another test runs.
        Vx5DocumentHooks::shared().htmlPluginMessage = nullptr;
        EditorFixture::TearDown();
    }
    Vx5Document *open(const QString &name, const QByteArray &text)
    {
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(makeFileInFolder(name, text), nullptr);
        // A fatal assertion can't be used in a function that returns a value, so the tests assert
        // the returned pointer themselves.
        EXPECT_TRUE(document && waitUntilOpened({document}));
        return document;
    }
};

TEST_F(HTMLScriptCommands, TheDocumentAnswersIsXHTMLAndRelativeAddresses)
{
    Vx5Document *xhtml =
        open(QStringLiteral("b/d/doc.html"),
             "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\n<html></html>\n");
    ASSERT_TRUE(xhtml);
    Vx5DocumentScripting scripting(*xhtml);
    EXPECT_EQ(scripting.perform("IsXHTML", {}).value, true);
    const QString folder = QFileInfo(xhtml->documentName()).absolutePath();
    // The page is in b/d, so the cleaned target is b/c/x.html and the relative address has to
    // climb one folder before going down into c.
    const QString target = QDir(folder).filePath("../c/x.html");
    EXPECT_EQ(scripting.perform("ConvertToRelativeURL", {{"absPath", QDir::cleanPath(target)}})
                  .value.toString(),
              "../c/x.html");
    EXPECT_EQ(scripting
                  .perform("ConvertToRelativeURL",
                           {{"absPath", QDir::cleanPath(QDir(folder).filePath("my page.html"))}})
                  .value.toString(),
              "my%20page.html");

    // An untitled document has no folder to be relative to, so the absolute path comes back
    // unchanged.
    Vx5Document *untitled = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(untitled && waitUntilOpened({untitled}));
    Vx5DocumentScripting plain(*untitled);
    EXPECT_EQ(plain.perform("IsXHTML", {}).value, false);
    EXPECT_EQ(plain.perform("ConvertToRelativeURL", {{"absPath", "/a/b/c/x.html"}}).value,
              "/a/b/c/x.html");
}

TEST_F(HTMLScriptCommands, PluginCommandsFailWithoutThePluginBeforeReadingArguments)
{
    Vx5Document *document = open(QStringLiteral("page.html"), "<p></p>\n");
    ASSERT_TRUE(document);
    Vx5DocumentScripting scripting(*document);
    for (const QString &command : Vx5DocumentScripting::htmlPluginCommandNames()) {
        // No arguments are passed on purpose: a command that read them first would complain about
        // a missing one, as RecursiveCheck does about maxDepth once the hook is set.
        const ScriptAnswer answer = scripting.perform(command, {});
        ASSERT_TRUE(answer.isError()) << command.toStdString();
        EXPECT_EQ(answer.error->message,
                  "VelloxX:AppleScript Error:Vetrix X has not been installed.");
        EXPECT_EQ(answer.error->kind, ScriptErrorKind::InternalInconsistency);
    }
}

TEST_F(HTMLScriptCommands, WithThePluginTheMessagesCarryTheirArgumentsAndDefaults)
{
    Vx5Document *document = open(QStringLiteral("page.html"), "<p></p>\n");
    ASSERT_TRUE(document);
    QStringList selectors;
    QList<QVariantList> sent;
    Vx5DocumentHooks::shared().htmlPluginMessage = [&](Vx5Document *, const QString &selector,
                                                       const QVariantList &arguments) {
        selectors.append(selector);
        sent.append(arguments);
        return QVariant(QStringLiteral("p"));
    };
    Vx5DocumentScripting scripting(*document);
    const ScriptAnswer noDepth = scripting.perform("RecursiveCheck", {});
    ASSERT_TRUE(noDepth.isError());
    EXPECT_EQ(noDepth.error->message,
              "VelloxX:AppleScript Error:The maximum depth (maxDepth) must be specified.");
    // The missing depth is found before anything is sent to the plug-in.
    EXPECT_TRUE(selectors.isEmpty());

    EXPECT_FALSE(scripting.perform("RecursiveCheck", {{"maxDepth", 3}}).isError());
    EXPECT_EQ(selectors.last(), "recursiveCheckFor:maxDepth:linkCheck:htmlCheck:sound:");
    // With just maxDepth given, linkCheck and htmlCheck default to true and sound to false, in the
    // order of the selector's parts.
    EXPECT_EQ(sent.last(), QVariantList({3, true, true, false}));
    scripting.perform("RecursiveCheck", {{"maxDepth", 1}, {"htmlCheck", false}});
    EXPECT_EQ(sent.last(), QVariantList({1, true, false, false}));

    const ScriptAnswer noValue = scripting.perform("SetAttribute", {{"atrbName", "id"}});
    ASSERT_TRUE(noValue.isError());
    EXPECT_EQ(noValue.error->message, "VelloxX:AppleScript Error:Attribute value must be "
                                      "specified in setAttribute command.");
    // The hook replies "p" to whatever it is sent; GetTagName hands that reply on, while SelectTag
    // answers without a value.
    EXPECT_EQ(scripting.perform("GetTagName", {}).value, "p");
    EXPECT_EQ(selectors.last(), "getTagNameFor:");
    EXPECT_FALSE(scripting.perform("SelectTag", {}).value.isValid());
}

} // namespace
