// The regular-expression check box of every find window. Each state change, by a click or by
// the program, is posted; the other boxes follow without posting, and every find field tints.
#pragma once

#include <QCheckBox>

namespace platform {
struct Notification;
}

class Vx5RegExpButton : public QCheckBox
{
    Q_OBJECT
public:
    explicit Vx5RegExpButton(const QString &title, QWidget *parent = nullptr);
    ~Vx5RegExpButton() override;

    // Sets the state and posts it.
    void setState(bool on);

private:
    void post();
    void regExpModeDidChanged(const platform::Notification &notification);
};
