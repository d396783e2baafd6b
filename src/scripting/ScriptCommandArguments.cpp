#include "scripting/ScriptCommandArguments.h"

#include <QSet>

#include <map>

namespace ScriptCommandArguments {

namespace {
using Names = QSet<QString>;

Names names(std::initializer_list<const char *> list)
{
    Names result;
    for (const char *name : list)
        result.insert(QString::fromLatin1(name));
    return result;
}

const std::map<QString, Names> &commandArguments()
{
    static const std::map<QString, Names> table = [] {
        const Names findOptions = names({"caseSensitive", "entireWord", "startWith", "grep"});
        std::map<QString, Names> t;
        const auto add = [&t](const char *command, const Names &accepted) {
            t[QString::fromLatin1(command)] = accepted;
        };
        // The document's commands.
        add("Save", names({"File"}));
        add("Close", names({"File", "saving"}));
        add("Print", names({"PrintSettings", "ShowPrintDialog"}));
        add("DoMenu", names({"item"}));
        for (const char *none : {"Activate", "Bookmark", "ClearFindResults", "ClearBookMarks",
                                 "KatakanaToHiragana", "HiraganaToKatakana", "KanjiToYomi",
                                 "Capitalize", "ToLower", "ToUpper", "UnifyCharWidth",
                                 "FullWidthSpacesToSingle", "RemovePrecedingSpaces",
                                 "RemoveTailingSpaces", "TabToSpace", "SpaceToTab", "Reverse",
                                 "RemoveLF", "IsXHTML", "GetHTMLDoctype", "SelectElement",
                                 "SelectTag", "GetTagName", "GetAttributes", "MinimizeHTML",
                                 "BeautifyHTML", "GetVetrixVersion", "ClearErrorResults"})
            add(none, {});
        add("AddFindResult", names({"targetRange", "activate"}));
        add("DisplayShortMsg", names({"message"}));
        add("Jump", names({"targetRange"}));
        add("StackUndo", names({"targetRange"}));
        add("Find", findOptions + names({"findString", "reverseSearch", "wrapAround",
                                         "startAtTop", "record"}));
        add("Replace", names({"findString", "replacedString", "caseSensitive", "grep", "record"}));
        add("ReplaceAll",
            findOptions + names({"findString", "replacedString", "selectAll", "record"}));
        add("FindAll", findOptions + names({"findString", "selectAll", "showResults", "record"}));
        add("MultiReplace",
            findOptions + names({"findStrings", "replacedStrings", "selectAll"}));
        add("ToHalfWidth", names({"convFlag"}));
        add("ToFullWidth", names({"convFlag"}));
        add("Uniq", names({"counter"}));
        add("Sort", names({"unit", "position", "delimiter", "asNumber", "descending",
                           "ignoreCase", "ignoreWidth", "yomiOrder"}));
        add("AddPrefix", names({"afterIndent", "prefixString", "withHardWrapping"}));
        add("RemovePrefixes", names({"afterIndent", "prefixString"}));
        add("HardWrap", names({"wrappingWidth", "removeLF", "addPrefix"}));
        add("NormalizeUnicode", names({"decompose"}));
        add("SelectAttribute", names({"atrbName", "valueOnly"}));
        add("SetAttribute", names({"atrbName", "atrbValue"}));
        add("ValidateHTML", names({"linkCheck", "sound"}));
        add("CheckLinks", names({"sound"}));
        add("RecursiveCheck", names({"maxDepth", "linkCheck", "htmlCheck", "sound"}));
        add("CorrectHTML", names({"sound"}));
        add("IsEmptyElement", names({"elementName"}));
        add("ConvertToRelativeURL", names({"absPath"}));
        add("SaveErrorResults", names({"filePath", "tabSeparated"}));
        // The application's commands.
        add("Load", names({"path", "encoding", "forceplain", "usetab"}));
        add("Compare", names({"leftFile", "rightFile"}));
        add("Convert", names({"sourceString", "targetEncoding", "targetLineEndings", "rawData"}));
        return t;
    }();
    return table;
}
} // namespace

QString unknownArgument(const QString &command, const QVariantMap &arguments)
{
    const auto it = commandArguments().find(command);
    if (it == commandArguments().end())
        return {};
    for (auto argument = arguments.cbegin(); argument != arguments.cend(); ++argument) {
        if (!it->second.contains(argument.key()))
            return argument.key();
    }
    return {};
}

} // namespace ScriptCommandArguments
