/*
 * Runs a script in a QJSEngine: objects are added as globals, the file is evaluated, and its
 * functions are then called by name. Failures all pass through failed(), which records and logs
 * the reason.
 */
#include "fontscout/FontscoutScript.h"

#include <QFile>

FontscoutScript::FontscoutScript(QObject *parent) : QObject(parent) {}

void FontscoutScript::addObject(const QString &name, QObject *object)
{
    // Without this the engine's garbage collector could delete an object that has no parent. The
    // caller therefore keeps it alive while the script may use it.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(name, m_engine.newQObject(object));
}

bool FontscoutScript::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed(QStringLiteral("The script %1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    const QJSValue result = m_engine.evaluate(QString::fromUtf8(file.readAll()), path);
    if (result.isError()) {
        failed(QStringLiteral("The script %1 fails at line %2: %3")
                   .arg(path, result.property(QStringLiteral("lineNumber")).toString(),
                        result.toString()));
        return false;
    }
    return true;
}

QJSValue FontscoutScript::call(const QString &handler, const QJSValueList &arguments)
{
    // A call arriving while a handler is still running gets undefined and leaves the last error as
    // it was.
    if (m_running)
        return {};
    QJSValue function = m_engine.globalObject().property(handler);
    if (!function.isCallable())
        return failed(QStringLiteral("The script has no handler %1.").arg(handler));
    m_running = true;
    const QJSValue result = function.call(arguments);
    // Cleared before the result is examined, so a handler that throws does not block later calls.
    m_running = false;
    if (result.isError()) {
        return failed(QStringLiteral("The handler %1 fails at line %2: %3")
                          .arg(handler, result.property(QStringLiteral("lineNumber")).toString(),
                               result.toString()));
    }
    m_lastError.clear();
    return result;
}

// Returns undefined, so call() can report a failure and return in one statement.
QJSValue FontscoutScript::failed(const QString &why)
{
    m_lastError = why;
    qWarning("Fontscout: %s", qPrintable(why));
    return {};
}
