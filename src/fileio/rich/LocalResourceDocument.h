// A QTextDocument that loads pictures and style sheets only from files inside one folder (the
// HTML file's): nothing from the network, nothing outside the folder, no links followed out of
// it. The pictures it loaded are kept by the name the HTML used.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTextDocument>

class LocalResourceDocument : public QTextDocument
{
public:
    // An empty folder loads nothing.
    explicit LocalResourceDocument(const QString &folder);

    struct LoadedFile
    {
        QString fileName; // the file's own name, one path component
        QByteArray bytes;
    };
    // The file loaded for a resource name as the HTML gave it; null when none was.
    const LoadedFile *loadedFile(const QString &name) const;

    // The canonical path of a resource name inside the folder; empty when it is not a local
    // file there.
    QString localPath(const QString &name) const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_folder; // canonical
    QHash<QString, LoadedFile> m_loaded;
};
