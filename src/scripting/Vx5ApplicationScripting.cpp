/*
 * Answers scripts that address the application itself: it lists documents, reads and writes a few
 * properties and runs commands by name. perform finds a handler in a static table and hands it the
 * argument map; an empty ScriptAnswer means there is nothing to report. Documents leave as a
 * ScriptDocumentRef holding a serial, and compareSide turns such a serial back into a document.
 * The front document's selected text is passed on to Vx5DocumentScripting. Shared state is reached
 * through the editor services, the user defaults, the mark list and the plug-in globals gComparo
 * and gVetrix, which are tested for null before use.
 */
#include "scripting/Vx5ApplicationScripting.h"

#include "document/Vx5Document.h"
#include "fileio/EncodingFitness.h"
#include "fileio/Vx5LoadCommandOptions.h"
#include "find/Vx5MarkListController.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5PluginManager.h"
#include "plugins/Vx5VetrixPlugin.h"
#include "scripting/Vx5DocumentScripting.h"
#include "scripting/Vx5MenuCommandRunner.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>

#include <functional>
#include <map>

namespace sc = scriptconventions;

namespace Vx5ApplicationScripting {

namespace {
// The platform's own encoding name wins over an IANA name. Nothing is answered for an empty or
// unknown name, and each caller decides what that means: a load goes on without an encoding, a
// conversion answers an empty text.
std::optional<platform::StringEncoding> encodingNamed(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (const platform::EncodingInfo *info = platform::Encodings::infoForName(name))
        return info->encoding;
    if (const platform::EncodingInfo *info = platform::Encodings::infoForIanaName(name))
        return info->encoding;
    return std::nullopt;
}

// A relative path would depend on the current directory of the process, and a "file:" URL does not
// begin with a slash, so both are refused. A NUL inside the text would end the path early in
// system calls that take C strings.
bool isLocalAbsolutePath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
}

Vx5Document *loadOne(const QString &path, bool useTab, QString *failure)
{
    return editorServices().handleLoad(path, useTab, failure);
}

using Handler = ScriptAnswer (*)(const QVariantMap &);

// perform and hasCommand both read this table, so a handler without an entry here cannot be
// reached by name.
const std::map<QString, Handler> &commandTable()
{
    static const std::map<QString, Handler> table = {
        {QStringLiteral("Activate"), &handleActivateScriptCommand},
        {QStringLiteral("Load"), &handleLoadScriptCommand},
        {QStringLiteral("Compare"), &handleCompareScriptCommand},
        {QStringLiteral("Convert"), &handleConvertScriptCommand},
        {QStringLiteral("DoMenu"), &handleDoMenuScriptCommand},
        {QStringLiteral("ClearFindResults"), &handleClearFindResultsScriptCommand},
        {QStringLiteral("GetVetrixVersion"), &handleGetVetrixVersionScriptCommand},
        {QStringLiteral("ClearErrorResults"), &handleClearErrorResultsScriptCommand},
        {QStringLiteral("SaveErrorResults"), &handleSaveErrorResultsScriptCommand},
    };
    return table;
}

ScriptError vetrixMissing()
{
    return sc::error(ScriptErrorKind::InternalInconsistency,
                     QStringLiteral("Vetrix X has not been installed."));
}
} // namespace

// Windows without a controller or a current document are left out, so a position in this list can
// differ from the position among the windows. makeDocument counts its index in this list.
QList<Vx5Document *> orderedDocuments()
{
    QList<Vx5Document *> documents;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows()) {
        if (!window->windowController())
            continue;
        if (Vx5Document *document = Vx5Document::currentDocumentForWindow(window))
            documents.append(document);
    }
    return documents;
}

// The first match from the front wins when two documents share a display name. Documents in tabs
// that are not selected are not searched.
Vx5Document *documentByName(const QString &name)
{
    for (Vx5Document *document : orderedDocuments()) {
        if (document->displayName() == name)
            return document;
    }
    return nullptr;
}

// The reference holds the serial and not the pointer, so an answer can outlive its document. Null
// gives an invalid value, which scripts get as nothing.
QVariant documentValue(Vx5Document *document)
{
    return document ? QVariant::fromValue(ScriptDocumentRef{document->serial()}) : QVariant();
}

ScriptAnswer everyDocument()
{
    QVariantList list;
    for (Vx5Document *document : editorServices().documentsFrontToBack())
        list.append(documentValue(document));
    return QVariant(list);
}

// An unknown key is an error, but a known key with nothing behind it is not: "selectedtext"
// without a front document answers nothing.
ScriptAnswer valueForKey(const QString &key)
{
    if (key == QLatin1String("orderedDocuments")) {
        QVariantList list;
        for (Vx5Document *document : orderedDocuments())
            list.append(documentValue(document));
        return QVariant(list);
    }
    if (key == QLatin1String("language"))
        return QVariant(platform::localizedString(QStringLiteral("Language")));
    if (key == QLatin1String("usetab"))
        return QVariant(
            platform::UserDefaults::standard().boolForKey(settingskey::alwaysOpenWithTab));
    if (key == QLatin1String("selectedtext")) {
        Vx5Document *front = editorServices().currentDocumentOfNthWindow(1);
        if (!front)
            return {};
        return Vx5DocumentScripting(*front).valueForKey(key);
    }
    return sc::error(ScriptErrorKind::InvalidArgument,
                     QStringLiteral("Unknown property \"%1\".").arg(key));
}

// "language" and "orderedDocuments" can only be read; writing them is accepted without effect,
// while an unknown key is an error.
ScriptAnswer setValueForKey(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("usetab")) {
        auto &defaults = platform::UserDefaults::standard();
        // The setting is stored only when it changes.
        if (defaults.boolForKey(settingskey::alwaysOpenWithTab) != value.toBool())
            defaults.setBool(settingskey::alwaysOpenWithTab, value.toBool());
        return {};
    }
    if (key == QLatin1String("selectedtext")) {
        Vx5Document *front = editorServices().currentDocumentOfNthWindow(1);
        if (!front || !value.isValid())
            return {};
        return Vx5DocumentScripting(*front).setValueForKey(key, value);
    }
    if (key == QLatin1String("language") || key == QLatin1String("orderedDocuments"))
        return {};
    return sc::error(ScriptErrorKind::InvalidArgument,
                     QStringLiteral("Unknown property \"%1\".").arg(key));
}

bool hasCommand(const QString &name)
{
    return commandTable().count(name) > 0;
}

// The argument names are not checked here: the map goes to the handler as it came, and a handler
// simply does not see a name it never asks for.
ScriptAnswer perform(const QString &command, const QVariantMap &arguments)
{
    const auto it = commandTable().find(command);
    if (it == commandTable().end())
        return sc::error(ScriptErrorKind::InvalidArgument,
                         QStringLiteral("Unknown command \"%1\".").arg(command));
    return it->second(arguments);
}

ScriptAnswer handleActivateScriptCommand(const QVariantMap &)
{
    if (Vx5Document *front = editorServices().currentDocumentOfNthWindow(1))
        front->showWindow();
    return {};
}

namespace {
// The paths a load names, or why its arguments are refused.
struct LoadPaths
{
    QStringList paths;
    // Remembers the shape of the request, so that one path given as text is answered with one
    // document and a list with a list.
    bool single = false;
    std::optional<ScriptError> refusal;
};

// Both loadRefusal and the load handler decide through this method, so an early question and the
// real load refuse the same arguments for the same reason.
LoadPaths loadPathsOf(const QVariantMap &arguments)
{
    const QVariant path = arguments.value(QStringLiteral("path"));
    LoadPaths load;
    load.single = path.typeId() == QMetaType::QString;
    if (load.single) {
        load.paths = {path.toString()};
    } else if (path.typeId() == QMetaType::QStringList) {
        load.paths = path.toStringList();
    } else if (path.typeId() == QMetaType::QVariantList) {
        for (const QVariant &each : path.toList()) {
            // Entries that are not text are skipped. If none is left, paths stays empty without a
            // refusal and the load answers nothing.
            if (each.typeId() == QMetaType::QString)
                load.paths.append(each.toString());
        }
    } else {
        // An absent argument gives an invalid value, which ends here together with numbers and
        // other types.
        load.refusal =
            sc::error(ScriptErrorKind::InvalidArgument, QStringLiteral("\"path\" is missing."));
        return load;
    }
    // One bad path refuses the whole list before a file is opened. The first bad one is named in
    // the error.
    for (const QString &each : std::as_const(load.paths)) {
        if (!isLocalAbsolutePath(each)) {
            load.refusal = sc::error(ScriptErrorKind::InvalidArgument,
                                     QStringLiteral("Not an absolute local path: %1").arg(each));
            break;
        }
    }
    return load;
}
} // namespace

std::optional<ScriptError> loadRefusal(const QVariantMap &arguments)
{
    return loadPathsOf(arguments).refusal;
}

// A path that fails keeps the answer the load command always gave: a Failed error naming the
// file. A list answers the documents that opened and fails only when none did.
ScriptAnswer handleLoadScriptCommand(const QVariantMap &arguments)
{
    const LoadPaths load = loadPathsOf(arguments);
    if (load.refusal)
        return *load.refusal;
    const QStringList &paths = load.paths;
    // An empty list has to end here; further down, no opened document would count as a failure,
    // with an empty message.
    if (paths.isEmpty())
        return {};
    Vx5LoadCommandOptions options;
    options.encoding = encodingNamed(arguments.value(QStringLiteral("encoding")).toString());
    options.forcePlain = sc::flag(arguments, QStringLiteral("forceplain"));
    // The encoding and the forceplain flag are not passed to loadOne. This named object is built
    // from them and lives until the handler returns, so it covers the whole loop.
    const Vx5LoadCommandOptions::Scope scope(options);
    const bool useTab = sc::flag(arguments, QStringLiteral("usetab"));
    QVariantList opened;
    QStringList failures;
    for (const QString &each : std::as_const(paths)) {
        QString failure;
        if (Vx5Document *document = loadOne(each, useTab, &failure)) {
            // The opening is completed before the reference is handed out, so the script's next
            // command does not meet a half-opened document.
            document->finishOpeningNow();
            opened.append(documentValue(document));
        } else
            failures.append(failure);
    }
    // With three paths of which one fails, the two opened documents are answered and the failure
    // text is dropped. The texts are used, one to a line, only when nothing opened.
    if (opened.isEmpty())
        return ScriptError{ScriptErrorKind::Failed, failures.join(QLatin1Char('\n'))};
    if (load.single)
        return opened.first();
    return QVariant(opened);
}

namespace {
// A side of the compare command: a document, or a path opened in a new window.
Vx5Document *compareSide(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<ScriptDocumentRef>())
        return Vx5Document::documentForSerial(value.value<ScriptDocumentRef>().serial);
    // An absent side is an invalid value and gives null as well, which leaves that side unset.
    if (value.userType() != QMetaType::QString)
        return nullptr;
    return editorServices().openFileInWindow(value.toString(), newWindowController());
}
} // namespace

ScriptAnswer handleCompareScriptCommand(const QVariantMap &arguments)
{
    if (!gComparo)
        return sc::error(ScriptErrorKind::InternalInconsistency,
                         QStringLiteral("Comparo X has not been installed."));
    Vx5Document *left = nullptr;
    Vx5Document *right = nullptr;
    const QString leftKey = QStringLiteral("leftFile");
    const QString rightKey = QStringLiteral("rightFile");
    // The two front windows are taken only when neither side is named; with one side named, the
    // other is not filled in from them. value() answers null past the end of the list, so fewer
    // than two documents do no harm.
    if (!arguments.contains(leftKey) && !arguments.contains(rightKey)) {
        const QList<Vx5Document *> front = orderedDocuments();
        left = front.value(0);
        right = front.value(1);
    } else {
        left = compareSide(arguments.value(leftKey));
        right = compareSide(arguments.value(rightKey));
    }
    // A document is not compared with itself: naming it twice sets the left side only.
    if (left && right == left)
        right = nullptr;
    if (left)
        gComparo->setLeftDocument(left);
    if (right)
        gComparo->setRightDocument(right);
    // The answer goes out at once, and the panel is asked for with a delay of one second.
    gComparo->openComparePanelAfterSecs(1.0);
    return {};
}

ScriptAnswer handleConvertScriptCommand(const QVariantMap &arguments)
{
    const std::optional<platform::StringEncoding> encoding =
        encodingNamed(arguments.value(QStringLiteral("targetEncoding")).toString());
    // An unknown target encoding is answered with an empty text, not with an error.
    if (!encoding)
        return QVariant(QString());
    const std::optional<LineEnding> lineEndings =
        sc::lineEndingsOfCode(arguments.value(QStringLiteral("targetLineEndings")));
    // A line-ending code that is absent or unreadable counts as LF.
    const QByteArray escaped =
        URLStringInEncoding(arguments.value(QStringLiteral("sourceString")).toString(), *encoding,
                            lineEndings.value_or(LineEnding::LF));
    if (sc::flag(arguments, QStringLiteral("rawData")))
        return QVariant(escaped);
    // Latin-1 maps each byte to one character, so the text holds the same values as the raw bytes.
    return QVariant(QString::fromLatin1(escaped));
}

// The null stands for the document: the item is run without one, unlike DoMenu sent to a document,
// which passes its own.
ScriptAnswer handleDoMenuScriptCommand(const QVariantMap &arguments)
{
    return QVariant(Vx5MenuCommandRunner::executeMenuItem(
        arguments.value(QStringLiteral("item")).toString(), nullptr));
}

ScriptAnswer handleClearFindResultsScriptCommand(const QVariantMap &)
{
    Vx5MarkListController::sharedInstance()->clearButtonClicked(nullptr);
    return {};
}

// Unlike the other two Vetrix commands this one gives no error without the plug-in, so a script
// can use it to ask whether the plug-in is there.
ScriptAnswer handleGetVetrixVersionScriptCommand(const QVariantMap &)
{
    return QVariant(gVetrix ? gVetrix->versionString() : QStringLiteral("0.0"));
}

ScriptAnswer handleClearErrorResultsScriptCommand(const QVariantMap &)
{
    if (!gVetrix)
        return vetrixMissing();
    gVetrix->clearErrorResults();
    return {};
}

ScriptAnswer handleSaveErrorResultsScriptCommand(const QVariantMap &arguments)
{
    if (!gVetrix)
        return vetrixMissing();
    gVetrix->svaeErrorResultsTo(arguments.value(QStringLiteral("filePath")).toString(),
                                sc::flag(arguments, QStringLiteral("tabSeparated")));
    return {};
}

ScriptAnswer makeDocument(int index)
{
    // Taken before the new document exists; otherwise it could appear in the list itself and shift
    // the positions that index refers to.
    const QList<Vx5Document *> before = orderedDocuments();
    Vx5Document *document = Vx5Document::makeScriptedDocument();
    if (!document)
        return sc::error(ScriptErrorKind::Failed, QStringLiteral("No new document could be made."));
    document->setSelectedRange(platform::Range{0, 0}, false, false);
    // The new document starts out as unchanged, whatever its creation did to the edited mark.
    document->setDocumentEdited(false);
    // At index n > 0 the new window goes directly behind the window of the document listed at
    // n - 1 (the last one, past the end); at 0 it comes to the front with the keyboard.
    const qsizetype ahead = std::min<qsizetype>(index, before.size()) - 1;
    if (ahead >= 0)
        document->window()->orderBehind(before.at(ahead)->window());
    else
        document->makeFirstResponder();
    return documentValue(document);
}

} // namespace Vx5ApplicationScripting
