// Alerts and sheets. Every question the editor asks goes through here, so that a test can
// answer it with a responder instead of a person clicking a button.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

struct AlertSpec
{
    QString title;
    QString message;
    QStringList buttons; // the first is the default button
    QWidget *window =
        nullptr; // the window a sheet belongs to; nullptr for an application-modal alert
};

class Alert
{
public:
    using Responder = std::function<int(const AlertSpec &)>;

    // Runs an application-modal alert and returns the index of the chosen button.
    static int runModal(const AlertSpec &spec);

    // Shows a window-modal sheet; didEnd receives the index of the chosen button.
    static void beginSheet(const AlertSpec &spec, std::function<void(int)> didEnd);

    // Tests install a responder that answers every alert; nullptr goes back to real dialogs.
    static void setResponder(Responder responder);

    // Rings the bell for a refused command.
    static void beep();
    // How many times the bell rang in this process (tests check refusals with it).
    static quint64 beepCount();
};

} // namespace platform
