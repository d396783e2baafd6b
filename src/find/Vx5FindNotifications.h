// The notifications that keep every find field, replace field and regular-expression box in
// step. A post carries the new text (or state) under "Object" and its poster under
// "SourceObject"; a post without a poster (a drop) reaches the poster's own field too.
#pragma once

#include "platform/NotificationCenter.h"

#include <QString>
#include <QVariant>

namespace Vx5FindNotifications {

inline const QString findStringDidChange = QStringLiteral("Vx5FindStringDidChanged");
inline const QString replaceStringDidChange = QStringLiteral("Vx5ReplaceStringDidChanged");
inline const QString regExpressionDidChange =
    QStringLiteral("RegluerExpressionChangedNotification");
inline const QString objectKey = QStringLiteral("Object");
inline const QString sourceObjectKey = QStringLiteral("SourceObject");

// Posts the value; a null source posts no "SourceObject".
inline void post(const QString &name, const QVariant &value, QObject *source)
{
    QVariantMap info{{objectKey, value}};
    if (source)
        info.insert(sourceObjectKey, QVariant::fromValue(source));
    platform::NotificationCenter::defaultCenter().post(name, source, info);
}

inline bool isFrom(const platform::Notification &notification, const QObject *object)
{
    return notification.userInfo.value(sourceObjectKey).value<QObject *>() == object;
}

inline QVariant value(const platform::Notification &notification)
{
    return notification.userInfo.value(objectKey);
}

} // namespace Vx5FindNotifications
