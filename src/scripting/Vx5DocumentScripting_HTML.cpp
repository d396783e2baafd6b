// The HTML script commands: whether the document is XHTML and an address relative to it, which
// the document answers itself, and the commands the proofreading plug-in answers. Without the
// plug-in those fail before their arguments are read.
#include "scripting/Vx5DocumentScripting.h"

#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <map>

namespace sc = scriptconventions;

namespace {

// An argument the command needs, with the text of its error when it is missing.
struct RequiredArgument
{
    const char *key;
    const char *missing;
};

struct PluginCommand
{
    const char *selector;
    std::vector<RequiredArgument> required;
    // The arguments after the document, in the selector's order: key and default value.
    std::vector<std::pair<const char *, QVariant>> arguments;
    bool answers = false; // the plug-in's answer is the command's result
};

const std::map<QString, PluginCommand> &pluginCommands()
{
    static const std::map<QString, PluginCommand> commands = {
        {"GetHTMLDoctype", {"htmlDoctypeForDocument:", {}, {}, true}},
        {"SelectElement", {"selectElementFor:", {}, {}}},
        {"SelectTag", {"selectTagFor:", {}, {}}},
        {"GetTagName", {"getTagNameFor:", {}, {}, true}},
        {"GetAttributes", {"getAttributesFor:", {}, {}, true}},
        {"SelectAttribute",
         {"selectAttribute:valueOnly:forDocument:",
          {{"atrbName", "Attribute name must be specified in selectAttribute command."}},
          {{"atrbName", QVariant()}, {"valueOnly", false}}}},
        {"SetAttribute",
         {"setAttribute:value:forDocument:",
          {{"atrbName", "Attribute name must be specified in setAttribute command."},
           {"atrbValue", "Attribute value must be specified in setAttribute command."}},
          {{"atrbName", QVariant()}, {"atrbValue", QVariant()}}}},
        {"ValidateHTML",
         {"validateHTMLfor:linkCheck:sound:", {}, {{"linkCheck", false}, {"sound", false}}}},
        {"CheckLinks", {"checkLinksFor:sound:", {}, {{"sound", false}}}},
        {"RecursiveCheck",
         {"recursiveCheckFor:maxDepth:linkCheck:htmlCheck:sound:",
          {{"maxDepth", "The maximum depth (maxDepth) must be specified."}},
          {{"maxDepth", QVariant()}, {"linkCheck", true}, {"htmlCheck", true}, {"sound", false}}}},
        {"CorrectHTML", {"correctHTMLfor:sound:", {}, {{"sound", false}}}},
        {"MinimizeHTML", {"minimizeHTMLfor:withConfirm:", {}, {}}},
        {"BeautifyHTML", {"beautifyHTMLFor:whole:", {}, {}}},
        {"IsEmptyElement",
         {"isEmptyElement:forDocument:",
          {{"elementName", "Element name must be specified in isEmpty command."}},
          {{"elementName", QVariant()}},
          true}},
    };
    return commands;
}

} // namespace

QStringList Vx5DocumentScripting::htmlPluginCommandNames()
{
    QStringList names;
    for (const auto &[name, command] : pluginCommands())
        names.append(name);
    return names;
}

ScriptAnswer Vx5DocumentScripting::handleIsXHTMLScriptCommand(const QVariantMap &)
{
    return QVariant(m_document.isXHTML());
}

ScriptAnswer
Vx5DocumentScripting::handleConvertToRelativeURLScriptCommand(const QVariantMap &arguments)
{
    QString path = arguments.value(QStringLiteral("absPath")).toString();
    if (!m_document.isUntitled())
        path = QDir(QFileInfo(m_document.documentName()).absolutePath()).relativeFilePath(path);
    // The relative string of a file URL: escaped as in a URL, absolute while untitled.
    QUrl url;
    url.setPath(path);
    return QVariant(url.toString(QUrl::FullyEncoded));
}

ScriptAnswer Vx5DocumentScripting::handleHTMLPluginScriptCommand(const QString &name,
                                                                 const QVariantMap &arguments)
{
    const auto &message = Vx5DocumentHooks::shared().htmlPluginMessage;
    if (!message)
        return sc::error(ScriptErrorKind::InternalInconsistency,
                         QStringLiteral("Vetrix X has not been installed."));
    const PluginCommand &command = pluginCommands().at(name);
    for (const RequiredArgument &argument : command.required) {
        if (!arguments.contains(QString::fromLatin1(argument.key)))
            return sc::error(ScriptErrorKind::InvalidArgument,
                             QString::fromLatin1(argument.missing));
    }
    QVariantList values;
    for (const auto &[key, absent] : command.arguments) {
        const QString k = QString::fromLatin1(key);
        if (absent.typeId() == QMetaType::Bool)
            values.append(sc::flag(arguments, k, absent.toBool()));
        else if (k == u"maxDepth")
            values.append(arguments.value(k).toLongLong());
        else
            values.append(arguments.value(k).toString());
    }
    if (name == u"MinimizeHTML")
        values = {false}; // no confirmation from a script
    else if (name == u"BeautifyHTML")
        values = {true}; // the whole text
    const QVariant answer = message(&m_document, QString::fromLatin1(command.selector), values);
    return command.answers ? ScriptAnswer(answer) : ScriptAnswer();
}
