/*
 * Drives a find, replace or multi-replace over many files on the main thread while closed files
 * are read ahead. A start checks its strings in prepareStart; beginRun then marks the finder busy,
 * lists the items, starts the reading and enters fileStep. That loop works items until its slice
 * is used up, a read is not ready, pair steps take over or the run ends; a timer, readReady or
 * nextFile resumes it. The engine holds the shared state, with its index naming the current item.
 * endRun clears that state but leaves the finder busy until the panel's Done.
 */
#include "find/multifile/Vx5MultiFileRun.h"

#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "fileio/TextSearch.h"
#include "find/FindPanelText.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5FindPanelControls.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "find/multifile/MultiFileGathering.h"
#include "find/multifile/Vx5MultiFileRunEngine.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The main thread's turn of files: long enough to take many small files at once, short enough
// that Stop and the panel answer at once.
constexpr qint64 kSliceMilliseconds = 20;

// One provider serves the runs of all finders. As a function-local static it is constructed on the
// first call, whatever the order of static initialisation.
Vx5MultiFileRun::RequestProvider &requestProvider()
{
    static Vx5MultiFileRun::RequestProvider provider;
    return provider;
}

// A list that is not stored reads as empty here. A caller that must tell the two apart has to use
// storedStringList itself, as fromUserDefaults does for the exclusions.
QStringList storedList(const platform::UserDefaults &defaults, const char *key)
{
    return storedStringList(defaults, QString::fromLatin1(key),
                            Vx5ExtensionsDataSource::archiveClassName)
        .value_or(QStringList());
}

QString countText(const char *format, int count)
{
    // The number is put in by text replacement after the lookup, so a translation may place it
    // anywhere and is never used as a printf format.
    return findPanelText(format).replace(QStringLiteral("%d"), QString::number(count));
}

MultiReplaceConditions conditionsOf(const Vx5TextFinder &finder)
{
    MultiReplaceConditions conditions;
    const unsigned word = finder.findOptions();
    conditions.regularExpression = word & FindOption::RegularExpression;
    conditions.compareOptions =
        word & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch) : 0u;
    // WordStart is tested first and wins if both word bits are set.
    conditions.wordMode = word & FindOption::WordStart   ? int(WordModeStart)
                          : word & FindOption::WholeWord ? int(WordModeWhole)
                                                         : int(WordModeNone);
    conditions.regexOptions = finder.regExpOptions();
    conditions.syntax = platform::Regex::Syntax(finder.syntax());
    const QString escape = finder.escapeCharacter();
    // An empty escape string falls back to the backslash; of a longer one only the first character
    // counts.
    conditions.escapeCharacter = escape.isEmpty() ? QChar(u'\\') : escape.at(0);
    return conditions;
}

// The open document of a path as Vx5Document::documentForPath finds it, the documents' paths
// cleaned once per slice rather than once per file.
Vx5Document *openDocumentForPath(std::optional<QHash<QString, QPointer<Vx5Document>>> &index,
                                 const QString &path)
{
    // The optional tells "not built yet in this slice" from "built, but no saved document is
    // open", so an empty result is not gathered again for the next file.
    if (!index) {
        index.emplace();
        for (Vx5Document *document : editorServices().documentsFrontToBack()) {
            if (document->isUntitled())
                continue;
            const QString cleaned = Vx5Document::cleanedUpPath(document->documentName());
            // The documents come front to back and the first entry is kept, so of two with the
            // same cleaned path the front one is used.
            if (!index->contains(cleaned))
                index->insert(cleaned, document);
        }
    }
    if (index->isEmpty())
        return nullptr;
    // A path that is not in the index gives null, and so does a document destroyed since the index
    // was built, because the values are QPointers.
    return index->value(Vx5Document::cleanedUpPath(path));
}

// Without targets (and not on the open documents) a start only beeps.
bool hasTargets(const MultiFileRunRequest &request)
{
    if (!request.targetPaths.isEmpty() || request.searchCurrentDocuments)
        return true;
    platform::Alert::beep();
    return false;
}

} // namespace

MultiFileRunRequest MultiFileRunRequest::fromUserDefaults(const platform::UserDefaults &defaults)
{
    MultiFileRunRequest request;
    request.targetPaths = storedList(defaults, settingskey::multiFileSearchTargets);
    request.targetExtensions = storedList(defaults, settingskey::multiFileTargetExtensions);
    // Kept as an optional because a stored empty list means that nothing is excluded and must be
    // respected. The editor's own exclusions step in only when no list comes back.
    const std::optional<QStringList> excludes =
        storedStringList(defaults, settingskey::multiFileExcludeExtensions,
                         Vx5ExtensionsDataSource::archiveClassName);
    if (excludes) {
        request.excludeExtensions = *excludes;
    } else {
        request.excludeExtensions = editorServices().excludedExtensions();
        Vx5ExtensionsDataSource::sortExtensions(request.excludeExtensions);
    }
    request.searchCurrentDocuments = defaults.boolForKey(settingskey::searchCurrentDocuments);
    request.replaceWithoutOpen = defaults.boolForKey(settingskey::replaceAllWithoutOpen);
    request.saveBackup = defaults.boolForKey(settingskey::replaceSaveBackup);
    request.suppressSniffAlerts = defaults.boolForKey(settingskey::suppressSniffAlerts);
    request.excludeHugeFiles = defaults.boolForKey(settingskey::excludeHugeFiles);
    request.hugeFileLimit = int(defaults.integerForKey(settingskey::hugeFileSize));
    return request;
}

// --- the run of a finder

Vx5MultiFileRun *Vx5MultiFileRun::of(Vx5TextFinder &finder)
{
    // The run is looked up among the finder's children, so a second call returns the same one. The
    // search stays at direct children and does not pick up a run nested deeper.
    if (auto *run = finder.findChild<Vx5MultiFileRun *>(QString(), Qt::FindDirectChildrenOnly))
        return run;
    auto *run = new Vx5MultiFileRun(finder);
    // Parenting gives the finder ownership and is also what lets the lookup above find the run
    // next time.
    run->setParent(&finder);
    return run;
}

Vx5MultiFileRun::Vx5MultiFileRun(Vx5TextFinder &finder) : m_engine(std::make_unique<Engine>(finder))
{
    m_engine->stopPoll.setInterval(50);
    // While a read is awaited no file step runs, so nothing else would notice Stop. This poll
    // looks for it every 50 ms and ends the run without waiting for the slow read.
    connect(&m_engine->stopPoll, &QTimer::timeout, this, [this] {
        if (m_engine->running && m_engine->waitingForRead && m_engine->panel &&
            m_engine->panel->isCanceled()) {
            m_engine->waitingForRead = false;
            endRun(Ending::StoppedInFileStep);
        }
    });
}

Vx5MultiFileRun::~Vx5MultiFileRun()
{
    // The panel's Done handler captures this run, so the panel must not outlive it.
    delete m_engine->panel;
}

void Vx5MultiFileRun::setRequestProvider(RequestProvider provider)
{
    // Installing an empty provider brings the stored defaults back, since currentRequest tests for
    // one before calling it.
    requestProvider() = std::move(provider);
}

MultiFileRunRequest Vx5MultiFileRun::currentRequest()
{
    if (requestProvider())
        return requestProvider()();
    return MultiFileRunRequest::fromUserDefaults(platform::UserDefaults::standard());
}

bool Vx5MultiFileRun::isBusy() const
{
    return m_engine->finder.busyFlag();
}

bool Vx5MultiFileRun::isRunning() const
{
    return m_engine->running;
}

int Vx5MultiFileRun::multiFileFoundCount() const
{
    return m_engine->finder.multiFileFoundCount();
}

Vx5MultiProgressSheet *Vx5MultiFileRun::multiProgressSheet()
{
    if (m_engine->panel)
        return m_engine->panel;
    // The controls are an interface, so the cast may give null, also when there are no controls;
    // the sheet is then made without a parent.
    auto *panel =
        new Vx5MultiProgressSheet(dynamic_cast<QWidget *>(m_engine->finder.panelControls()));
    // endRun leaves the busy flag set. Clearing it only on Done keeps a new start from taking over
    // the panel while the last log is still being read.
    panel->setDoneHandler([this] { m_engine->finder.setBusyFlag(false); });
    panel->setLinkOpener([](const QString &path) {
        return Vx5Document::openDocumentWithPath(path, editorServices().windowForOpening()) !=
               nullptr;
    });
    m_engine->panel = panel;
    return panel;
}

// --- the starts

void Vx5MultiFileRun::startMultiFileSearch()
{
    const MultiFileRunRequest request = currentRequest();
    // Targets are tested before prepareStart, so a start refused here leaves the finder's strings
    // and conditions as they were.
    if (hasTargets(request))
        startMultiFileSearch(request);
}

void Vx5MultiFileRun::startMultiFileSearch(const MultiFileRunRequest &request)
{
    // The order matters: beginRun relies on the conditions and find strings that prepareStart has
    // filled in.
    if (prepareStart(Kind::Find, {}))
        beginRun(Kind::Find, request);
}

void Vx5MultiFileRun::startMultiFileReplace()
{
    const MultiFileRunRequest request = currentRequest();
    if (hasTargets(request))
        startMultiFileReplace(request);
}

void Vx5MultiFileRun::startMultiFileReplace(const MultiFileRunRequest &request)
{
    if (prepareStart(Kind::Replace, {}))
        beginRun(Kind::Replace, request);
}

void Vx5MultiFileRun::startMultiFileMultiReplace(const QList<Vx5MultiReplacePair> &rows)
{
    const MultiFileRunRequest request = currentRequest();
    if (hasTargets(request))
        startMultiFileMultiReplace(request, rows);
}

void Vx5MultiFileRun::startMultiFileMultiReplace(const MultiFileRunRequest &request,
                                                 const QList<Vx5MultiReplacePair> &rows)
{
    if (prepareStart(Kind::MultiReplace, rows))
        beginRun(Kind::MultiReplace, request);
}

// The strings and their checks; false when the run does not start.
bool Vx5MultiFileRun::prepareStart(Kind kind, const QList<Vx5MultiReplacePair> &rows)
{
    Vx5TextFinder &finder = m_engine->finder;
    // After a run has ended, running is false but the busy flag stays set until Done, so the flag
    // is what refuses a start in that interval.
    if (finder.busyFlag() || m_engine->running) {
        platform::Alert::beep();
        return false;
    }
    finder.getFindConditions();
    Vx5FindPanelControls *panel = finder.panelControls();
    if (kind == Kind::MultiReplace) {
        m_engine->conditions = conditionsOf(finder);
        m_engine->applier.emplace(rows, m_engine->conditions);
        // Zero means that no pair is bad, so positions count from one: a faulty first row has to
        // report 1 to be caught here.
        if (const int position = m_engine->applier->invalidPairPosition()) {
            platform::Alert::beep();
            platform::AlertSpec alert{findPanelText("Regular Expression Error!"),
                                      countText("An error was found at the %dth pair.", position),
                                      {platform::localized("OK")},
                                      dynamic_cast<QWidget *>(panel)};
            platform::Alert::beginSheet(alert, [](int) {});
            m_engine->applier.reset();
            return false;
        }
        m_engine->findStrings.clear();
        for (const Vx5MultiReplacePair &pair : rows) {
            if (pair.isUsable())
                m_engine->findStrings.append(pair.findString);
        }
        // Without a usable row the start is given up silently, unlike the beep for an empty find
        // string below.
        if (m_engine->applier->pairCount() == 0) {
            m_engine->applier.reset();
            return false;
        }
        return true;
    }
    // A find run leaves the finder's replace string alone. With no panel attached the finder keeps
    // the strings it already has, so a run can start without the fields.
    if (panel && kind == Kind::Find)
        finder.setFindString(panel->findFieldString());
    else if (panel)
        finder.setFind(panel->findFieldString(), panel->replaceFieldString());
    if (finder.findString().isEmpty()) {
        platform::Alert::beep();
        return false;
    }
    m_engine->conditions = conditionsOf(finder);
    m_engine->findStrings = {finder.findString()};
    // If this check fails, the conditions and find strings stay filled in; the next start
    // overwrites them.
    return finder.checkFindConditions();
}

void Vx5MultiFileRun::beginRun(Kind kind, const MultiFileRunRequest &request)
{
    Engine &run = *m_engine;
    run.finder.setBusyFlag(true);
    run.running = true;
    run.kind = kind;
    run.request = request;
    Vx5MultiProgressSheet *panel = multiProgressSheet();
    // A find run's sheet belongs to the mark list, where its results appear; the replacing runs
    // attach theirs to the find panel.
    QWidget *parent = kind == Kind::Find ? Vx5MarkListController::sharedInstance()->MarkListPanel()
                                         : dynamic_cast<QWidget *>(run.finder.panelControls());
    // Indexed by the numeric value of Kind, so a new kind needs its title at the same position.
    static const char *const titles[] = {"Multi-File Search", "Multi-File Replace",
                                         "Multi-File Multi-Replace"};
    panel->beginSheetWithTitle(findPanelText(titles[int(kind)]), parent, kind != Kind::Find);
    panel->setMessage(findPanelText("Prepairing files to search..."));
    // Gathering the files below blocks the event loop, so the message is painted now; a scheduled
    // update would appear only after the wait it announces.
    panel->repaint();

    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // The readers come first because reading keeps a pointer to them. endRun drops the two in the
    // opposite order.
    run.readers.emplace();
    run.reading.emplace(ReadingSettings::fromUserDefaults(
                            defaults, Vx5OpenOptions::initPropertiesFromDefaults(defaults)),
                        editorServices().encodingQuestionsForReading(), &*run.readers);
    run.worked.clear();
    // Needs run.kind, set above, to decide about backups, and has to come before
    // startReadingAhead, which takes its paths from run.items.
    run.items = itemsOfRun(request);
    startReadingAhead();
    panel->setFilesTotal(int(run.items.size()));
    panel->setMultiFileIndex(0);
    run.finder.setMultiFileFoundCount(0);
    run.index = 0;
    // The first slice runs inside the start itself. A short run can therefore reach its end and
    // emit runEnded before the start returns, so connect to the signal beforehand.
    fileStep();
}

QList<Vx5MultiFileRun::Item> Vx5MultiFileRun::itemsOfRun(const MultiFileRunRequest &request)
{
    QList<Item> items;
    if (request.searchCurrentDocuments) {
        // The display name is stored beside the document so that the panel can still name the item
        // if the document is closed before its turn.
        for (Vx5Document *document : editorServices().openDocuments())
            items.append(Item{document->documentName(), document, true, document->displayName()});
        return items;
    }
    MultiFileGathering gathering;
    gathering.setTargetExtensions(request.targetExtensions);
    gathering.setExcludeExtensions(request.excludeExtensions);
    // Backups are left out only when this run makes some: a replace with saveBackup on skips them,
    // while a find with the same setting still searches them.
    gathering.setExcludeBackupFile(m_engine->kind != Kind::Find && request.saveBackup);
    // Sizes are tested as each closed file is reached: an open document is never refused.
    gathering.setHugeFileLimit(false, request.hugeFileLimit);
    for (const QString &path : gathering.filesToSearchArray(request.targetPaths).files)
        items.append(Item{path, nullptr, false, QString()});
    return items;
}

// --- the file steps

void Vx5MultiFileRun::startReadingAhead()
{
    Engine &run = *m_engine;
    // Holds one entry per item, left empty for open documents, so that an index in the read-ahead
    // is the same as the index in run.items.
    QStringList paths;
    paths.reserve(run.items.size());
    for (const Item &item : std::as_const(run.items))
        paths.append(item.isDocument ? QString() : item.path);
    MultiFileReadAhead::Options options;
    // Find runs need the text alone; a replace writes back what it read, formatting and all.
    options.forcePlain = run.kind == Kind::Find;
    options.withGUI = run.request.suppressSniffAlerts ? 0 : 3;
    options.excludeHugeFiles = run.request.excludeHugeFiles;
    options.hugeFileLimit = run.request.hugeFileLimit;
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    run.readAhead = std::make_unique<MultiFileReadAhead>(
        ReadingSettings::fromUserDefaults(defaults,
                                          Vx5OpenOptions::initPropertiesFromDefaults(defaults)),
        paths, options);
    connect(run.readAhead.get(), &MultiFileReadAhead::readReady, this, &Vx5MultiFileRun::readReady);
}

void Vx5MultiFileRun::readReady(qsizetype index)
{
    Engine &run = *m_engine;
    // Reads may finish out of order. If the run waits at index 4 and read 6 becomes ready, nothing
    // happens now; isReady finds it when the run gets to 6. Only the awaited read resumes the
    // loop.
    if (run.running && run.waitingForRead && index == run.index) {
        run.waitingForRead = false;
        run.stopPoll.stop();
        fileStep();
    }
}

// Works the files in order while their reads are ready, for one slice of the main thread.
void Vx5MultiFileRun::fileStep()
{
    Engine &run = *m_engine;
    // A zero timer set by an earlier slice can still fire after the run has ended; it stops here.
    if (!run.running)
        return;
    // A request can gather no files at all, and workNextFile would then read past the end of the
    // list.
    if (run.items.isEmpty()) {
        endRun(Ending::Completed);
        return;
    }
    // The mark list shows the files of a slice in one reload (each file's reload was the main
    // thread's largest cost); endRun shows them before it reports the end.
    const bool holdsMarkList = run.kind == Kind::Find;
    if (holdsMarkList)
        Vx5MarkListController::sharedInstance()->holdOutlineReloads();
    // The guard covers all the ways out of the loop, including a wait for a read. When the run
    // ends inside the slice, endRun has already released, and this release follows it.
    const auto release = qScopeGuard([holdsMarkList] {
        if (holdsMarkList)
            Vx5MarkListController::sharedInstance()->releaseOutlineReloads();
    });
    // Documents can be opened or closed between slices, so the path index is rebuilt on first need
    // in the new one.
    run.documentsByPath.reset();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        if (workNextFile() != Step::Next)
            return;
        // Checked after a file, so a slice works at least one however long it takes. With files of
        // 6 ms each, four are worked (6, 12, 18, 24) before the slice gives way.
        if (slice.elapsed() >= kSliceMilliseconds) {
            // Goes back through the event loop so that clicks on Stop and repaints are handled.
            // With this as the context object the call is dropped if the run is destroyed first.
            QTimer::singleShot(0, this, [this] { fileStep(); });
            return;
        }
    }
}

Vx5MultiFileRun::Step Vx5MultiFileRun::workNextFile()
{
    Engine &run = *m_engine;
    // A copy, because the document found below is filled in for this step only and endRun may
    // clear run.items while the step is still active.
    Item item = run.items.at(run.index);
    Vx5MultiProgressSheet *panel = multiProgressSheet();
    if (item.isDocument) {
        panel->setMessage(item.document ? item.document->displayName() : item.displayName);
    } else {
        // Finding the path among the documents resolves it on disk: not while none is open.
        item.document = openDocumentForPath(run.documentsByPath, item.path);
        // An open document is worked without waiting for its read. For a closed file the index
        // stays put, so readReady comes back to the same item and does the steps below then.
        if (!item.document && !run.readAhead->isReady(run.index)) {
            run.waitingForRead = true;
            run.stopPoll.start();
            return Step::WaitingForRead;
        }
        panel->setProgress(int(run.index), QFileInfo(item.path).fileName(),
                           run.finder.multiFileFoundCount());
        if (item.document)
            item.displayName = item.document->displayName();
    }
    // Tested after the panel is updated but before the file is touched, so a Stop seen here leaves
    // the current file unworked.
    if (panel->isCanceled()) {
        endRun(Ending::StoppedInFileStep);
        return Step::Left;
    }
    run.aheadRead = run.readAhead->take(run.index);
    const bool done = workFile(item);
    // Dropped as soon as the file is done, so its contents are not held through the wait for the
    // next one.
    run.aheadRead = {};
    if (!done)
        return Step::Left; // the pair steps go on, then come back
    // Reached only when workFile has finished the file. After a false return the index still names
    // that file, and nextFile moves it on.
    ++run.index;
    if (run.index < run.items.size())
        return Step::Next;
    endRun(Ending::Completed);
    return Step::Left;
}

// Moves past a file whose work went on outside the loop. The timer starts the next slice from the
// event loop rather than nested inside the caller's step.
void Vx5MultiFileRun::nextFile()
{
    Engine &run = *m_engine;
    ++run.index;
    if (run.index < run.items.size())
        QTimer::singleShot(0, this, [this] { fileStep(); });
    else
        endRun(Ending::Completed);
}

void Vx5MultiFileRun::endRun(Ending ending, Vx5Document *document)
{
    Engine &run = *m_engine;
    Vx5MarkListController::sharedInstance()->releaseOutlineReloads();
    Vx5MultiProgressSheet *panel = multiProgressSheet();
    panel->done();
    // A stop in the file step keeps the last progress on display, with the file name it halted at;
    // the other endings show the final index and count without a name.
    if (ending != Ending::StoppedInFileStep)
        panel->setProgress(int(run.index), QString(), run.finder.multiFileFoundCount());
    const QString status = statusOfEnding(ending);
    run.finder.showStatusMessage(status, document);
    run.items.clear();
    run.applier.reset();
    run.findStrings.clear();
    if (run.readAhead) {
        // The end may come from the read-ahead's own signal: it goes once that returns.
        run.readAhead->stop();
        // release() gives up the pointer without deleting, which leaves readAhead null for the
        // next run while the object waits for the event loop.
        run.readAhead.release()->deleteLater();
    }
    run.aheadRead = {};
    run.waitingForRead = false;
    run.stopPoll.stop();
    // reading points at the readers, so it has to go first.
    run.reading.reset();
    run.readers.reset();
    run.worked.clear();
    run.running = false;
    // Emitted last, when the run's state is cleared and isRunning() is false. The finder is still
    // busy, so a slot that starts another run at once only gets the beep.
    emit runEnded(status);
}

QString Vx5MultiFileRun::statusOfEnding(Ending ending) const
{
    const Engine &run = *m_engine;
    const int total = run.finder.multiFileFoundCount();
    // Pair steps end the same way whether finished or stopped, so the panel's cancel state decides
    // which it was.
    const bool stopped =
        ending == Ending::StoppedInFileStep ||
        (ending == Ending::PairStepsEnded && (run.panel && run.panel->isCanceled()));
    // A stop between files is reported even with nothing found, as "0 Found and Canceled."
    if (ending == Ending::StoppedInFileStep)
        return countText(
            run.kind == Kind::Find ? "%d Found and Canceled." : "%d Replaced and Canceled.", total);
    // Comes before the wording for stopped pair steps: canceled with a total of 0 they read "Not
    // found.", with 5 "5 Replaced and Canceled."
    if (total == 0)
        return findPanelText("Not found.");
    if (run.kind == Kind::Find)
        return countText("%d Found.", total);
    return countText(stopped ? "%d Replaced and Canceled." : "%d Replaced.", total);
}

// --- the log

void Vx5MultiFileRun::log(int type, const QString &message, const QString &displayName,
                          const QString &path, const QString &detail)
{
    // Goes through the accessor rather than the engine's pointer, so logging works even if the
    // panel has not been made yet.
    multiProgressSheet()->addLogWithType(type, message, displayName, path, detail);
}

void Vx5MultiFileRun::logCount(int type, const char *format, int count, const QString &displayName,
                               const QString &path)
{
    log(type, countText(format, count), displayName, path);
}
