// Who handed a file to the editor over the external-editor protocol, kept with the document so
// that the save and close notices reach that caller, and only it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class Vx5Document;

struct Vx5ExternalEditorRecord
{
    static constexpr int kMaxTokenBytes = 256;
    static constexpr int kMaxCustomPathBytes = 255;

    QString ftpCreator;    // the caller's unique bus name; empty: no external editor
    QByteArray ftpTokData; // the caller's token, sent back with every notice
    QString ftpURLString;  // the caller's own path or URL of the file (kept, not sent back)
    QString callerName;    // the caller's process name when it opened the file

    // Told once of the document each path of the request opened (nullptr: it did not open).
    std::shared_ptr<std::function<void(const QString &path, Vx5Document *)>> didOpen;

    bool isValid() const { return !ftpCreator.isEmpty(); }
};
