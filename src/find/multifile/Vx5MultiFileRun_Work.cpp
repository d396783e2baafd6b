// The work of one file of a multi-file run: find all in it, replace all in it (open, in memory
// and written back, or opened as a document) or, for a multi-replace run, the pairs.
#include "find/multifile/Vx5MultiFileRun.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/PathHelpers.h"
#include "find/ClosedFileWriteBack.h"
#include "find/FindPanelText.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/Vx5FileMark.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/multifile/MultiFileGathering.h"
#include "find/multifile/MultiFileStringTest.h"
#include "find/multifile/Vx5MultiFileRunEngine.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/Localization.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>

#include <sys/stat.h>

using platform::Range;

namespace {

// Device and inode name the file itself, so two paths that reach it through a symbolic or hard
// link give the same pair. An empty path or a failed stat gives nullopt.
std::optional<std::pair<dev_t, ino_t>> identityOf(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

// canonicalFilePath is empty for a file that does not exist; the path then stands for itself, so
// two missing files do not compare as equal.
QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

} // namespace

// Returns true when the entry is finished and the caller may go on to the next, false when pair
// steps have taken over and will move the run on themselves.
bool Vx5MultiFileRun::workFile(const Item &item)
{
    // A null document alone proves nothing, as plain path entries have none either. isDocument
    // tells a document closed meanwhile from a path, which would otherwise be read from disk.
    if (item.isDocument && (!item.document || item.document->isClosing())) {
        // Closed while the run held it.
        log(-1, findPanelText("Failed to open "), item.displayName, item.path);
        return true;
    }
    switch (m_engine->kind) {
    case Kind::Find:
        findInFile(item);
        return true;
    case Kind::Replace:
        replaceInFile(item);
        return true;
    case Kind::MultiReplace:
        return multiReplaceInFile(item);
    }
    return true;
}

// --- reading a closed file

bool Vx5MultiFileRun::readClosedFile(const QString &path, ClosedRead &closed)
{
    // Fills closed from the worker's read, or reads here when the workers left the file. On false
    // the reason is already in the log, so callers just give up on the entry.
    const MultiFileRunRequest &request = m_engine->request;
    MultiFileReadAhead::Taken &ahead = m_engine->aheadRead;
    switch (ahead.outcome) {
    case MultiFileReadAhead::Outcome::Huge:
        log(-1, MultiFileGathering::hugeFileMessage(request.hugeFileLimit), displayFileName(path),
            path);
        return false;
    case MultiFileReadAhead::Outcome::Read:
        // The text is moved, not copied, so aheadRead is good for one call per entry.
        closed.read = std::move(ahead.read);
        break;
    case MultiFileReadAhead::Outcome::Deferred:
    case MultiFileReadAhead::Outcome::NotRead:
        // Questions and rich readers: here, on the main thread, while the workers read on.
        if (MultiFileGathering::isHugeFile(path, request.excludeHugeFiles, request.hugeFileLimit)) {
            log(-1, MultiFileGathering::hugeFileMessage(request.hugeFileLimit),
                displayFileName(path), path);
            return false;
        }
        closed.read = m_engine->reading->readFromPath(path, m_engine->kind == Kind::Find,
                                                      request.suppressSniffAlerts ? 0 : 3);
        break;
    }
    // Both ways of reading meet here, so a failure in a worker and one on the main thread are
    // logged alike.
    if (!closed.read.ok) {
        log(-1, findPanelText("Failed to open "), displayFileName(path), path);
        return false;
    }
    return true;
}

// --- find

void Vx5MultiFileRun::findInFile(const Item &item)
{
    Vx5TextFinder &finder = m_engine->finder;
    // The finder counts over the whole run, so this file's share is the difference: 40 before and
    // 43 after means 3 found here.
    const int before = finder.multiFileFoundCount();
    // The string and options the run started with serve every file.
    const auto findAll = [&finder](const QString &text, Vx5Document *document,
                                   const QString &path) {
        const Range whole{0, text.size()};
        return finder.findOptions() & FindOption::RegularExpression
                   ? finder.regExpFindAllinRange(whole, text, document, path)
                   : finder.simpleFindAllinRange(whole, text, document, path);
    };
    QString displayName = item.displayName;
    bool searched = false;
    ClosedRead closed;
    // An open document is searched in its current text, unsaved edits included; only a closed file
    // is read from disk.
    if (item.document) {
        searched = findAll(item.document->textStorage()->string(), item.document, item.path);
    } else {
        if (!readClosedFile(item.path, closed))
            return;
        displayName = displayFileName(item.path);
        searched = findAll(closed.read.text, nullptr, item.path);
    }
    const int found = finder.multiFileFoundCount() - before;
    if (!searched) {
        // A search that could not run is logged as an error, not as "Not found", which would claim
        // the text had been looked through.
        log(-1,
            finder.lastSearchWasTooComplex() ? findPanelText("Regular expression too complex for ")
                                             : findPanelText("Regular Expression Error!"),
            displayName, item.path);
        return;
    }
    if (found > 0 && !item.document) {
        // The file's digest lets a later replace in the marks see whether it changed.
        Vx5MarkListModel *model = Vx5MarkListController::sharedInstance()->model();
        // A digest already there is kept, so one set earlier is not replaced by that of a later
        // read.
        if (Vx5FileMark *file = model->fileMarkForPath(item.path); file && file->digest().isEmpty())
            file->setDigest(closed.read.md5Digest.value());
    }
    if (found > 0)
        logCount(1, "%d Found in ", found, displayName, item.path);
    else
        log(0, findPanelText("Not found in "), displayName, item.path);
}

// --- replace

bool Vx5MultiFileRun::alreadyWorked(const QString &path)
{
    // A file without an identity, such as an untitled document with an empty path, never counts as
    // worked, so it is not skipped.
    const auto identity = identityOf(path);
    return identity && m_engine->worked.contains(*identity);
}

void Vx5MultiFileRun::noteWorked(const QString &path)
{
    if (const auto identity = identityOf(path))
        m_engine->worked.insert(*identity);
}

// Tries the cheap ways out first: a file worked already, then a read that fails, then a text
// without the string. Only a file with a match is opened as a document or changed in memory and
// written back.
void Vx5MultiFileRun::replaceInFile(const Item &item)
{
    if (alreadyWorked(item.path))
        return;
    // Noted before the work, so a second entry for the same file is skipped even if this one
    // fails, and a replacement is not applied to its own result.
    noteWorked(item.path);
    if (item.document) {
        bringDocumentUnderPanel(item.document);
        replaceInOpenDocument(item.document, item.path, false);
        return;
    }
    ClosedRead closed;
    if (!readClosedFile(item.path, closed))
        return;
    const QString displayName = displayFileName(item.path);
    // Asked before anything is opened, so the run does not fill the editor with documents that
    // have no match.
    const StringPresence presence =
        existStrings(m_engine->findStrings, closed.read.text, m_engine->conditions);
    if (presence == StringPresence::Failed) {
        log(-1, findPanelText("Regular expression too complex for "), displayName, item.path);
        return;
    }
    if (presence == StringPresence::Absent) {
        log(0, findPanelText("Not found in "), displayName, item.path);
        return;
    }
    if (!m_engine->request.replaceWithoutOpen) {
        if (Vx5Document *document = openAsDocument(item.path))
            replaceInOpenDocument(document, item.path, true);
        return;
    }
    // A copy is changed and closed.read stays as it was read, because writeClosedFileBack takes
    // both the read and the new text.
    QString text = closed.read.text;
    Vx5TextFinder &finder = m_engine->finder;
    const int count = finder.replaceAllinRange(Range{0, text.size()}, text);
    writeBackAndLog(item.path, closed, text, count);
}

void Vx5MultiFileRun::replaceInOpenDocument(Vx5Document *document, const QString &path, bool opened)
{
    Vx5TextFinder &finder = m_engine->finder;
    // The document may be deleted while the replacement runs; the guard turns null then, and the
    // raw pointer must not be used after it.
    const QPointer<Vx5Document> guard = document;
    Vx5TextView *view = document->focusTextView();
    // Without a view the range is empty, so nothing lies within it to replace.
    finder.replaceAllinRange(Range{0, view ? view->textStorage()->length() : 0}, document);
    if (Vx5ProgressSheet *sheet = finder.replaceProgressSheet())
        sheet->done();
    if (!guard)
        return;
    const int count = finder.replacedCount();
    logCount(1, "%d Replaced in ", count, document->displayName(), path);
    // Only a document the run opened itself is marked here, and only if something was replaced in
    // it.
    if (opened && count > 0)
        document->setInitialDocumentEditedState(true);
}

// Writes the new text and adds to the run's total only once the save has succeeded, so
// replacements that never reached the disk are not counted. With a count of 0 the file is not
// written at all.
void Vx5MultiFileRun::writeBackAndLog(const QString &path, const ClosedRead &closed,
                                      const QString &text, int count)
{
    const QString displayName = displayFileName(path);
    if (count == 0) {
        log(0, findPanelText("Not found in "), displayName, path);
        return;
    }
    const SaveResult result =
        writeClosedFileBack(path, closed.read, text, m_engine->request.saveBackup);
    if (result.code != SaveResultSaved) {
        log(-1, findPanelText("Failed to save "), displayName, path, result.message);
        return;
    }
    Vx5TextFinder &finder = m_engine->finder;
    finder.setMultiFileFoundCount(finder.multiFileFoundCount() + count);
    // The safe replace gives the path a new file: that one is worked too.
    noteWorked(path);
    logCount(1, "%d Replaced in ", count, displayName, path);
    // Compared in canonical form, so another spelling of the same path, or a link to it, is not
    // reported as a conversion.
    if (!result.writtenPath.isEmpty() && canonical(result.writtenPath) != canonical(path))
        log(1, findPanelText("   Converted To "), displayFileName(result.writtenPath),
            result.writtenPath);
}

Vx5Document *Vx5MultiFileRun::openAsDocument(const QString &path)
{
    Vx5Document *document =
        Vx5Document::openDocumentWithPath(path, editorServices().windowForOpening());
    // The table of open documents was taken before this one existed. Without the reset, a later
    // entry with the same path would not find it there.
    m_engine->documentsByPath.reset();
    if (!document)
        log(-1, findPanelText("Failed to open "), displayFileName(path), path);
    else
        multiProgressSheet()->raise();
    return document;
}

// The document's tab comes forward, its window just below the progress panel.
void Vx5MultiFileRun::bringDocumentUnderPanel(Vx5Document *document)
{
    // A document need not have a window; then nothing is raised. The order matters otherwise: the
    // panel is raised after the window, or the window would cover it.
    if (DocumentWindow *shownIn = document->documentWindow()) {
        if (document->tabViewItem())
            shownIn->selectTabOf(document);
        if (QWidget *window = shownIn->windowWidget()) {
            window->raise();
            multiProgressSheet()->raise();
        }
    }
}

// --- multi-replace

bool Vx5MultiFileRun::multiReplaceInFile(const Item &item)
{
    if (alreadyWorked(item.path))
        return true;
    noteWorked(item.path);
    if (item.document) {
        bringDocumentUnderPanel(item.document);
        startPairSteps(item.document, false);
        return false;
    }
    ClosedRead closed;
    if (!readClosedFile(item.path, closed))
        return true;
    const QString displayName = displayFileName(item.path);
    const StringPresence presence =
        existStrings(m_engine->findStrings, closed.read.text, m_engine->conditions);
    if (presence == StringPresence::Failed) {
        log(-1, findPanelText("Regular expression too complex for "), displayName, item.path);
        return true;
    }
    if (presence == StringPresence::Absent) {
        log(0, findPanelText("Not found in "), displayName, item.path);
        return true;
    }
    if (!m_engine->request.replaceWithoutOpen) {
        Vx5Document *document = openAsDocument(item.path);
        if (!document)
            return true;
        startPairSteps(document, true);
        return false;
    }
    // In memory all pairs are applied in this one call, without turns of the event loop between
    // them as for an open document.
    platform::AttributedString text(closed.read.text);
    MultiReplaceApplier &applier = *m_engine->applier;
    // The state before the call is kept, so a failure left from an earlier file is not logged
    // against this one.
    const bool failedBefore = applier.engineFailed();
    const int count = applier.multiReplaceAllinRange(Range{0, text.length()}, text);
    // Returns before the write, so a file whose pairs failed partway keeps its old content on
    // disk.
    if (applier.engineFailed() && !failedBefore) {
        log(-1, findPanelText("Regular expression too complex for "), displayName, item.path);
        return true;
    }
    writeBackAndLog(item.path, closed, text.string(), count);
    return true;
}
