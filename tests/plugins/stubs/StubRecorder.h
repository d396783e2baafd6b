// What both stub plug-ins share: every message they get is appended to the dynamic property
// "messages" of their root object, documents named by their address, and their answers come
// from dynamic properties the tests set ("validates", "isKeyWindow") or from the environment
// when they are asked while loading.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>

namespace stub {
inline QString id(const void *object)
{
    return QString::number(quintptr(object), 16);
}

inline void record(QObject *root, const QString &message)
{
    QStringList messages = root->property("messages").toStringList();
    messages.append(message);
    root->setProperty("messages", messages);
}

inline bool answer(QObject *root, const char *name, bool otherwise)
{
    const QVariant value = root->property(name);
    return value.isValid() ? value.toBool() : otherwise;
}

inline bool environmentSays(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value == '1';
}
} // namespace stub
