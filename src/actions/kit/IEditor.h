// The running editor as an action sees it: calls to its application object and to its
// documents, answered with the command's values or why it failed. The host drives the real
// editor over the session bus; tests put a recording editor in its place.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace actions {

struct EditorReply
{
    QVariantList values; // the command's answer; documents as object paths (strings)
    QString error;       // empty when the command succeeded

    bool ok() const { return error.isEmpty(); }
    QVariant first() const { return values.isEmpty() ? QVariant() : values.first(); }
};

class IEditor
{
public:
    virtual ~IEditor() = default;
    // A method of the editor's application object ("Load", "OrderedDocuments", ...).
    virtual EditorReply callApplication(const QString &method, const QVariantList &arguments) = 0;
    // A method of the document at the given object path ("Get", "Set", "Save", ...).
    virtual EditorReply callDocument(const QString &documentPath, const QString &method,
                                     const QVariantList &arguments) = 0;
};

} // namespace actions
