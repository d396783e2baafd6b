// The HTML script commands of a document. A command that needs the proofreading plug-in fails
// before it reads its arguments when the plug-in is not loaded.
#include "scripting/Vx5DocumentScripting.h"

#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "plugins/Vx5PluginManager.h"
#include "plugins/Vx5VetrixPlugin.h"
#include "scripting/Vx5ApplicationScripting.h"

#include <QFileInfo>
#include <QUrl>

namespace sc = scriptconventions;

namespace {
// Handlers return this as soon as gVetrix is null, so the later lines of those handlers may use
// the pointer without testing it again. The wrapped ScriptError is what the script bridge throws
// as a script Error, with this text as its message.
ScriptError htmlNeedsVetrix()
{
    return sc::error(ScriptErrorKind::InternalInconsistency,
                     QStringLiteral("Vetrix X has not been installed."));
}

// The text is decoded as UTF-8, so a message passed here may hold characters outside ASCII.
ScriptError htmlArgumentMissing(const char *text)
{
    return sc::error(ScriptErrorKind::InvalidArgument, QString::fromUtf8(text));
}

// Presence alone counts. A key given with an empty string passes, so a script can set an attribute
// to "" while a call that leaves the key out is refused.
bool hasHtmlArgument(const QVariantMap &arguments, const char *key)
{
    return arguments.contains(QString::fromLatin1(key));
}

// A missing key reads as an empty string, the same as a key given empty. Callers that must tell
// the two apart ask hasHtmlArgument first.
QString htmlTextArgument(const QVariantMap &arguments, const char *key)
{
    return arguments.value(QString::fromLatin1(key)).toString();
}

// The last parameter is what sc::flag gets as the value for a script that leaves the key out. It
// differs between commands, so each call states its own.
bool htmlFlagArgument(const QVariantMap &arguments, const char *key, bool absent)
{
    return sc::flag(arguments, QString::fromLatin1(key), absent);
}
} // namespace

// Asks the document itself, so this answers without the plug-in.
ScriptAnswer Vx5DocumentScripting::handleIsXHTMLScriptCommand(const QVariantMap &)
{
    return QVariant(m_document.isXHTML());
}

ScriptAnswer Vx5DocumentScripting::handleGetHTMLDoctypeScriptCommand(const QVariantMap &)
{
    // The plug-in pointer is tested on every call rather than once, because the handlers hold no
    // copy of it. The same test opens each handler below that uses gVetrix.
    if (!gVetrix)
        return htmlNeedsVetrix();
    return QVariant(gVetrix->htmlDoctypeForDocument(&m_document));
}

ScriptAnswer Vx5DocumentScripting::handleSelectElementScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    gVetrix->selectElementFor(&m_document);
    // An answer without a value is not an error: the bridge gives the script undefined for it.
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleSelectTagScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    gVetrix->selectTagFor(&m_document);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleGetTagNameScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    return QVariant(gVetrix->getTagNameFor(&m_document));
}

ScriptAnswer Vx5DocumentScripting::handleGetAttributesScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // Unlike the tag name, the result goes back without being wrapped in a QVariant here.
    return gVetrix->getAttributesFor(&m_document);
}

ScriptAnswer Vx5DocumentScripting::handleSelectAttributeScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // The name is required, while valueOnly may be left out and then counts as false.
    if (!hasHtmlArgument(arguments, "atrbName"))
        return htmlArgumentMissing("Attribute name must be specified in selectAttribute command.");
    gVetrix->selectAttribute(htmlTextArgument(arguments, "atrbName"),
                             htmlFlagArgument(arguments, "valueOnly", false), &m_document);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleSetAttributeScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    if (!hasHtmlArgument(arguments, "atrbName"))
        return htmlArgumentMissing("Attribute name must be specified in setAttribute command.");
    // The checks run in order and the first failure is the one reported: a call with neither
    // argument hears about the name. Nothing has reached the document by then. An empty value
    // passes, since the key is present.
    if (!hasHtmlArgument(arguments, "atrbValue"))
        return htmlArgumentMissing("Attribute value must be specified in setAttribute command.");
    gVetrix->setAttribute(htmlTextArgument(arguments, "atrbName"),
                          htmlTextArgument(arguments, "atrbValue"), &m_document);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleValidateHTMLScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // Link checking is off here unless the script asks for it, the reverse of the recursive check
    // below, where leaving linkCheck out turns it on.
    gVetrix->validateHTMLfor(&m_document, htmlFlagArgument(arguments, "linkCheck", false),
                             htmlFlagArgument(arguments, "sound", false));
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleCheckLinksScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    gVetrix->checkLinksFor(&m_document, htmlFlagArgument(arguments, "sound", false));
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleRecursiveCheckScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // The depth has no default, so a script has to state how far the check may go. Only its
    // presence is tested: toInt turns text that is no number into 0, and that 0 is passed on.
    if (!hasHtmlArgument(arguments, "maxDepth"))
        return htmlArgumentMissing("The maximum depth (maxDepth) must be specified.");
    // With maxDepth 2 and nothing else the call is depth 2, links checked, HTML checked, no sound.
    // A script switches a check off by passing false, not by leaving the key out.
    gVetrix->recursiveCheckFor(&m_document, arguments.value(QStringLiteral("maxDepth")).toInt(),
                               htmlFlagArgument(arguments, "linkCheck", true),
                               htmlFlagArgument(arguments, "htmlCheck", true),
                               htmlFlagArgument(arguments, "sound", false));
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleCorrectHTMLScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    gVetrix->correctHTMLfor(&m_document, htmlFlagArgument(arguments, "sound", false));
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleMinimizeHTMLScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // The flag is fixed here and the script's arguments are ignored, so a script cannot change it.
    gVetrix->minimizeHTMLfor(&m_document, false);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleBeautifyHTMLScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    // Passes true where minimizing passes false. As there, the script has no argument for it.
    gVetrix->beautifyHTMLFor(&m_document, true);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleIsEmptyElementScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return htmlNeedsVetrix();
    if (!hasHtmlArgument(arguments, "elementName"))
        return htmlArgumentMissing("Element name must be specified in isEmpty command.");
    return QVariant(
        gVetrix->isEmptyElement(htmlTextArgument(arguments, "elementName"), &m_document));
}

// The address of absPath as seen from the document's folder, escaped as a URL is; an untitled
// document keeps it absolute.
ScriptAnswer
Vx5DocumentScripting::handleConvertToRelativeURLScriptCommand(const QVariantMap &arguments)
{
    // Read without a presence check, and without the plug-in: the conversion needs only the
    // document's path.
    const QString path = htmlTextArgument(arguments, "absPath");
    // Without a folder to be relative to, the answer is the file's own URL.
    if (m_document.isUntitled())
        return QVariant(QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()));
    QUrl url;
    // DecodedMode takes the path as plain text, so a percent sign in a file name is a character
    // and not the start of an escape. toEncoded then escapes it: "my page.html" becomes
    // "my%20page.html", and a file really named "a%20b" becomes "a%2520b" instead of turning into
    // "a b".
    url.setPath(relativePathForBasePath(path, QFileInfo(m_document.documentFilePath()).path()),
                QUrl::DecodedMode);
    return QVariant(QString::fromUtf8(url.toEncoded()));
}

ScriptAnswer Vx5DocumentScripting::handleGetVetrixVersionScriptCommand(const QVariantMap &a)
{
    // This command and the two below do not depend on the document, so they hand the arguments
    // over unchanged to the application's handlers. The document offers them too, which keeps the
    // answer the same whichever object the script asks.
    return Vx5ApplicationScripting::handleGetVetrixVersionScriptCommand(a);
}

ScriptAnswer Vx5DocumentScripting::handleClearErrorResultsScriptCommand(const QVariantMap &a)
{
    return Vx5ApplicationScripting::handleClearErrorResultsScriptCommand(a);
}

ScriptAnswer Vx5DocumentScripting::handleSaveErrorResultsScriptCommand(const QVariantMap &a)
{
    return Vx5ApplicationScripting::handleSaveErrorResultsScriptCommand(a);
}
