/*
 * Keeps each request's record at hand until the open road asks for it by path. An idle controller
 * handles the request at once under gCurrentRecord; a busy one queues the paths, with a record
 * filed under each. The open road takes the record before opening a path and passes it to didOpen
 * afterwards.
 */
#include "app/Vx5ExternalEditorRequests.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5DocumentCallers.h"

#include <QHash>

namespace {
Vx5ExternalEditorRecord gCurrentRecord; // of the request being handled
QHash<QString, QList<Vx5ExternalEditorRecord>> gWaitingFtpDictionary;
} // namespace

void Vx5ExternalEditorRequests::openFiles(const QStringList &paths,
                                          const Vx5ExternalEditorRecord &record)
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    if (controller->isOpenBusy()) {
        // Filed before the paths are queued, so each record is there when its path comes up.
        for (const QString &path : paths)
            gWaitingFtpDictionary[path].append(record);
        controller->applicationOpenFiles(paths); // waits in the queue
        return;
    }
    gCurrentRecord = record;
    controller->applicationOpenFiles(paths);
    // Cleared so that a later open by the user is not credited to this caller.
    gCurrentRecord = {};
}

Vx5ExternalEditorRecord Vx5ExternalEditorRequests::takeRecordForPath(const QString &path)
{
    auto waiting = gWaitingFtpDictionary.find(path);
    if (waiting == gWaitingFtpDictionary.end())
        return gCurrentRecord;
    // Two requests for the same path are served in order of arrival. Empty lists are erased below,
    // which keeps takeFirst valid here.
    const Vx5ExternalEditorRecord record = waiting->takeFirst();
    if (waiting->isEmpty())
        gWaitingFtpDictionary.erase(waiting);
    return record;
}

int Vx5ExternalEditorRequests::countWaitingRecords()
{
    int count = 0;
    for (const auto &records : std::as_const(gWaitingFtpDictionary))
        count += int(records.size());
    return count;
}

void Vx5ExternalEditorRequests::didOpen(const Vx5ExternalEditorRecord &record, const QString &path,
                                        Vx5Document *document)
{
    if (!record.isValid())
        return;
    // The record is attached before the callback runs, so the caller hears of success only once
    // the document knows it. A null document still reaches the callback, or the countdown would
    // never finish.
    if (document)
        Vx5DocumentCallers::of(document)->setExternalEditorRecord(record);
    if (record.didOpen && *record.didOpen)
        (*record.didOpen)(path, document);
}
