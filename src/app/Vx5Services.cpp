/*
 * Carries out requests from other programs and answers each with a reply. A text service finds its
 * tool and messages through rowOf, works in a document no window shows, and copies the result out
 * before closing it. The opening services use visible windows; openFile sends web addresses
 * through a question and a fetch, everything else through a path. Errors mostly go through refuse,
 * which also beeps and logs. The transient document is shared state: openSelection uses it up,
 * while the text services put it back after making and closing their own document.
 */
#include "app/Vx5Services.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5ServiceTextTools.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/text/TextViewBase.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using platform::localized;

namespace {
// The tool is held as a pointer to a member, not as a copy, so a row also finds a tool installed
// after the table was built.
struct TextServiceRow
{
    Vx5ServiceTextTools::Tool Vx5ServiceTextTools::*tool;
    const char *emptyLog;
    const char *failureLog;
    bool fromServicesMenu; // the tool asks nothing
    bool closeLater;       // the document closes 0.1 s after the answer, else at once
};

// The enum value is the index, so the rows must stand in the order of TextService: HardwrapLines
// is 3 and reads the fourth row. A new service needs its row at the same position.
const TextServiceRow &rowOf(Vx5Services::TextService service)
{
    static const TextServiceRow rows[] = {
        {&Vx5ServiceTextTools::doAddPrefixWithWrapping,
         "Services Error: Couldn't add prefixes with hard wrapping for selection. "
         "empty selection.",
         "Services Error: Couldn't add prefixes with hard wrapping for selection.", true, true},
        {&Vx5ServiceTextTools::doRemoveLFandTab,
         "Services Error: Couldn't remove LF's and prefixes for selection. empty selection.",
         "Services Error: Couldn't remove LF's and prefixes for selection.", true, true},
        {&Vx5ServiceTextTools::doUnifyCharWidth,
         "Services Error: Couldn't unify half-full Chars for selection. empty selection.",
         "Services Error: Couldn't unify half-full Chars for selection.", false, false},
        {&Vx5ServiceTextTools::doHardWrapLines,
         "Services Error: Couldn't hard wraped lines for selection. empty selection.",
         "Services Error: Couldn't hard wraped lines for selection.", true, false},
    };
    return rows[int(service)];
}

// Services have nobody to show an alert to: the caller gets the error, the log keeps it.
Vx5ServiceReply refuse(const QString &errorName, const QString &message)
{
    platform::Alert::beep();
    qWarning("%s", qPrintable(message));
    return Vx5ServiceReply::failure(errorName, message);
}

// Taking the document also ends its transient role, so a second call gets null instead of filling
// the same document again.
Vx5Document *takeTransientDocument()
{
    Vx5Document *document =
        Vx5Document::doesExistTransientDocument() ? Vx5Document::transientDocument() : nullptr;
    Vx5Document::setTransientDocument(nullptr);
    return document;
}

// The window is passed as a function, so one is chosen only when there is no transient document to
// reuse.
Vx5Document *documentForText(Vx6WindowController *(*chooseWindow)())
{
    if (Vx5Document *transient = takeTransientDocument())
        return transient;
    return Vx5Document::openUntitled(false, chooseWindow());
}

// The text is worked on out of sight, in a document of its own that no window shows: the
// user's windows, the untitled one of launch included, stay as they were, and closing this
// document closes nothing the user sees.
Vx5Document *unshownDocument()
{
    // Saved before and set again after, so that making the scripted document can't change which
    // document is the transient one.
    Vx5Document *transient = Vx5Document::transientDocument();
    Vx5Document *document = Vx5Document::makeScriptedDocument();
    Vx5Document::setTransientDocument(transient);
    return document;
}

// The text replaces the selection as plain text, with its line endings made LF.
bool readText(Vx5Document *document, const QString &text)
{
    platform::TextViewBase *view = document->firstTextView();
    if (!view)
        return false;
    if (document->isRichText())
        document->setRichText(false);
    if (!view->replaceCharacters(view->selectedRange(), text))
        return false;
    // Measured after the replacement, since the conversion covers the whole document and not just
    // the inserted text.
    const QString all = document->string();
    document->textStorage()->convertCRLFInRange({0, all.size()});
    return true;
}

// Closing a tab ends the transient role; the user's untitled document keeps it all the same.
void closeUnshownDocument(Vx5Document *document)
{
    // The guarded pointer turns null if closing destroys the transient document itself; a dead
    // document is then not put back in the role.
    const QPointer<Vx5Document> transient = Vx5Document::transientDocument();
    document->close();
    if (transient)
        Vx5Document::setTransientDocument(transient);
}

void closeDocument(Vx5Document *document, bool later)
{
    if (!later) {
        closeUnshownDocument(document);
        return;
    }
    // The document may be gone before the 100 ms are over; the guard then makes the timer do
    // nothing.
    QPointer<Vx5Document> guarded = document;
    QTimer::singleShot(100, [guarded] {
        if (guarded)
            closeUnshownDocument(guarded);
    });
}

QString openFailedMessage(const QString &tried)
{
    return localized("Services Error: Couldn't open '%@'.").replace(QStringLiteral("%@"), tried);
}

// Opens a path in a new window; the window goes again when the file does not open.
Vx5Document *openInNewWindow(const QString &path)
{
    Vx6WindowController *windowController = newWindowController();
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, windowController);
    // The tab count is tested, not the document, so a window that received no tab goes away
    // whatever the open returned.
    if (windowController->tabView()->numberOfTabViewItems() == 0)
        windowController->tabbedWindow()->closeForGood();
    return document;
}

void askAndOpenUrl(const QString &text, const Vx5Services::Done &done)
{
    // Text that is not a strict URL is tried again with its odd characters encoded, so "a b" in a
    // path becomes "a%20b". The percent sign is among the characters left alone; otherwise an
    // existing "%20" would turn into "%2520".
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl::fromEncoded(QUrl::toPercentEncoding(text, ":/?#[]@!$&'()*+,;=%"));
    // The display form leaves out a password, so neither the question nor the cancel message shows
    // one.
    const QString shown = url.toDisplayString();
    const int answer = platform::Alert::runModal(
        {localized("Another application asks to open a location."),
         localized("Do you want to open '%@'?").replace(QStringLiteral("%@"), shown),
         {localized("Open"), localized("Cancel")}});
    // Built without refuse: the user's own choice is no reason for a beep or a log entry.
    if (answer != 0) {
        done(Vx5ServiceReply::failure(
            Vx5ServiceReply::kFailed,
            localized("Opening '%@' was cancelled.").replace(QStringLiteral("%@"), shown)));
        return;
    }
    // The fetch ends after this function has returned, so the lambda holds copies of the callback
    // and the text, not references.
    Vx5DocumentController::sharedDocumentController()->openURL(
        url.toString(), nullptr,
        [done, text](Vx5Document *document, Vx5DocumentController::RemoteOpenResult) {
            if (document) {
                document->showWindow();
                done({});
            } else {
                done(refuse(Vx5ServiceReply::kFailed, openFailedMessage(text)));
            }
        });
}
} // namespace

// Empty text and a missing tool are refused before any document is made. From then on each way out
// has to close the unshown document, as no window exists from which the user could do so.
Vx5ServiceReply Vx5Services::runTextService(TextService service, const QString &text)
{
    const TextServiceRow &row = rowOf(service);
    if (text.isEmpty())
        return refuse(Vx5ServiceReply::kEmptySelection, localized(row.emptyLog));
    const Vx5ServiceTextTools::Tool &tool = Vx5ServiceTextTools::shared().*row.tool;
    if (!tool) {
        return refuse(Vx5ServiceReply::kFailed,
                      localized(row.failureLog) + QLatin1Char(' ') +
                          localized("The text tools are not available yet."));
    }
    Vx5Document *document = unshownDocument();
    if (!document)
        return refuse(Vx5ServiceReply::kFailed, localized(row.failureLog));
    document->setIndentWrappedLineFlag(false, document->wrappedLineIndentValue());
    if (!readText(document, text)) {
        closeDocument(document, false);
        return refuse(Vx5ServiceReply::kFailed, localized(row.failureLog));
    }
    // Taken from the document, not from the argument, because readText shortens CRLF: "a\r\nb"
    // comes in as 4 characters and gives the range {0, 3}.
    const platform::Range all{0, document->string().size()};
    document->firstTextView()->setSelectedRange(all);
    tool(document, all, row.fromServicesMenu);
    Vx5ServiceReply reply;
    // The tool changes the document in place and the text is read back at once, so a tool must
    // have finished its work when it returns.
    reply.text = document->string();
    closeDocument(document, row.closeLater);
    return reply;
}

Vx5ServiceReply Vx5Services::openSelection(const QString &text)
{
    const QString failureLog = localized("Services Error: Couldn't open selection.");
    if (text.isEmpty())
        return refuse(Vx5ServiceReply::kEmptySelection,
                      localized("Services Error: Couldn't open selection. empty selection."));
    Vx5Document *document = documentForText(&windowControllerForOpening);
    if (!document)
        return refuse(Vx5ServiceReply::kFailed, failureLog);
    if (!readText(document, text))
        return refuse(Vx5ServiceReply::kFailed, failureLog);
    // An empty selection at the end puts the caret after the text.
    document->firstTextView()->setSelectedRange({document->string().size(), 0});
    document->showWindow();
    return {};
}

// Only the beginning is tested, in any letter case. A text with another scheme is treated as a
// file path.
bool Vx5Services::isWebAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString Vx5Services::pathForText(const QString &text)
{
    QString path = text;
    // mid(1) drops just the tilde, so "~/a.txt" becomes the home folder plus "/a.txt".
    // "~name/a.txt" is not expanded and counts as a relative path below.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // A program hands over no folder of its own: a relative path counts from the home folder.
    if (!path.startsWith(QLatin1Char('/')))
        path = QDir::homePath() + QLatin1Char('/') + path;
    return path;
}

// Each way through calls done once: at once for a path, and for an agreed web address when the
// fetch ends.
void Vx5Services::openFile(const QString &text, Done done)
{
    if (text.isEmpty()) {
        done(refuse(Vx5ServiceReply::kEmptySelection,
                    localized("Services Error: Couldn't open selection. empty selection.")));
        return;
    }
    if (isWebAddress(text)) {
        askAndOpenUrl(text, done);
        return;
    }
    QString tried = text;
    Vx5Document *document = openInNewWindow(pathForText(tried));
    if (!document) {
        // The whole text was tried first because a file name may contain line breaks. Now only the
        // first line counts, whether it ends in LF, CR or CRLF: "/tmp/a.txt\r\n" becomes
        // "/tmp/a.txt". The same string is not tried twice.
        tried = text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0).trimmed();
        if (!tried.isEmpty() && tried != text)
            document = openInNewWindow(pathForText(tried));
    }
    if (!document) {
        done(refuse(Vx5ServiceReply::kFailed, openFailedMessage(tried)));
        return;
    }
    document->showWindow();
    done({});
}

Vx5ServiceReply Vx5Services::openFiles(const QStringList &paths)
{
    QStringList failed;
    auto *controller = Vx5DocumentController::sharedDocumentController();
    // A failing path doesn't stop the rest. Relative paths are listed as failed without being
    // tried, unlike in openFile, which takes them from the home folder.
    for (const QString &path : paths) {
        if (!path.startsWith(QLatin1Char('/')) ||
            !controller->openFile(path, windowControllerForOpening()))
            failed.append(path);
    }
    if (failed.isEmpty())
        return {};
    QStringList messages;
    for (const QString &path : failed)
        messages.append(openFailedMessage(path));
    // One error names every path that failed, one per line; it is returned even if other paths did
    // open.
    return refuse(Vx5ServiceReply::kFailed, messages.join(QLatin1Char('\n')));
}
