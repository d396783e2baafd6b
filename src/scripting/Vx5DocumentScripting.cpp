/*
 * Runs script commands and property access on one document, m_document. perform looks in a static
 * table first and then among the tool commands; valueForKey and setValueForKey branch on the key.
 * Ranges arrive as 1-based records and are checked against the text length before they become a
 * selection. Save, close and print can wait in a nested event loop, during which the document may
 * be deleted, so they hold it by a QPointer and test it afterwards. The find commands share one
 * Vx5TextFinder, whose loadUI is called before each search.
 */
#include "scripting/Vx5DocumentScripting.h"

#include "document/Vx5BookMark.h"
#include "document/Vx5Document.h"
#include "document/Vx5PrintJob.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/RtfWriter.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "host/DocumentWindow.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "scripting/Vx5MenuCommandRunner.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

using platform::Range;
namespace sc = scriptconventions;

namespace {

using DocumentCommandHandler =
    std::function<ScriptAnswer(Vx5DocumentScripting &, const QVariantMap &)>;

// Makes one table entry: the command name and a lambda that calls the member on the object it is
// given. The lambda captures nothing, so the static table is not tied to one document.
#define VX_COMMAND(name, method)                                                                   \
    {                                                                                              \
        QStringLiteral(name),                                                                      \
            [](Vx5DocumentScripting &s, const QVariantMap &a) { return s.method(a); }              \
    }

// The map keeps the names sorted, which gives commandNames its order. A handler without an entry
// here cannot be reached through perform.
const std::map<QString, DocumentCommandHandler> &documentCommandTable()
{
    static const std::map<QString, DocumentCommandHandler> table = {
        VX_COMMAND("Save", handleSaveScriptCommand),
        VX_COMMAND("Close", handleCloseScriptCommand),
        VX_COMMAND("Print", handlePrintScriptCommand),
        VX_COMMAND("DoMenu", handleDoMenuScriptCommand),
        VX_COMMAND("Activate", handleActivateScriptCommand),
        VX_COMMAND("Bookmark", handleBookmarkScriptCommand),
        VX_COMMAND("ClearFindResults", handleClearFindResultsScriptCommand),
        VX_COMMAND("ClearBookMarks", handleClearBookMarksScriptCommand),
        VX_COMMAND("AddFindResult", handleAddFindResultCommand),
        VX_COMMAND("DisplayShortMsg", handleDisplayShortMsgCommand),
        VX_COMMAND("Jump", handleJumpCommand),
        VX_COMMAND("Find", handleFindScriptCommand),
        VX_COMMAND("Replace", handleReplaceScriptCommand),
        VX_COMMAND("ReplaceAll", handleReplaceAllScriptCommand),
        VX_COMMAND("FindAll", handleFindAllScriptCommand),
        VX_COMMAND("MultiReplace", handleMultiReplaceScriptCommand),
        VX_COMMAND("StackUndo", handleStackUndoScriptCommand),
        VX_COMMAND("IsXHTML", handleIsXHTMLScriptCommand),
        VX_COMMAND("GetHTMLDoctype", handleGetHTMLDoctypeScriptCommand),
        VX_COMMAND("SelectElement", handleSelectElementScriptCommand),
        VX_COMMAND("SelectTag", handleSelectTagScriptCommand),
        VX_COMMAND("GetTagName", handleGetTagNameScriptCommand),
        VX_COMMAND("GetAttributes", handleGetAttributesScriptCommand),
        VX_COMMAND("SelectAttribute", handleSelectAttributeScriptCommand),
        VX_COMMAND("SetAttribute", handleSetAttributeScriptCommand),
        VX_COMMAND("ValidateHTML", handleValidateHTMLScriptCommand),
        VX_COMMAND("CheckLinks", handleCheckLinksScriptCommand),
        VX_COMMAND("RecursiveCheck", handleRecursiveCheckScriptCommand),
        VX_COMMAND("CorrectHTML", handleCorrectHTMLScriptCommand),
        VX_COMMAND("MinimizeHTML", handleMinimizeHTMLScriptCommand),
        VX_COMMAND("BeautifyHTML", handleBeautifyHTMLScriptCommand),
        VX_COMMAND("IsEmptyElement", handleIsEmptyElementScriptCommand),
        VX_COMMAND("ConvertToRelativeURL", handleConvertToRelativeURLScriptCommand),
        VX_COMMAND("GetVetrixVersion", handleGetVetrixVersionScriptCommand),
        VX_COMMAND("ClearErrorResults", handleClearErrorResultsScriptCommand),
        VX_COMMAND("SaveErrorResults", handleSaveErrorResultsScriptCommand),
    };
    return table;
}
#undef VX_COMMAND

// Accepts plain text as well as the map that richTextValue answers, so a value that was read can
// be written back. Only its "text" is used, and a map without that key gives an empty text.
QString textOfScriptValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(QStringLiteral("text")).toString();
    return value.toString();
}

// Only Replace passes false for withWordBits, so entireWord and startWith have no effect there. An
// empty argument map gives IgnoreCase alone.
unsigned scriptFindOptions(const QVariantMap &arguments, bool withWordBits)
{
    unsigned option = 0;
    // The script's flag is the opposite of the option bit: without caseSensitive the search
    // ignores case.
    if (!sc::flag(arguments, QStringLiteral("caseSensitive")))
        option |= FindOption::IgnoreCase;
    if (sc::flag(arguments, QStringLiteral("grep")))
        option |= FindOption::RegularExpression;
    if (withWordBits) {
        if (sc::flag(arguments, QStringLiteral("entireWord")))
            option |= FindOption::WholeWord;
        if (sc::flag(arguments, QStringLiteral("startWith")))
            option |= FindOption::WordStart;
    }
    return option;
}

// Paragraphs counted on the text itself: the line tables are built lazily, for the views.
bool scriptEndsParagraph(const QString &text, qsizetype index)
{
    // The index must lie inside the text. CR LF counts once, at the LF: in "a\r\nb" index 1
    // answers false and index 2 true, while a CR alone ends a paragraph by itself.
    const QChar c = text.at(index);
    if (c == QLatin1Char('\r'))
        return index + 1 >= text.size() || text.at(index + 1) != QLatin1Char('\n');
    return c == QLatin1Char('\n') || c == QChar(0x2029);
}

// Counts the separators before index, which gives a 0-based paragraph number: in "a\nb", index 1
// is still paragraph 0 and index 2 is paragraph 1. Each call scans from the start of the text, and
// an index past the end is treated as the end.
qint64 scriptParagraphIndexOf(const QString &text, qsizetype index)
{
    qint64 paragraph = 0;
    for (qsizetype i = 0; i < std::min(index, text.size()); ++i) {
        if (scriptEndsParagraph(text, i))
            ++paragraph;
    }
    return paragraph;
}

// The paragraph with its separator; beyond the last one, the end of the text.
Range scriptParagraphRange(const QString &text, qint64 paragraph)
{
    qsizetype start = 0;
    // Each separator uses up one paragraph, and start moves just behind it. For paragraph 1 of
    // "a\nb" the loop ends with start at 2.
    for (qsizetype i = 0; i < text.size() && paragraph > 0; ++i) {
        if (scriptEndsParagraph(text, i)) {
            --paragraph;
            start = i + 1;
        }
    }
    // A count that is left over means the text has fewer paragraphs. After a final separator there
    // is still an empty one: paragraph 1 of "a\n" is the range {2, 0}.
    if (paragraph > 0)
        return Range{text.size(), 0};
    qsizetype end = start;
    while (end < text.size() && !scriptEndsParagraph(text, end))
        ++end;
    // The separator belongs to the range, but the last paragraph may have none, so the end is held
    // to the text size. In "a\r\nb" paragraph 0 stops at the LF, index 2, and becomes {0, 3} with
    // both characters of the break.
    return Range{start, std::min(end + 1, text.size()) - start};
}
} // namespace

// This list is kept by hand beside valueForKey and setValueForKey, which do not read it. A new key
// needs an entry here and a branch in both.
const QStringList &Vx5DocumentScripting::propertyKeys()
{
    static const QStringList keys = {
        QStringLiteral("fileName"),          QStringLiteral("lastComponentOfFileName"),
        QStringLiteral("selectedrange"),     QStringLiteral("selectedtext"),
        QStringLiteral("textStorage"),       QStringLiteral("doctype"),
        QStringLiteral("lineendings"),       QStringLiteral("encoding"),
        QStringLiteral("richtext"),          QStringLiteral("length"),
        QStringLiteral("defaultattributes"), QStringLiteral("selectedattributerun"),
        QStringLiteral("selectedparagraph"), QStringLiteral("modified"),
    };
    return keys;
}

// Table commands come first, in sorted order, followed by the tool commands.
QStringList Vx5DocumentScripting::commandNames()
{
    QStringList names;
    for (const auto &[name, handler] : documentCommandTable())
        names.append(name);
    return names + toolCommandNames();
}

bool Vx5DocumentScripting::hasCommand(const QString &name)
{
    return documentCommandTable().count(name) || toolCommandNames().contains(name);
}

// The table is asked before the tools, so a name found in both would run the table's handler.
// Tools share one handler, which is why the command name is passed along with the arguments.
ScriptAnswer Vx5DocumentScripting::perform(const QString &command, const QVariantMap &arguments)
{
    if (auto it = documentCommandTable().find(command); it != documentCommandTable().end())
        return it->second(*this, arguments);
    if (toolCommandNames().contains(command))
        return handleToolScriptCommand(command, arguments);
    return sc::error(ScriptErrorKind::InvalidArgument,
                     QStringLiteral("Unknown command \"%1\".").arg(command));
}

// --- properties

Range Vx5DocumentScripting::selectedRange() const
{
    return m_document.selectedRange();
}

qint64 Vx5DocumentScripting::textLength() const
{
    return m_document.textStorage()->length();
}

// The names are fixed and not localized, so a script can compare them whatever language the editor
// runs in. A code without a case gets the last text.
QString Vx5DocumentScripting::documentTypeName(int typeCode)
{
    switch (typeCode) {
    case DocumentTypeRTF:
        return QStringLiteral("Rich Text (RTF)");
    case DocumentTypeRTFD:
        return QStringLiteral("Rich Text with Graphics");
    case DocumentTypeHTMLSource:
        return QStringLiteral("HTML Document");
    case DocumentTypeSimpleText:
        return QStringLiteral("SimpleText Document");
    case DocumentTypeOldOwnFormat:
        return QStringLiteral("Vellox4.0 Document");
    case DocumentTypePlainText:
        return QStringLiteral("Plain Text");
    case DocumentTypeWord:
        return QStringLiteral("MS Word Document");
    case DocumentTypeTextClipping:
        return QStringLiteral("Text Clipping");
    case DocumentTypeWordXML:
        return QStringLiteral("MS Word XML");
    case DocumentTypeHTMLRich:
        return QStringLiteral("Rich Text (HTML)");
    case DocumentTypeWebArchive:
        return QStringLiteral("Web Archive");
    case DocumentTypeOfficeOpenXML:
        return QStringLiteral("MS Word 2007");
    case DocumentTypeOpenDocument:
        return QStringLiteral("Open Document");
    default:
        return QStringLiteral("Unknown Document Type");
    }
}

// Rich text reads as its characters and their RTF.
QVariant Vx5DocumentScripting::richTextValue(Range range) const
{
    const QString text = m_document.textStorage()->string().mid(range.location, range.length);
    // The writer gets the characters and the user defaults, not the attributes held in the text
    // storage.
    const QByteArray rtf =
        RtfWriter::withRichFont(text, platform::UserDefaults::standard()).rtfDocument();
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("rtf"), rtf}};
}

// Colors come from the document, but font name and size come from the user defaults, from the rich
// or the plain pair according to the document's present mode.
QVariantMap Vx5DocumentScripting::defaultAttributes() const
{
    const bool rich = m_document.isRichText();
    const auto &defaults = platform::UserDefaults::standard();
    return QVariantMap{
        {QStringLiteral("forecolor"), m_document.foreColor().name()},
        {QStringLiteral("backcolor"), m_document.backColor().name()},
        {QStringLiteral("charfont"),
         defaults.stringForKey(rich ? settingskey::richFontName : settingskey::plainFontName)},
        {QStringLiteral("charsize"),
         defaults.doubleForKey(rich ? settingskey::richFontSize : settingskey::plainFontSize)},
    };
}

// Gives the number of the first run or paragraph touched, counted from 1, and how many are
// touched. For "a\nb\nc" with the selection {2, 3}, the start lies in paragraph 1 and the last
// selected character, index 4, in paragraph 2, so the record is loc 2, len 2.
ScriptAnswer Vx5DocumentScripting::runOrParagraphRecord(bool runs) const
{
    const Range selection = selectedRange();
    const qsizetype start = selection.location;
    const qsizetype end = selection.end();
    qint64 first = 0;
    qint64 last = 0;
    if (runs) {
        first = m_document.attributeRunIndexOfCharacter(start);
        // The end of a range is the index behind its last character, hence end - 1; at 0 there is
        // no character before it.
        last = end > 0 ? m_document.attributeRunIndexOfCharacter(end - 1) : 0;
    } else {
        const QString &text = m_document.textStorage()->string();
        first = scriptParagraphIndexOf(text, start);
        // A caret counts as touching the paragraph it stands in, so len is 1. Without the length
        // test a caret at index 2 of "a\nb" would take its last paragraph from index 1, the one
        // before, and len would be 0.
        last = end > 0 && selection.length > 0 ? scriptParagraphIndexOf(text, end - 1) : first;
    }
    return QVariant(sc::recordOf(first + 1, last - first + 1));
}

// A property that does not apply answers an invalid value and not an error: the file name of an
// untitled document, or the encoding of rich text.
ScriptAnswer Vx5DocumentScripting::valueForKey(const QString &key) const
{
    if (key == QLatin1String("fileName"))
        return m_document.isUntitled() ? QVariant() : QVariant(m_document.documentName());
    if (key == QLatin1String("lastComponentOfFileName"))
        return QVariant(m_document.displayName());
    if (key == QLatin1String("selectedrange"))
        return QVariant(sc::recordOfRange(selectedRange()));
    if (key == QLatin1String("selectedtext"))
        return richTextValue(selectedRange());
    if (key == QLatin1String("textStorage"))
        return richTextValue(Range{0, qsizetype(textLength())});
    if (key == QLatin1String("doctype"))
        return QVariant(documentTypeName(m_document.revertDocumentType()));
    if (key == QLatin1String("lineendings")) {
        // Rich text has no line endings of its own to report here and reads as LF.
        const LineEnding lineEndings =
            m_document.isRichText() ? LineEnding::LF : m_document.openLineEndings();
        // The code goes out as a number; lineEndingsOfCode accepts that form as well as text, so
        // the value can be set again.
        return QVariant(quint32(sc::codeOfLineEndings(lineEndings)));
    }
    if (key == QLatin1String("encoding")) {
        if (m_document.isRichText())
            return QVariant();
        return QVariant(platform::Encodings::name(m_document.openNSEncoding()));
    }
    if (key == QLatin1String("richtext"))
        return QVariant(m_document.isRichText());
    if (key == QLatin1String("length"))
        return QVariant(textLength());
    if (key == QLatin1String("defaultattributes"))
        return QVariant(defaultAttributes());
    if (key == QLatin1String("selectedattributerun"))
        return runOrParagraphRecord(true);
    if (key == QLatin1String("selectedparagraph"))
        return runOrParagraphRecord(false);
    if (key == QLatin1String("modified"))
        return QVariant(m_document.isDocumentEdited());
    return sc::error(ScriptErrorKind::InvalidArgument,
                     QStringLiteral("Unknown property \"%1\".").arg(key));
}

// Values that cannot be used are mostly ignored with an empty answer. Errors are kept for a range
// outside the text and for a key that is not known.
ScriptAnswer Vx5DocumentScripting::setValueForKey(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("fileName")) {
        // An empty name, which is also what an invalid value converts to, leaves the document's
        // name as it is.
        if (!value.toString().isEmpty())
            m_document.setDocumentName(value.toString());
        return {};
    }
    if (key == QLatin1String("lastComponentOfFileName")) {
        rename(value.toString());
        return {};
    }
    if (key == QLatin1String("selectedrange")) {
        const std::optional<sc::RangeRecord> record = sc::readRangeRecord(value);
        if (!record)
            return {};
        // A value without loc or len was ignored above; a complete record that does not fit the
        // text is an error. The check has to come before rangeOfRecord, which converts without
        // looking.
        if (!sc::isValidRangeRecord(*record, textLength()))
            return sc::invalidRangeError();
        m_document.setSelectedRange(sc::rangeOfRecord(*record), false, false);
        return {};
    }
    if (key == QLatin1String("selectedattributerun"))
        return selectRecord(value, true);
    if (key == QLatin1String("selectedparagraph"))
        return selectRecord(value, false);
    if (key == QLatin1String("selectedtext")) {
        // Only an invalid value is ignored. An empty text is valid and deletes the selection.
        if (value.isValid())
            replaceSelection(textOfScriptValue(value));
        return {};
    }
    if (key == QLatin1String("textStorage")) {
        replaceAllText(textOfScriptValue(value));
        return {};
    }
    if (key == QLatin1String("lineendings")) {
        if (m_document.isRichText())
            return {};
        if (const std::optional<LineEnding> code = sc::lineEndingsOfCode(value))
            m_document.changeLineEndingFromToolbar(*code);
        return {};
    }
    if (key == QLatin1String("encoding"))
        return setEncoding(value);
    if (key == QLatin1String("richtext")) {
        // The document offers a switch and not a setter, so it is used only when the wanted state
        // differs; otherwise asking for rich text twice would turn it off again.
        if (value.toBool() != m_document.isRichText())
            m_document.doToggleRich();
        return {};
    }
    if (key == QLatin1String("doctype") || key == QLatin1String("length") ||
        key == QLatin1String("defaultattributes") || key == QLatin1String("modified"))
        return {}; // accepted and ignored
    return sc::error(ScriptErrorKind::InvalidArgument,
                     QStringLiteral("Unknown property \"%1\".").arg(key));
}

// Here loc and len count runs or paragraphs, not characters. The selection goes from the start of
// the first one to the end of the last one.
ScriptAnswer Vx5DocumentScripting::selectRecord(const QVariant &value, bool runs)
{
    const std::optional<sc::RangeRecord> record = sc::readRangeRecord(value);
    if (!record)
        return {};
    // The text length serves as a rough upper limit for the numbers. A paragraph number within it
    // but past the last paragraph gets through and selects at the end of the text, as
    // scriptParagraphRange answers for it.
    if (!sc::isValidRangeRecord(*record, textLength()))
        return sc::invalidRangeError();
    const qsizetype firstIndex = qsizetype(record->loc - 1);
    // loc 2 with len 3 means numbers 2, 3 and 4, which are indexes 1 to 3, and 2 + 3 - 2 = 3. With
    // len 0 the result lies before firstIndex and can be -1, so it is used only when len is above
    // 0.
    const qsizetype lastIndex = qsizetype(record->loc + record->len - 2);
    const auto rangeOf = [this, runs](qsizetype index) {
        return runs ? m_document.characterRangeForAttributeRunIndex(index)
                    : scriptParagraphRange(m_document.textStorage()->string(), index);
    };
    const Range first = rangeOf(firstIndex);
    // len 0: an empty selection at the start of the run or paragraph numbered loc.
    const qsizetype end = record->len > 0 ? rangeOf(lastIndex).end() : first.location;
    // Keeps the length from going below zero should the last range end before the first one
    // starts.
    const qsizetype start = std::min(first.location, end);
    m_document.setSelectedRange(Range{start, end - start}, false, false);
    return {};
}

// An untitled document has no path to change, so only its tab label and window title take the
// name. Otherwise the last part of the path is exchanged: "/a/b.txt" with the name "c.txt" becomes
// "/a/c.txt".
void Vx5DocumentScripting::rename(const QString &name)
{
    if (name.isEmpty())
        return;
    if (m_document.isUntitled()) {
        // The document may be without a window, and the window without a widget; each is tested
        // before it is used.
        if (DocumentWindow *window = m_document.documentWindow()) {
            window->setTabLabel(&m_document, name);
            if (QWidget *widget = window->windowWidget())
                widget->setWindowTitle(name);
        }
        return;
    }
    m_document.setDocumentName(QFileInfo(m_document.documentName()).dir().filePath(name));
}

ScriptAnswer Vx5DocumentScripting::setEncoding(const QVariant &value)
{
    // The value is turned into text first, so a number and the same number written as text are
    // treated alike. It is tried as an encoding name, then as an IANA name, and last as a number.
    const QString text = value.toString();
    std::optional<platform::StringEncoding> encoding;
    if (const platform::EncodingInfo *info = platform::Encodings::infoForName(text))
        encoding = info->encoding;
    else if (const platform::EncodingInfo *iana = platform::Encodings::infoForIanaName(text))
        encoding = iana->encoding;
    else {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        // 0, −1 and numbers no encoding has are ignored: saving would fail on them later.
        if (ok && number != 0 && number != -1 && number > 0 && number <= 0xFFFFFFFF &&
            platform::Encodings::isAvailable(platform::stringEncodingFromNumber(quint32(number))))
            encoding = platform::stringEncodingFromNumber(quint32(number));
    }
    // An encoding that cannot be found and a rich text document both leave things as they are,
    // without an error.
    if (!encoding || m_document.isRichText())
        return {};
    m_document.changeEncodingFromToolbar(*encoding);
    return {};
}

void Vx5DocumentScripting::replaceSelection(const QString &text)
{
    platform::TextViewBase *view = m_document.firstTextView();
    if (!view)
        return;
    // Read before the replacement, because replacing can move the selection and the start is
    // needed again below.
    const Range range = selectedRange();
    if (m_document.isRichText()) {
        view->replaceCharacters(range, text); // takes the attributes of what it replaces
    } else {
        // Plain text gets the document's default attributes explicitly and does not depend on what
        // stood in the range before.
        view->replaceCharacters(
            range, platform::AttributedString(text, m_document.defaultTextAttributes(false)));
    }
    // The inserted text ends up selected, its length counted in the new text: three characters
    // replaced by five leave five selected.
    m_document.setSelectedRange(Range{range.location, text.size()}, false, false);
}

// Through the first text view, so the change is one undo step with the usual notices.
void Vx5DocumentScripting::replaceAllText(const QString &text)
{
    platform::TextViewBase *view = m_document.firstTextView();
    if (!view)
        return;
    // The whole text gets one set of default attributes, so in a rich document the earlier
    // formatting is not carried over.
    view->replaceCharacters(Range{0, qsizetype(textLength())},
                            platform::AttributedString(
                                text, m_document.defaultTextAttributes(m_document.isRichText())));
}

// --- basic commands

// The save may ask the user first (the encoding cannot hold a character, the format changes):
// the answer waits for the end of the save, whatever the user chose.
SaveOutcome Vx5DocumentScripting::saveInPlace(const QString &path)
{
    // The name has to be set before the save starts, as the save call below is not given a path.
    if (!path.isEmpty())
        m_document.setDocumentName(path);
    // The wait below runs an event loop, in which the document can be closed and deleted.
    QPointer<Vx5Document> document(&m_document);
    // The callback may still be called after this method has returned, for example when the wait
    // ended because the document was destroyed. The shared pointer keeps the place it writes to
    // alive.
    auto outcome = std::make_shared<std::optional<SaveOutcome>>();
    QEventLoop waiting;
    // Becomes null when the loop goes out of scope, so a late callback does not call quit on a
    // dead object.
    QPointer<QEventLoop> waitingLoop(&waiting);
    m_document.saveDocumentWithOutcome(false, true, false,
                                       [outcome, waitingLoop](SaveOutcome ended) {
                                           *outcome = ended;
                                           if (waitingLoop)
                                               waitingLoop->quit();
                                       });
    // The save may already have ended inside the call above. Its quit then came before exec and
    // had no effect, so entering the loop now would wait for a signal that is already past.
    if (!outcome->has_value()) {
        // If the document goes away first, the callback may not come at all; this ends the wait in
        // that case.
        QObject::connect(document, &QObject::destroyed, &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    // No outcome means the wait ended without the callback, which counts as a failure.
    const SaveOutcome ended = outcome->value_or(SaveOutcome::Failed);
    // A reported success is believed only if the document still exists and is no longer marked as
    // edited. The close command depends on this, since it closes after Saved.
    if (ended == SaveOutcome::Saved && (!document || document->isDocumentEdited()))
        return SaveOutcome::Failed;
    return ended;
}

namespace {
// Nothing when the save wrote the file; otherwise the error naming the document.
ScriptAnswer saveAnswer(SaveOutcome outcome, const QString &name)
{
    // The two error texts let a script tell a user's refusal from a save that went wrong; both
    // have the kind Failed.
    if (outcome == SaveOutcome::Cancelled)
        return sc::error(ScriptErrorKind::Failed,
                         QStringLiteral("Saving %1 was cancelled by the user.").arg(name));
    if (outcome == SaveOutcome::Failed)
        return sc::error(ScriptErrorKind::Failed,
                         QStringLiteral("%1 could not be saved.").arg(name));
    return {};
}
} // namespace

ScriptAnswer Vx5DocumentScripting::handleSaveScriptCommand(const QVariantMap &arguments)
{
    const QVariant file = arguments.value(QStringLiteral("File"));
    const QString path = file.toString();
    // The panel is used when there is no path to save to: an untitled document without "File", or
    // a "File" that is empty. The script gets its answer without the outcome of that save.
    if ((!file.isValid() && m_document.isUntitled()) || (file.isValid() && path.isEmpty())) {
        m_document.saveDocumentAs(); // the save panel decides
        return {};
    }
    // Kept for the error text in case the document is gone after the wait. If it still exists its
    // current name is used, as saveInPlace may have changed it.
    const QString name = m_document.displayName();
    QPointer<Vx5Document> document(&m_document);
    const SaveOutcome outcome = saveInPlace(path);
    return saveAnswer(outcome, document ? document->displayName() : name);
}

// "saving" and "File" together choose between closing at once, saving first and asking. The text
// "yes" matches kYes because fourCharCodeOf fills it up with a blank.
ScriptAnswer Vx5DocumentScripting::handleCloseScriptCommand(const QVariantMap &arguments)
{
    const std::optional<platform::FourCharCode> saving =
        sc::fourCharCodeOf(arguments.value(QStringLiteral("saving")));
    const QVariant file = arguments.value(QStringLiteral("File"));
    const bool yes = saving == sc::kYes;
    const bool ask = saving == sc::kAsk;
    // This covers "no" and also an absent or unreadable "saving": the document is closed with no
    // save and no question from here.
    if (!yes && !ask) {
        m_document.close();
        return {};
    }
    // A given "File" leads to a save for both yes and ask. Without one, only yes on a document
    // that has a name saves directly; yes on an untitled document goes on to the question below.
    if (file.isValid() || (yes && !m_document.isUntitled())) {
        // Closing after a save that failed would lose the edits: the document stays open.
        const QString name = m_document.displayName();
        QPointer<Vx5Document> document(&m_document);
        // Anything but Saved ends the command here, so a cancelled save also keeps the document
        // open and is reported as an error.
        if (const SaveOutcome outcome = saveInPlace(file.toString()); outcome != SaveOutcome::Saved)
            return saveAnswer(outcome, document ? document->displayName() : name);
        // The document may have been closed and deleted while the save was waiting.
        if (document)
            document->close();
        return {};
    }
    if (m_document.canCloseDocument())
        m_document.close(); // else its save question decides
    return {};
}

// Copies, collation and pages from the command's print settings become the document's. After
// a half-second pause (a timer: the editor goes on meanwhile) the print runs, with or without
// the dialog, and the answer comes once it is over, so a script can go on with the document.
ScriptAnswer Vx5DocumentScripting::handlePrintScriptCommand(const QVariantMap &arguments)
{
    // The dialog is shown unless the script turns it off.
    const bool showPanel = arguments.value(QStringLiteral("ShowPrintDialog"), true).toBool();
    const QVariantMap settings = arguments.value(QStringLiteral("PrintSettings")).toMap();
    // The changes are made on a local value and take effect through setPrintInfo below. Copies and
    // collation that the command does not name keep what the document had.
    pageview::PrintInfo info = m_document.printInfo();
    if (settings.contains(QStringLiteral("NSCopies")))
        info.setCopies(settings.value(QStringLiteral("NSCopies")).toInt());
    if (settings.contains(QStringLiteral("NSMustCollate")))
        info.setCollates(settings.value(QStringLiteral("NSMustCollate")).toBool());
    // Both page numbers are needed for a range. With one or none, the range is written over with
    // 0, 0, so pages from an earlier print command do not remain in force.
    if (settings.contains(QStringLiteral("NSFirstPage")) &&
        settings.contains(QStringLiteral("NSLastPage")))
        info.setPageRange(settings.value(QStringLiteral("NSFirstPage")).toInt(),
                          settings.value(QStringLiteral("NSLastPage")).toInt());
    else
        info.setPageRange(0, 0);
    m_document.setPrintInfo(info);
    QPointer<Vx5Document> document(&m_document);
    QEventLoop pause;
    QTimer::singleShot(500, &pause, &QEventLoop::quit);
    pause.exec();
    // The pause ran an event loop, so the document may be gone. This is answered as nothing, not
    // as an error.
    if (!document)
        return {};
    document->printShowingPrintPanel(showPanel);
    // Without a job there is nothing to wait for, and entering the loop would not end.
    if (Vx5PrintJob *job = document->printJob()) {
        QEventLoop printing;
        QObject::connect(job, &Vx5PrintJob::finished, &printing, &QEventLoop::quit);
        // A job that is deleted without having sent finished must end the wait too, or the script
        // would hang.
        QObject::connect(job, &QObject::destroyed, &printing, &QEventLoop::quit);
        printing.exec();
    }
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleDoMenuScriptCommand(const QVariantMap &arguments)
{
    return QVariant(Vx5MenuCommandRunner::executeMenuItem(
        arguments.value(QStringLiteral("item")).toString(), &m_document));
}

ScriptAnswer Vx5DocumentScripting::handleActivateScriptCommand(const QVariantMap &)
{
    m_document.showWindow();
    // The application's Activate shows the window only; here the keyboard goes to the document as
    // well.
    m_document.makeFirstResponder();
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleBookmarkScriptCommand(const QVariantMap &)
{
    m_document.bookMarkSelection();
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleClearFindResultsScriptCommand(const QVariantMap &)
{
    // The mark list is one shared object, so this is the same action as the application's
    // ClearFindResults and is not limited to this document.
    Vx5MarkListController::sharedInstance()->clearButtonClicked(nullptr);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleClearBookMarksScriptCommand(const QVariantMap &)
{
    m_document.removeAllAnchors();
    // A document may have no bookmark tree yet.
    if (Vx5BookMark *root = m_document.rootBookMark())
        root->removeAllChildren();
    // Comes last, so that the drawer is brought up to date after both the anchors and the tree
    // have been cleared.
    m_document.updateDrawerInformation();
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleAddFindResultCommand(const QVariantMap &arguments)
{
    const std::optional<sc::RangeRecord> record =
        sc::readRangeRecord(arguments.value(QStringLiteral("targetRange")));
    // A record outside the text is an error, while an absent or incomplete one is ignored just
    // below.
    if (record && !sc::isValidRangeRecord(*record, textLength()))
        return sc::invalidRangeError();
    if (!record)
        return {};
    Vx5MarkListController *markList = Vx5MarkListController::sharedInstance();
    // The shared list's interface is loaded before a mark is added, since a script can be the
    // first to use it.
    markList->loadUI();
    markList->addMarkWithDocument(&m_document, sc::rangeOfRecord(*record), QString(),
                                  m_document.textStorage()->string());
    // The list view is reloaded after the mark has been added, so that the new entry can show up.
    // It is brought to the front only on request, which lets a script add many marks quietly.
    markList->reloadOutLineViewWithDocument(&m_document, QString());
    if (sc::flag(arguments, QStringLiteral("activate")))
        markList->orderFrontMarkList();
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleDisplayShortMsgCommand(const QVariantMap &arguments)
{
    m_document.displayShortMessage(arguments.value(QStringLiteral("message")).toString(), QColor(),
                                   5.0f);
    return {};
}

ScriptAnswer Vx5DocumentScripting::handleJumpCommand(const QVariantMap &arguments)
{
    const std::optional<sc::RangeRecord> record =
        sc::readRangeRecord(arguments.value(QStringLiteral("targetRange")));
    if (!record)
        return {};
    if (!sc::isValidRangeRecord(*record, textLength()))
        return sc::invalidRangeError();
    // Setting "selectedrange" makes the same call with false as the first flag; that flag is the
    // whole difference between the two.
    m_document.setSelectedRange(sc::rangeOfRecord(*record), true, false);
    return {};
}

// --- find and replace

void Vx5DocumentScripting::applySelectAll(const QVariantMap &arguments)
{
    // Changes the document's real selection and does not put it back. Callers that look at the
    // selection must do so after this call.
    if (sc::flag(arguments, QStringLiteral("selectAll")))
        m_document.setSelectedRange(Range{0, qsizetype(textLength())}, false, false);
}

ScriptAnswer Vx5DocumentScripting::handleFindScriptCommand(const QVariantMap &arguments)
{
    const QString findString = arguments.value(QStringLiteral("findString")).toString();
    // An empty search text is answered before the finder is touched, so neither its interface nor
    // its record of searches is affected.
    if (findString.isEmpty())
        return QVariant(false);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    // The direction and wrap bits are added here and not in scriptFindOptions, because the replace
    // commands and FindAll share that method and take neither argument.
    unsigned option = scriptFindOptions(arguments, true);
    if (sc::flag(arguments, QStringLiteral("reverseSearch")))
        option |= FindOption::Backward;
    if (sc::flag(arguments, QStringLiteral("wrapAround")))
        option |= FindOption::WrapAround;
    return QVariant(finder->find(findString, option,
                                 sc::flag(arguments, QStringLiteral("startAtTop")),
                                 sc::flag(arguments, QStringLiteral("record")), &m_document));
}

ScriptAnswer Vx5DocumentScripting::handleReplaceScriptCommand(const QVariantMap &arguments)
{
    const QString findString = arguments.value(QStringLiteral("findString")).toString();
    if (findString.isEmpty())
        return QVariant(false);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    return QVariant(
        finder->replace(findString, arguments.value(QStringLiteral("replacedString")).toString(),
                        scriptFindOptions(arguments, false),
                        sc::flag(arguments, QStringLiteral("record")), &m_document, true));
}

ScriptAnswer Vx5DocumentScripting::handleReplaceAllScriptCommand(const QVariantMap &arguments)
{
    const QString findString = arguments.value(QStringLiteral("findString")).toString();
    if (findString.isEmpty())
        return QVariant(0);
    // Must come before the test for an empty selection: with selectAll a mere caret becomes the
    // whole text and the replacement goes ahead, without it the answer is 0.
    applySelectAll(arguments);
    if (selectedRange().isEmpty())
        return QVariant(0); // the scripted replace all works in the selection only
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    return QVariant(
        finder->replaceAll(findString, arguments.value(QStringLiteral("replacedString")).toString(),
                           scriptFindOptions(arguments, true),
                           sc::flag(arguments, QStringLiteral("record")), &m_document, true));
}

ScriptAnswer Vx5DocumentScripting::handleFindAllScriptCommand(const QVariantMap &arguments)
{
    const QString findString = arguments.value(QStringLiteral("findString")).toString();
    // An empty search text answers nothing, while a search without a match answers an empty list,
    // so a script can tell the two apart.
    if (findString.isEmpty())
        return {};
    // Unlike ReplaceAll, an empty selection does not end the command here; the finder is called
    // all the same.
    applySelectAll(arguments);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    return sc::rangeRecordsAnswer(
        finder->findAllRanges(findString, scriptFindOptions(arguments, true),
                              sc::flag(arguments, QStringLiteral("showResults")),
                              sc::flag(arguments, QStringLiteral("record")), &m_document));
}

ScriptAnswer Vx5DocumentScripting::handleMultiReplaceScriptCommand(const QVariantMap &arguments)
{
    const QStringList findStrings = arguments.value(QStringLiteral("findStrings")).toStringList();
    const QStringList replacedStrings =
        arguments.value(QStringLiteral("replacedStrings")).toStringList();
    // Each search text needs a replacement: two texts with three replacements go ahead, three with
    // two answer 0. The test stands before applySelectAll, so refused arguments leave the
    // selection alone.
    if (findStrings.isEmpty() || replacedStrings.size() < findStrings.size())
        return QVariant(0);
    applySelectAll(arguments);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    return QVariant(finder->multiReplace(findStrings, replacedStrings,
                                         scriptFindOptions(arguments, true), &m_document));
}

// An undo step over the range that puts back exactly what is there.
ScriptAnswer Vx5DocumentScripting::handleStackUndoScriptCommand(const QVariantMap &arguments)
{
    // Without a usable "targetRange" the step covers the whole text; a complete record that does
    // not fit is an error.
    Range range{0, qsizetype(textLength())};
    if (const std::optional<sc::RangeRecord> record =
            sc::readRangeRecord(arguments.value(QStringLiteral("targetRange")))) {
        if (!sc::isValidRangeRecord(*record, textLength()))
            return sc::invalidRangeError();
        range = sc::rangeOfRecord(*record);
    }
    platform::TextViewBase *view = m_document.firstTextView();
    if (!view)
        return {};
    // Replacing can move the selection, so it is kept and set again afterwards. It still fits,
    // because the text put back has the same length.
    const Range selection = selectedRange();
    // The attributed substring carries the formatting along with the characters, so a rich
    // document looks the same after the step.
    view->replaceCharacters(range, m_document.textStorage()->attributedString().substring(range));
    m_document.setSelectedRange(selection, false, false);
    return {};
}
