// The object on the session bus the object model is offered on (the editor's single-instance
// object): its name and path, its connection, and who answers the calls made to it.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <functional>
#include <optional>

class QObject;

class Vx5ScriptCallEndpoint
{
public:
    // Answers a call (a reply or an error message).
    using ScriptCallHandler = std::function<QDBusMessage(const QDBusMessage &call)>;
    // The refusal of a call its arguments alone refuse, or nothing: asked before the call waits
    // its turn, so that a refused caller hears at once.
    using ScriptCallCheck = std::function<std::optional<QDBusMessage>(const QDBusMessage &call)>;

    // The object whose lifetime bounds what is offered on it.
    virtual QObject *endpointObject() = 0;
    virtual QString serviceName() const = 0;
    virtual QString objectPath() const = 0;
    virtual QDBusConnection connection() const = 0;
    virtual void setScriptCallHandler(ScriptCallHandler handler) = 0;
    virtual void setScriptCallCheck(ScriptCallCheck check) = 0;

protected:
    ~Vx5ScriptCallEndpoint() = default;
};
