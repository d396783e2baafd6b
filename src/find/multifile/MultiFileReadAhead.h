// The closed files of a multi-file run, read ahead of it on a bounded pool of worker threads:
// each file is size-tested, read, detected and decoded there, in the run's order and a bounded
// window ahead of the file the run works on, while the run takes the reads one by one on the
// main thread. A read that would ask an encoding question or needs a rich-text reader is left to
// the main thread (Deferred): dialogs and rich readers belong there. Stopping (or destroying)
// abandons what is queued at once; reads in flight finish on their own and are dropped.
#pragma once

#include "fileio/Vx5ReadingEngine.h"

#include <QObject>
#include <QStringList>

#include <memory>

class MultiFileReadAhead : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Read, Huge, Deferred, NotRead };
    struct Taken
    {
        Outcome outcome = Outcome::NotRead;
        ReadResult read;
    };
    struct Options
    {
        bool forcePlain = false; // readFromPath's: find runs need the text alone
        int withGUI = 0;         // readFromPath's: the questions detection may ask
        bool excludeHugeFiles = false;
        int hugeFileLimit = 64; // MB
    };

    // paths: the run's list; an empty path is an entry the run works without reading (an open
    // document).
    MultiFileReadAhead(ReadingSettings settings, QStringList paths, Options options);
    ~MultiFileReadAhead() override;

    bool isReady(qsizetype index) const;
    // The read of the entry at index, which must be ready; frees its room in the window.
    Taken take(qsizetype index);
    // Abandons every read not started yet.
    void stop();

    // How many worker threads read (the pool is shared by every run).
    static int workerCount();

signals:
    // Emitted on the main thread when the read of the entry at index is ready.
    void readReady(qsizetype index);

private:
    struct State;
    void startReads();

    std::shared_ptr<State> m_state;
};
