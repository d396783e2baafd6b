// The records of external-editor requests on their way along the open road: the record of the
// request being handled, and those of requests that wait while another open runs, by path.
#pragma once

#include "document/Vx5ExternalEditorRecord.h"

#include <QStringList>

class Vx5Document;

class Vx5ExternalEditorRequests
{
public:
    // Opens the paths of one request; while another open runs they wait in the controller's
    // queue, each path keeping this record.
    static void openFiles(const QStringList &paths, const Vx5ExternalEditorRecord &record);
    // The record of a path the open road is about to open (taken out of the waiting ones), or
    // an empty record.
    static Vx5ExternalEditorRecord takeRecordForPath(const QString &path);
    static int countWaitingRecords();
    // Gives an opened document its record and tells the request how the path went.
    static void didOpen(const Vx5ExternalEditorRecord &record, const QString &path,
                        Vx5Document *document);
};
