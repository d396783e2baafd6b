// The state of a multi-file run, shared by the files of Vx5MultiFileRun.
#pragma once

#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "find/multifile/MultiFileReadAhead.h"
#include "find/multifile/MultiReplaceApplier.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "platform/text/AttributedString.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>

class Vx5ProgressSheet;
namespace platform {
class TextViewBase;
}

// One entry of the run's list: a path, or an open document (the run does not keep it alive).
struct Vx5MultiFileRun::Item
{
    QString path;
    QPointer<Vx5Document> document;
    bool isDocument = false;
    QString displayName; // the document's, kept for a document closed meanwhile
};

struct Vx5MultiFileRun::ClosedRead
{
    ReadResult read;
};

class Vx5MultiFileRun::Engine
{
public:
    explicit Engine(Vx5TextFinder &finder) : finder(finder) {}

    Vx5TextFinder &finder;
    QPointer<Vx5MultiProgressSheet> panel;

    // The run in progress.
    bool running = false;
    Kind kind = Kind::Find;
    MultiFileRunRequest request;
    QList<Item> items;
    qsizetype index = 0;
    std::optional<Vx5RichTextReaders> readers;
    std::optional<Vx5ReadingEngine> reading; // the main thread's, for reads the workers leave
    std::unique_ptr<MultiFileReadAhead> readAhead;
    MultiFileReadAhead::Taken aheadRead; // the read of the entry being worked
    bool waitingForRead = false;         // until the read of the entry at index is ready
    QTimer stopPoll; // while waiting for a slow read, a Stop is still seen at once
    QSet<std::pair<dev_t, ino_t>> worked; // files a replace run has worked
    // The titled open documents by cleaned path, taken once per slice of file steps (the run
    // opens no document within one, save where it forgets them); the first of a path wins.
    std::optional<QHash<QString, QPointer<Vx5Document>>> documentsByPath;

    // A multi-replace run.
    std::optional<MultiReplaceApplier> applier;
    QStringList findStrings;
    MultiReplaceConditions conditions;

    // The pair steps of one document.
    QPointer<Vx5Document> pairDocument;
    QPointer<platform::TextViewBase> pairView;
    QPointer<Vx5ProgressSheet> pairSheet;
    QString pairPath;
    QString pairDisplayName;
    bool pairOpenedByRun = false;
    qsizetype pairIndex = 0;
    int pairReplacedCount = 0;
    platform::AttributedString pairCopy;
};
