/*
 * Turns steps on documents into calls of the IEditor it was given and reads the answers back as
 * object paths. A document is known here only by its path string, and nothing is cached, so each
 * question asks the editor again. Methods with an error parameter write to it only on failure, so
 * callers must pass a valid pointer to a string that starts empty.
 */
#include "actions/kit/EditorDocuments.h"

#include <QDir>
#include <QFileInfo>

namespace actions {

namespace {
QString documentPathOf(const QVariant &value)
{
    return value.toString();
}
} // namespace

std::optional<QString> EditorDocuments::load(const QString &path, QString *error)
{
    // The command takes a single argument, a map of named values, so the map is wrapped in a
    // one-element list; command() does the same, even for an empty map.
    const QVariantMap arguments{{QStringLiteral("path"), path}, {QStringLiteral("usetab"), true}};
    const EditorReply reply = m_editor.callApplication(QStringLiteral("Load"), {arguments});
    if (!reply.ok()) {
        *error = reply.error;
        return std::nullopt;
    }
    const QString document = documentPathOf(reply.first());
    // A successful reply can still carry no values; first() is then an invalid QVariant, which
    // reads as an empty string.
    if (document.isEmpty()) {
        *error = QStringLiteral("The editor opened no document.");
        return std::nullopt;
    }
    return document;
}

QStringList EditorDocuments::documentList(const QString &method, QString *error)
{
    const EditorReply reply = m_editor.callApplication(method, {});
    if (!reply.ok()) {
        *error = reply.error;
        return {};
    }
    QStringList documents;
    const QVariant answer = reply.first();
    // The paths may come as one nested list or directly as the reply's values. With ["/d/1",
    // "/d/2"] as values, first() is a string and the values themselves are taken.
    const QVariantList list =
        answer.typeId() == QMetaType::QVariantList ? answer.toList() : reply.values;
    for (const QVariant &each : list) {
        if (!documentPathOf(each).isEmpty())
            documents.append(documentPathOf(each));
    }
    return documents;
}

QStringList EditorDocuments::everyDocument(QString *error)
{
    return documentList(QStringLiteral("Documents"), error);
}

std::optional<QString> EditorDocuments::documentOfFile(const QString &path,
                                                       const QStringList &documents)
{
    // Canonical paths resolve symbolic links and "..", so a file opened through a link still
    // matches its real path.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const QString &document : documents) {
        const EditorReply name = get(document, QStringLiteral("fileName"));
        // A document without a file name, or one that cannot be asked, is passed over and the
        // search goes on.
        if (!name.ok() || name.first().toString().isEmpty())
            continue;
        if (QFileInfo(name.first().toString()).canonicalFilePath() == wanted)
            return document;
    }
    return std::nullopt;
}

bool EditorDocuments::isOnlyDocument(const QString &document, QString *error)
{
    // On an error the list is empty, which never equals a list of one, so the answer is then
    // false.
    return everyDocument(error) == QStringList{document};
}

std::optional<QString> EditorDocuments::frontDocument(QString *error)
{
    const QStringList documents = documentList(QStringLiteral("OrderedDocuments"), error);
    if (documents.isEmpty())
        return std::nullopt;
    return documents.first();
}

EditorReply EditorDocuments::get(const QString &document, const QString &key)
{
    return m_editor.callDocument(document, QStringLiteral("Get"), {key});
}

EditorReply EditorDocuments::set(const QString &document, const QString &key, const QVariant &value)
{
    return m_editor.callDocument(document, QStringLiteral("Set"), {key, value});
}

EditorReply EditorDocuments::command(const QString &document, const QString &name,
                                     const QVariantMap &arguments)
{
    return m_editor.callDocument(document, name, {arguments});
}

QString fileNotice(const QString &path, const QString &why)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
}

} // namespace actions
