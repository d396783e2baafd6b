// The text tools run from a script: each on the selection (the whole text with "selectAll"),
// with the tool's own options taken from the arguments for this run only.
#include "scripting/Vx5DocumentScripting.h"

#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <functional>
#include <map>

using platform::Range;
namespace sc = scriptconventions;

namespace {

// The tool settings a command takes from its arguments hold for its run only: they sit in the
// settings' transient layer, never in the user's store, and go when the run ends (a crash leaves
// nothing behind).
class ToolSettingsForOneRun
{
public:
    // Starts with nothing remembered, so an object on which set is never called changes nothing
    // when it goes.
    ToolSettingsForOneRun() = default;
    // Puts back each key that was touched, once, whatever the number of set calls. A key that had
    // no transient value gets an invalid QVariant, as recorded by set. Being a destructor, it also
    // runs when the tool leaves by an exception.
    ~ToolSettingsForOneRun()
    {
        auto &defaults = platform::UserDefaults::standard();
        for (const auto &[key, earlier] : m_earlier)
            defaults.setTransientObject(key, earlier);
    }
    // A copy would hold the same remembered values and put them back a second time, possibly while
    // the first object's run is still going on.
    ToolSettingsForOneRun(const ToolSettingsForOneRun &) = delete;
    ToolSettingsForOneRun &operator=(const ToolSettingsForOneRun &) = delete;

    void set(const char *key, const QVariant &value)
    {
        auto &defaults = platform::UserDefaults::standard();
        const QString name = QString::fromLatin1(key);
        // Only the first set of a key remembers what was there. If a key without a transient value
        // is set to 0 and then to 1, the remembered value is still "none", not 0. The test is on
        // the transient layer alone: an ordinary stored value must not be copied into that layer
        // at the end, where it would stay on after the run.
        if (!m_earlier.contains(name))
            m_earlier.emplace(name, defaults.hasTransientValue(name) ? defaults.object(name)
                                                                     : QVariant());
        defaults.setTransientObject(name, value);
    }
    // Takes the argument, when the script gave one.
    void take(const QVariantMap &arguments, const QString &argument, const char *key)
    {
        // An argument left out leaves the key alone, so the tool works with the user's own
        // setting. The value is passed on as the script gave it, without conversion.
        if (arguments.contains(argument))
            set(key, arguments.value(argument));
    }

private:
    std::map<QString, QVariant> m_earlier;
};

using ScriptToolRun = std::function<QVariant(Vx5Document &, Range, const QVariantMap &)>;

// Wraps a worker that needs only a range in the common signature of the table. The member pointer
// is copied into the closure, so the entry stays valid for as long as the table does.
ScriptToolRun toolWithoutOptions(void (Vx5Document::*worker)(Range))
{
    return [worker](Vx5Document &document, Range range, const QVariantMap &) {
        (document.*worker)(range);
        // An invalid QVariant means "no value"; handleToolScriptCommand turns it into an empty
        // answer.
        return QVariant();
    };
}

// The number goes straight to the document's worker. The table below uses 0 for ToUpper, 1 for
// ToLower and 2 for Capitalize.
ScriptToolRun toolChangingCase(int conversion)
{
    return [conversion](Vx5Document &document, Range range, const QVariantMap &) {
        document.doChangeCaseForRange(range, conversion);
        return QVariant();
    };
}

// The flag given replaces the stored one entirely, for this run.
ScriptToolRun toolConvertingWidth(bool toHalf)
{
    return [toHalf](Vx5Document &document, Range range, const QVariantMap &arguments) {
        const char *key =
            toHalf ? settingskey::fullToHalfWidthFlags : settingskey::halfToFullWidthFlags;
        // Read inside the closure, at each run, not when the table is built; otherwise a change of
        // the setting would go unnoticed until restart. No ToolSettingsForOneRun is needed,
        // because the flag is handed to the worker as a parameter.
        quint64 flag =
            platform::UserDefaults::standard().unsignedIntegerForKey(QString::fromLatin1(key));
        // The flag is read as hexadecimal text, even when the script passes a number: it is turned
        // into a string first.
        if (arguments.contains(QStringLiteral("convFlag")))
            flag = sc::ConvertHexadecimalStringToUInt64(
                arguments.value(QStringLiteral("convFlag")).toString());
        if (toHalf)
            document.doZenkakuToHankakuForRange(range, flag);
        else
            document.doHankakuToZenkakuForRange(range, flag);
        return QVariant();
    };
}

// Fills the settings the sort reads. The caller owns the settings object and must keep it until
// the sort is done, since its destruction undoes everything set here.
void takeSortToolOptions(ToolSettingsForOneRun &settings, const QVariantMap &arguments)
{
    auto &defaults = platform::UserDefaults::standard();
    // A unit other than character or word is passed over, and the user's stored unit then holds.
    // The setting stores 0 for characters and 1 for words.
    if (const auto unit = sc::fourCharCodeOf(arguments.value(QStringLiteral("unit")))) {
        if (*unit == sc::kChar || *unit == sc::kWord)
            settings.set(settingskey::sortUnit, *unit == sc::kChar ? 0 : 1);
    }
    if (arguments.contains(QStringLiteral("position"))) {
        // Scripts count positions from 1, the setting from 0: 1 becomes 0 and 5 becomes 4. Zero
        // and negative positions pass unchanged, so 0 and 1 mean the same place and -1 stays -1.
        const qint64 position = arguments.value(QStringLiteral("position")).toLongLong();
        settings.set(settingskey::sortPosition, position > 0 ? position - 1 : position);
    }
    settings.take(arguments, QStringLiteral("delimiter"), settingskey::sortDelimiter);
    // The options are one number made of bits. Starting from the current number keeps each option
    // the script does not mention as the user has it.
    qint64 options = defaults.integerForKey(QString::fromLatin1(settingskey::sortOptions));
    const std::pair<const char *, qint64> bits[] = {{"asNumber", 8},
                                                    {"descending", 1},
                                                    {"ignoreCase", 2},
                                                    {"ignoreWidth", 4},
                                                    {"yomiOrder", 16}};
    // An argument given as false clears its bit, which is why presence is tested apart from the
    // value. With 5 stored (descending 1, ignoreWidth 4), asNumber true and descending false give
    // 5 | 8 = 13, then 13 & ~1 = 12.
    for (const auto &[argument, bit] : bits) {
        const QString name = QString::fromLatin1(argument);
        if (arguments.contains(name))
            options = sc::flag(arguments, name) ? options | bit : options & ~bit;
    }
    settings.set(settingskey::sortOptions, options);
}

QVariant runSortTool(Vx5Document &document, Range range, const QVariantMap &arguments)
{
    // Has to be a named local declared before the sort: it is destroyed when the function returns,
    // so the options hold during sortRange and are gone afterwards. The other tools with settings
    // below are built the same way.
    ToolSettingsForOneRun settings;
    takeSortToolOptions(settings, arguments);
    document.sortRange(range);
    return QVariant();
}

QVariant runAddPrefixTool(Vx5Document &document, Range range, const QVariantMap &arguments)
{
    ToolSettingsForOneRun settings;
    settings.take(arguments, QStringLiteral("afterIndent"), settingskey::prefixAfterIndent);
    settings.take(arguments, QStringLiteral("prefixString"), settingskey::prefixString);
    // Chooses between two workers and is not a setting, so it is read directly. The prefix
    // settings taken above are in force for both.
    if (sc::flag(arguments, QStringLiteral("withHardWrapping")))
        document.doAddPrefixWithWrappingForRange(range);
    else
        document.doAddPrefixForRange(range);
    return QVariant();
}

QVariant runRemovePrefixesTool(Vx5Document &document, Range range, const QVariantMap &arguments)
{
    ToolSettingsForOneRun settings;
    // The same two keys as for adding a prefix, so the same arguments describe the prefix to add
    // and the one to remove.
    settings.take(arguments, QStringLiteral("afterIndent"), settingskey::prefixAfterIndent);
    settings.take(arguments, QStringLiteral("prefixString"), settingskey::prefixString);
    document.doRemovePrefixForRange(range);
    return QVariant();
}

QVariant runHardWrapTool(Vx5Document &document, Range range, const QVariantMap &arguments)
{
    ToolSettingsForOneRun settings;
    // Converted to a double before it is stored, where take would store whatever type the script
    // sent.
    if (arguments.contains(QStringLiteral("wrappingWidth")))
        settings.set(settingskey::trimmingWidth,
                     arguments.value(QStringLiteral("wrappingWidth")).toDouble());
    settings.take(arguments, QStringLiteral("removeLF"), settingskey::trimmingRemovesLineFeeds);
    settings.take(arguments, QStringLiteral("addPrefix"), settingskey::addPrefix);
    document.doHardWrapLinesForRange(range);
    return QVariant();
}

// The one table behind both the list of tool names and the running of a tool. A key is the
// command's exact name, case included; adding an entry here is enough to make the tool both listed
// and runnable.
const std::map<QString, ScriptToolRun> &scriptToolRuns()
{
    // Built at the first call and kept, so references to it stay valid. It holds functions and no
    // values of settings or documents, and can therefore serve every call.
    static const std::map<QString, ScriptToolRun> runs = {
        {QStringLiteral("KatakanaToHiragana"),
         toolWithoutOptions(&Vx5Document::doKatakanaToHiraganaForRange)},
        {QStringLiteral("HiraganaToKatakana"),
         toolWithoutOptions(&Vx5Document::doHiraganaToKatakanaForRange)},
        {QStringLiteral("KanjiToYomi"),
         toolWithoutOptions(&Vx5Document::doKanjiToHiraganaForRange)},
        {QStringLiteral("Capitalize"), toolChangingCase(2)},
        {QStringLiteral("ToLower"), toolChangingCase(1)},
        {QStringLiteral("ToUpper"), toolChangingCase(0)},
        {QStringLiteral("UnifyCharWidth"),
         toolWithoutOptions(&Vx5Document::doUnifyCharWidthForRange)},
        {QStringLiteral("ToHalfWidth"), toolConvertingWidth(true)},
        {QStringLiteral("ToFullWidth"), toolConvertingWidth(false)},
        {QStringLiteral("FullWidthSpacesToSingle"),
         toolWithoutOptions(&Vx5Document::doFullwidthSpaceToSingleForRange)},
        {QStringLiteral("RemovePrecedingSpaces"),
         toolWithoutOptions(&Vx5Document::doRemovePrecedingSpacesForRange)},
        {QStringLiteral("RemoveTailingSpaces"),
         toolWithoutOptions(&Vx5Document::doRemoveTailingSpacesForRange)},
        {QStringLiteral("TabToSpace"), toolWithoutOptions(&Vx5Document::doTabToSpaceForRange)},
        {QStringLiteral("SpaceToTab"), toolWithoutOptions(&Vx5Document::doSpaceToTabForRange)},
        {QStringLiteral("Uniq"),
         [](Vx5Document &document, Range range, const QVariantMap &arguments) {
             // The flag travels as a parameter, so there is no setting to put back.
             document.doRemoveDuplicateLinesForRange(
                 range, sc::flag(arguments, QStringLiteral("counter")));
             return QVariant();
         }},
        {QStringLiteral("Reverse"), toolWithoutOptions(&Vx5Document::doRevertLinesForRange)},
        {QStringLiteral("Sort"), runSortTool},
        {QStringLiteral("AddPrefix"), runAddPrefixTool},
        {QStringLiteral("RemovePrefixes"), runRemovePrefixesTool},
        {QStringLiteral("HardWrap"), runHardWrapTool},
        {QStringLiteral("RemoveLF"),
         [](Vx5Document &document, Range range, const QVariantMap &) {
             document.doRemveLFandTabForRange(range);
             return QVariant();
         }},
        {QStringLiteral("NormalizeUnicode"),
         [](Vx5Document &document, Range range, const QVariantMap &arguments) {
             // The one tool in the table that answers a value: the number the worker returns. The
             // cast gives the QVariant a fixed integer type.
             return QVariant(qlonglong(document.normalizeUnicodeWithDecompose(
                 sc::flag(arguments, QStringLiteral("decompose")), range)));
         }},
    };
    return runs;
}

} // namespace

QStringList Vx5DocumentScripting::toolCommandNames()
{
    // Collected once, since the table never changes after it is built. The names come out sorted,
    // as a std::map is walked in key order.
    static const QStringList names = [] {
        QStringList all;
        for (const auto &[name, run] : scriptToolRuns())
            all.append(name);
        return all;
    }();
    return names;
}

ScriptAnswer Vx5DocumentScripting::handleToolScriptCommand(const QString &command,
                                                           const QVariantMap &arguments)
{
    const auto it = scriptToolRuns().find(command);
    // An unknown name is refused before the selection is touched.
    if (it == scriptToolRuns().end())
        return sc::missingError(QStringLiteral("The text tool %1").arg(command));
    // Must come before selectedRange: it may change the selection, and the range read on the next
    // line is the one the tool works on.
    applySelectAll(arguments);
    const QVariant answer = it->second(m_document, selectedRange(), arguments);
    // Testing for validity instead of emptiness keeps a result of 0 as a value: a normalization
    // that returns 0 answers 0, not nothing.
    return answer.isValid() ? ScriptAnswer(answer) : ScriptAnswer();
}
