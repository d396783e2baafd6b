/*
 * Answers a text document's requests for pictures and style sheets from one folder on disk.
 * loadResource hands the requested name to localPath, which settles whether it is a file in the
 * folder, then reads it. Pictures are also recorded under that same name, so loadedFile finds one
 * once it has been requested. A request that is refused or fails gets an empty value.
 */
#include "fileio/rich/LocalResourceDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
constexpr qint64 MaximumResourceSize = 64LL << 20;
}

LocalResourceDocument::LocalResourceDocument(const QString &folder)
    : m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
{
}

const LocalResourceDocument::LoadedFile *
LocalResourceDocument::loadedFile(const QString &name) const
{
    const auto found = m_loaded.constFind(name);
    return found == m_loaded.constEnd() ? nullptr : &found.value();
}

QString LocalResourceDocument::localPath(const QString &name) const
{
    if (m_folder.isEmpty() || name.isEmpty())
        return {};
    const QUrl url(name);
    QString relative;
    if (url.scheme().isEmpty())
        relative = QUrl::fromPercentEncoding(url.path().toUtf8());
    else if (url.isLocalFile())
        relative = url.toLocalFile();
    else
        return {}; // http, data and every other scheme: never fetched
    const QString joined =
        QDir::isAbsolutePath(relative) ? relative : m_folder + QLatin1Char('/') + relative;
    const QString canonical = QFileInfo(joined).canonicalFilePath(); // links resolved
    // The slash keeps sibling folders out: with the folder /a/docs, /a/docs2/x.png shares the bare
    // prefix but fails here.
    if (canonical.isEmpty() || !canonical.startsWith(m_folder + QLatin1Char('/')))
        return {};
    return QFileInfo(canonical).isFile() ? canonical : QString();
}

QVariant LocalResourceDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return {};
    const QString key = name.toString();
    const QString path = localPath(key);
    if (path.isEmpty())
        return {};
    QFile file(path);
    // The size is checked before reading, so an oversized file is not taken into memory; exactly
    // 64 MiB still loads.
    if (file.size() > MaximumResourceSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    m_loaded.insert(key, {QFileInfo(path).fileName(), bytes});
    return bytes;
}
