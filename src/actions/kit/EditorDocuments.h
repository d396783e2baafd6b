// The steps the actions take in the editor, as calls of its scripting interface: open a file
// as a tab, find the document of a file or the front one, read and set a property, run a
// command, save and close.
#pragma once

#include "actions/kit/IEditor.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace actions {

class EditorDocuments
{
public:
    explicit EditorDocuments(IEditor &editor) : m_editor(editor) {}

    // The document of the file; error set when the editor refused or could not be reached.
    std::optional<QString> load(const QString &path, QString *error);
    // The open document showing the file, if any.
    std::optional<QString> documentOfFile(const QString &path, QString *error);
    // Whether the editor lists no other document.
    bool isOnlyDocument(const QString &document, QString *error);
    // The document in front; nullopt with an empty error when none is open.
    std::optional<QString> frontDocument(QString *error);

    EditorReply get(const QString &document, const QString &key);
    EditorReply set(const QString &document, const QString &key, const QVariant &value);
    EditorReply command(const QString &document, const QString &name,
                        const QVariantMap &arguments = {});

private:
    QStringList orderedDocuments(QString *error);

    IEditor &m_editor;
};

// The messages every action shows: a file left out and why.
QString fileNotice(const QString &path, const QString &why);

} // namespace actions
