// The running editor over the session bus: org.vellox.VelloxX.Application on the editor's
// object, org.vellox.VelloxX.Document on each document. Calls wait without a time-out (a save
// may wait on the editor's question) while the caller's event loop keeps running; the first
// call starts the editor by D-Bus activation when it is not running.
#pragma once

#include "actions/kit/IEditor.h"

#include <QDBusConnection>

namespace actions {

class BusEditor : public IEditor
{
public:
    explicit BusEditor(const QDBusConnection &bus,
                       const QString &service = QStringLiteral("org.vellox.VelloxX"));

    EditorReply callApplication(const QString &method, const QVariantList &arguments) override;
    EditorReply callDocument(const QString &documentPath, const QString &method,
                             const QVariantList &arguments) override;

    // An answer from the bus as plain values: variants unwrapped, object paths as strings.
    static QVariant plainValue(const QVariant &value);

private:
    EditorReply call(const QString &path, const QString &interface, const QString &method,
                     const QVariantList &arguments);

    QDBusConnection m_bus;
    QString m_service;
};

} // namespace actions
