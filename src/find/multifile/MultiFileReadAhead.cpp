/*
 * Worker threads and the main thread meet in one shared State, guarded by its mutex. startReads
 * pumps indexes into the pool in list order, a finished read is stored in ready and announced by a
 * queued readReady, and take removes it and pumps again. Every job holds its own shared_ptr to the
 * State, so a read that outlives the object still has valid memory to finish in. Settings, paths
 * and options are filled in before the first read starts and do not change afterwards.
 */
#include "find/multifile/MultiFileReadAhead.h"

#include "fileio/DocumentTypes.h"
#include "fileio/Vx5EncodingQuestions.h"
#include "fileio/Vx5FormatReaders.h"
#include "find/multifile/MultiFileGathering.h"

#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <unordered_map>

namespace {

// Enough reads ahead to keep the workers busy while the main thread works a few slow files;
// few enough that the decoded texts waiting stay small.
constexpr qsizetype kWindow = 64;
// Counts decoded text that is waiting to be taken. It is tested only before a read is started, so
// reads already under way can carry the total past it.
constexpr qint64 kHeldBytes = 256LL * 1024 * 1024;

Q_GLOBAL_STATIC(QThreadPool, sharedReadingPool)

QThreadPool &readingPool()
{
    // The initializer of the static runs once, even with several callers at the same time, so the
    // thread count is set a single time for the shared pool.
    QThreadPool *pool = sharedReadingPool();
    static const bool sized = [pool] {
        pool->setMaxThreadCount(MultiFileReadAhead::workerCount());
        return true;
    }();
    Q_UNUSED(sized);
    return *pool;
}

// A worker's stand-in for the dialogs: any question sends the file to the main thread.
class DeferringQuestions : public Vx5EncodingQuestions
{
public:
    qint64 showFailedToSniff(const QString &, const QByteArray &) override { return defer(); }
    qint64 showSniffConfirm(const QString &, platform::CFStringEncoding,
                            const QByteArray &) override
    {
        return defer();
    }
    qint64 showSniffSelect(const QString &, const QList<platform::StringEncoding> &,
                           const QByteArray &) override
    {
        return defer();
    }
    bool asked = false;

private:
    qint64 defer()
    {
        // The flag is what counts: once it is set, readAheadFile throws the whole result away, so
        // the -1 merely lets the engine return.
        asked = true;
        return -1;
    }
};

// A worker's readers: plain text is read there; every rich format goes to the main thread,
// where its readers (fonts, documents) belong.
class DeferringReaders : public Vx5FormatReaders
{
public:
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 characterEncoding) override
    {
        // A folder or a rich format only raises the flag here. The plain reader still runs so that
        // the engine gets an answer, and readAheadFile discards that answer.
        if (QFileInfo(path).isDir() ||
            documentFormatOfContents(contents) != DocumentFormat::PlainText)
            asked = true;
        return m_plain.readRichText(path, contents, characterEncoding);
    }
    LegacyRead loadTextClipping(const LegacyRequest &) override
    {
        asked = true;
        return {};
    }
    LegacyRead loadOldVelloxRepresentation(const LegacyRequest &) override
    {
        asked = true;
        return {};
    }
    bool asked = false;

private:
    UnsupportedFormatReaders m_plain;
};

} // namespace

// Owned jointly by the object and its jobs. The mutex guards the fields below it and owner;
// nextToStart only grows, so no index is started twice.
struct MultiFileReadAhead::State
{
    ReadingSettings settings;
    QStringList paths;
    Options options;
    MultiFileReadAhead *owner = nullptr; // null once stopped

    QMutex mutex;
    std::unordered_map<qsizetype, Taken> ready;
    qsizetype nextToStart = 0;
    qsizetype taken = 0; // every entry before it is the run's
    qint64 bytesHeld = 0;
    bool stopped = false;
};

namespace {

using Taken = MultiFileReadAhead::Taken;
using Outcome = MultiFileReadAhead::Outcome;

Taken readAheadFile(const ReadingSettings &settings, const QString &path,
                    const MultiFileReadAhead::Options &options)
{
    // Tested first, so that a file over the limit is never loaded into memory.
    if (MultiFileGathering::isHugeFile(path, options.excludeHugeFiles, options.hugeFileLimit))
        return {Outcome::Huge, {}};
    // Both helpers are local to one read, so their flags are not shared between threads.
    DeferringQuestions questions;
    DeferringReaders readers;
    const Vx5ReadingEngine engine(settings, &questions, &readers);
    ReadResult read = engine.readFromPath(path, options.forcePlain, options.withGUI);
    if (questions.asked || readers.asked)
        return {Outcome::Deferred, {}};
    return {Outcome::Read, std::move(read)};
}

qint64 heldBytes(const Taken &taken)
{
    // QChar is two bytes: a text of 1,000,000 units counts as 2,000,000. Huge and Deferred results
    // carry no text and count as 0.
    return taken.read.text.size() * qint64(sizeof(QChar));
}

} // namespace

MultiFileReadAhead::MultiFileReadAhead(ReadingSettings settings, QStringList paths, Options options)
    : m_state(std::make_shared<State>())
{
    m_state->settings = std::move(settings);
    m_state->paths = std::move(paths);
    m_state->options = options;
    // The state must be complete before startReads, because a worker may use it at once.
    m_state->owner = this;
    startReads();
}

MultiFileReadAhead::~MultiFileReadAhead()
{
    stop();
}

int MultiFileReadAhead::workerCount()
{
    // Half the cores, held between 2 and 4: 2 cores give 2 workers, 6 give 3, 16 give 4.
    return std::clamp(QThread::idealThreadCount() / 2, 2, 4);
}

void MultiFileReadAhead::stop()
{
    // notify runs with this mutex held, so owner cannot be cleared or destroyed while a worker is
    // posting to it. Jobs still queued in the pool do run, but return at their first look at
    // stopped.
    const QMutexLocker lock(&m_state->mutex);
    m_state->stopped = true;
    m_state->owner = nullptr;
    m_state->ready.clear();
}

bool MultiFileReadAhead::isReady(qsizetype index) const
{
    const QMutexLocker lock(&m_state->mutex);
    return m_state->ready.count(index) != 0;
}

MultiFileReadAhead::Taken MultiFileReadAhead::take(qsizetype index)
{
    Taken taken;
    {
        const QMutexLocker lock(&m_state->mutex);
        // Moving taken forward also opens the window: with 0 taken, indexes 0 to 63 may start, and
        // taking index 0 lets 64 start. If the entry is not ready, the caller gets NotRead and the
        // late result is dropped by readOne.
        m_state->taken = std::max(m_state->taken, index + 1);
        if (auto found = m_state->ready.find(index); found != m_state->ready.end()) {
            taken = std::move(found->second);
            m_state->ready.erase(found);
            m_state->bytesHeld -= heldBytes(taken);
        }
    }
    // Called after the lock's scope has closed, since startReads locks the same non-recursive
    // mutex.
    startReads();
    return taken;
}

// Starts reads up to the window; each read, once done, starts the next ones.
void MultiFileReadAhead::startReads()
{
    const std::shared_ptr<State> state = m_state;
    // Static functions that are given the state rather than the object, because they also run on
    // workers after the object may be gone.
    struct Starter
    {
        static void pump(const std::shared_ptr<State> &state) // with the mutex held
        {
            while (!state->stopped && state->nextToStart < state->paths.size() &&
                   state->nextToStart < state->taken + kWindow && state->bytesHeld < kHeldBytes) {
                const qsizetype index = state->nextToStart++;
                // Such an entry needs no worker. It becomes ready at once with NotRead, so the run
                // gets its signal in the same way as for a read file.
                if (state->paths.at(index).isEmpty()) {
                    state->ready.emplace(index, Taken{});
                    notify(state, index);
                    continue;
                }
                readingPool().start([state, index] { readOne(state, index); });
            }
        }

        static void readOne(const std::shared_ptr<State> &state, qsizetype index)
        {
            QString path;
            {
                const QMutexLocker lock(&state->mutex);
                // The run may have stopped or gone past this entry while the job was queued;
                // leaving here saves the read.
                if (state->stopped || index < state->taken)
                    return;
                path = state->paths.at(index);
            }
            // Done without the mutex, so that workers read in parallel and the main thread is not
            // held up. The same test follows because the run can stop or move on meanwhile.
            Taken taken = readAheadFile(state->settings, path, state->options);
            const QMutexLocker lock(&state->mutex);
            if (state->stopped || index < state->taken)
                return;
            // Counted before the text is moved into ready; take subtracts the same amount.
            state->bytesHeld += heldBytes(taken);
            state->ready.emplace(index, std::move(taken));
            notify(state, index);
            pump(state);
        }

        static void notify(const std::shared_ptr<State> &state, qsizetype index)
        {
            // Not null here: both callers hold the mutex and have seen that stopped is false. The
            // queued call emits from the owner's event loop, outside the mutex, so a slot may call
            // take without a deadlock.
            MultiFileReadAhead *owner = state->owner;
            QMetaObject::invokeMethod(
                owner, [owner, index] { emit owner->readReady(index); }, Qt::QueuedConnection);
        }
    };
    const QMutexLocker lock(&state->mutex);
    Starter::pump(state);
}
