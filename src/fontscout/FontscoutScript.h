// Fontscout's behaviour: its script, run in a JavaScript engine, with the application, the
// sample's text storage and view, the clipboard and the window as named objects. The window
// calls the script's handlers by name.
#pragma once

#include <QJSEngine>
#include <QObject>

class FontscoutScript : public QObject
{
    Q_OBJECT
public:
    explicit FontscoutScript(QObject *parent);

    // The object stays the caller's; the script reaches it by name.
    void addObject(const QString &name, QObject *object);
    // Evaluates the script file; false with why in lastError().
    bool load(const QString &path);
    // Runs a handler; a handler running already makes nested calls (a field the handler
    // itself set) do nothing. Undefined when the handler is missing or fails (see lastError()).
    QJSValue call(const QString &handler, const QJSValueList &arguments = {});
    QString lastError() const { return m_lastError; }

private:
    QJSValue failed(const QString &why);

    QJSEngine m_engine;
    QString m_lastError;
    bool m_running = false;
};
