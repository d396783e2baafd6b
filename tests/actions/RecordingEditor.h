// A stand-in for the editor on a private bus: it owns the editor's name, answers the scripting
// calls the actions make and records them in order. Documents are
// /org/vellox/VelloxX/documents/<n>; a save rewrites the file unless told to fail.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QSet>
#include <QVariantList>

struct RecordedCall
{
    QString object; // "app" or the document's number
    QString method;
    QVariantList arguments; // plain values
};

class RecordingEditor : public QDBusVirtualObject
{
public:
    explicit RecordingEditor(const QDBusConnection &bus);
    ~RecordingEditor() override;

    bool isRegistered() const { return m_registered; }
    // A document already open on the file; modified: with unsaved edits; behind: in a tab
    // behind the front one, which the editor's ordered list leaves out and its full list holds.
    QString openDocument(const QString &path, bool modified, bool behind = false);
    void failSavesOf(const QString &path) { m_failingSaves.insert(path); }
    // Encoding names the documents ignore, as the editor ignores names it does not know.
    void ignoreEncoding(const QString &name) { m_ignoredEncodings.insert(name); }
    const QList<RecordedCall> &calls() const { return m_calls; }
    // "method object" for each call, e.g. "Load app", "Set 1".
    QStringList callSummary() const;

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage answer(const QDBusMessage &message, const QString &object,
                        const QVariantList &arguments);
    QString newDocument(const QString &path);

    QDBusConnection m_bus;
    bool m_registered = false;
    int m_nextDocument = 1;
    QMap<QString, QString> m_files; // document number -> file
    QList<QString> m_order;         // document numbers, front first
    QSet<QString> m_modified;
    QMap<QString, QString> m_encodings; // document number -> encoding set
    QSet<QString> m_failingSaves;
    QSet<QString> m_ignoredEncodings;
    QList<RecordedCall> m_calls;
};
