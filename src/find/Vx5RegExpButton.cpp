/*
 * Keeps the check boxes in step through one notification. A click or setState posts the new state,
 * and each other box takes it over in regExpModeDidChanged without posting again, which keeps the
 * exchange from going round in circles.
 */
#include "find/Vx5RegExpButton.h"

#include "find/Vx5FindNotifications.h"

Vx5RegExpButton::Vx5RegExpButton(const QString &title, QWidget *parent) : QCheckBox(title, parent)
{
    // Made before any owner connects, so the post comes before the owner's action.
    connect(this, &QAbstractButton::clicked, this, &Vx5RegExpButton::post);
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5FindNotifications::regExpressionDidChange, this,
        [this](const platform::Notification &notification) { regExpModeDidChanged(notification); });
}

Vx5RegExpButton::~Vx5RegExpButton()
{
    // The observer's lambda holds this pointer and must not be called after the box is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void Vx5RegExpButton::setState(bool on)
{
    setChecked(on);
    // setChecked does not emit clicked, so the post has to be made here.
    post();
}

void Vx5RegExpButton::post()
{
    Vx5FindNotifications::post(Vx5FindNotifications::regExpressionDidChange, int(isChecked()),
                               this);
}

void Vx5RegExpButton::regExpModeDidChanged(const platform::Notification &notification)
{
    // The box's own post comes back to it as well and is skipped.
    if (Vx5FindNotifications::isFrom(notification, this))
        return;
    setChecked(Vx5FindNotifications::value(notification).toBool());
}
