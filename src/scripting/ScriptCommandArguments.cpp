/*
 * Checks the argument names of a scripting command against a fixed table of accepted names. The
 * table is built on first use from small name sets, some of them shared by commands that take the
 * same options. A check looks up the command, then walks the given arguments and reports a name
 * that is not in the command's set. Only names are compared: neither the values nor the absence of
 * a needed argument is looked at.
 */
#include "scripting/ScriptCommandArguments.h"

#include <QSet>

#include <map>

namespace ScriptCommandArguments {

namespace {
using Names = QSet<QString>;

// The literals are read as Latin-1, so they should stay plain ASCII. A name listed twice is kept
// once.
Names names(std::initializer_list<const char *> list)
{
    Names result;
    for (const char *name : list)
        result.insert(QString::fromLatin1(name));
    return result;
}

// The lambda fills the map on the first call and the static keeps it, so later calls return the
// same object. unknownArgument relies on this when it compares an iterator from one call with
// end() from another.
const std::map<QString, Names> &commandArguments()
{
    static const std::map<QString, Names> table = [] {
        // Replace lists its names by itself because it takes neither entireWord nor startWith. An
        // option added here reaches Find, ReplaceAll, FindAll and MultiReplace.
        const Names findOptions = names({"caseSensitive", "entireWord", "startWith", "grep"});
        std::map<QString, Names> t;
        const auto add = [&t](const char *command, const Names &accepted) {
            // Adding a command a second time replaces its set instead of extending it.
            t[QString::fromLatin1(command)] = accepted;
        };
        // The document's commands.
        add("Save", names({"File"}));
        add("Close", names({"File", "saving"}));
        add("Print", names({"PrintSettings", "ShowPrintDialog"}));
        add("DoMenu", names({"item"}));
        // Commands without arguments still need an entry: with an empty set any argument is
        // reported, while a command that has no entry is not checked.
        for (const char *none :
             {"Activate", "Bookmark", "ClearFindResults", "ClearBookMarks", "IsXHTML",
              "GetHTMLDoctype", "SelectElement", "SelectTag", "GetTagName", "GetAttributes",
              "MinimizeHTML", "BeautifyHTML", "GetVetrixVersion", "ClearErrorResults"})
            add(none, {});
        // The text tools run on the selection, or on the whole text with "selectAll".
        const Names selectAll = names({"selectAll"});
        for (const char *tool :
             {"KatakanaToHiragana", "HiraganaToKatakana", "KanjiToYomi", "Capitalize", "ToLower",
              "ToUpper", "UnifyCharWidth", "FullWidthSpacesToSingle", "RemovePrecedingSpaces",
              "RemoveTailingSpaces", "TabToSpace", "SpaceToTab", "Reverse", "RemoveLF"})
            add(tool, selectAll);
        add("AddFindResult", names({"targetRange", "activate"}));
        add("DisplayShortMsg", names({"message"}));
        add("Jump", names({"targetRange"}));
        add("StackUndo", names({"targetRange"}));
        // The sum of two sets is their union in a new set, so findOptions itself stays as it was.
        add("Find", findOptions + names({"findString", "reverseSearch", "wrapAround", "startAtTop",
                                         "record"}));
        add("Replace", names({"findString", "replacedString", "caseSensitive", "grep", "record"}));
        add("ReplaceAll",
            findOptions + names({"findString", "replacedString", "selectAll", "record"}));
        add("FindAll", findOptions + names({"findString", "selectAll", "showResults", "record"}));
        add("MultiReplace", findOptions + names({"findStrings", "replacedStrings", "selectAll"}));
        add("ToHalfWidth", selectAll + names({"convFlag"}));
        add("ToFullWidth", selectAll + names({"convFlag"}));
        add("Uniq", selectAll + names({"counter"}));
        add("Sort", selectAll + names({"unit", "position", "delimiter", "asNumber", "descending",
                                       "ignoreCase", "ignoreWidth", "yomiOrder"}));
        add("AddPrefix", selectAll + names({"afterIndent", "prefixString", "withHardWrapping"}));
        add("RemovePrefixes", selectAll + names({"afterIndent", "prefixString"}));
        add("HardWrap", selectAll + names({"wrappingWidth", "removeLF", "addPrefix"}));
        add("NormalizeUnicode", selectAll + names({"decompose"}));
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

// QVariantMap is walked in ascending key order, so of several wrong names the smallest is
// answered, not the one written first. For Find with "for" and "findString", "findString" comes
// first and is accepted, then "for" is returned. Case counts: "file" does not pass for the "File"
// of Save.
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
