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
    // Every document open in the editor, tabs behind the front one included; error set when
    // the editor could not be asked.
    QStringList everyDocument(QString *error);
    // The document among these showing the file, if any.
    std::optional<QString> documentOfFile(const QString &path, const QStringList &documents);
    // Whether the editor has no other document open.
    bool isOnlyDocument(const QString &document, QString *error);
    // The document in front; nullopt with an empty error when none is open.
    std::optional<QString> frontDocument(QString *error);

    EditorReply get(const QString &document, const QString &key);
    EditorReply set(const QString &document, const QString &key, const QVariant &value);
    EditorReply command(const QString &document, const QString &name,
                        const QVariantMap &arguments = {});

private:
    QStringList documentList(const QString &method, QString *error);

    IEditor &m_editor;
};

// The messages every action shows: a file left out and why.
QString fileNotice(const QString &path, const QString &why);

} // namespace actions
