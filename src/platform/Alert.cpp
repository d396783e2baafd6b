/*
 * Asks the user a question in a message box and reports the answer as the position of the chosen
 * button. An installed responder answers in place of the box, for modal alerts and sheets alike.
 * Otherwise makeBox() builds the box and fills the button list in which the clicked button is
 * looked up.
 */
#include "platform/Alert.h"

#include "platform/Sound.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
Alert::Responder &alertResponder()
{
    static Alert::Responder theResponder;
    return theResponder;
}

QMessageBox *makeBox(const AlertSpec &spec, QList<QAbstractButton *> &buttons)
{
    auto *box = new QMessageBox(spec.window);
    box->setText(spec.title);
    box->setInformativeText(spec.message);
    box->setIcon(QMessageBox::Warning);
    const QStringList titles =
        spec.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : spec.buttons;
    for (const QString &title : titles) {
        // All buttons share one role, so only their position in the list tells them apart.
        QPushButton *button = box->addButton(title, QMessageBox::AcceptRole);
        buttons.append(button);
    }
    // The list has at least the OK button, so there is a first one to take.
    box->setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    return box;
}
} // namespace

int Alert::runModal(const AlertSpec &spec)
{
    if (alertResponder())
        return alertResponder()(spec);
    QList<QAbstractButton *> buttons;
    QMessageBox *box = makeBox(spec, buttons);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    // Looked up before the box, which owns its buttons, is deleted.
    const int index = buttons.indexOf(box->clickedButton());
    delete box;
    // Closing without a click counts as the last button: 2 when there are three.
    return index < 0 ? int(buttons.size()) - 1 : index;
}

void Alert::beginSheet(const AlertSpec &spec, std::function<void(int)> didEnd)
{
    if (alertResponder()) {
        // With a responder, didEnd runs before beginSheet() returns; with a box it runs once the
        // box finishes.
        const int answer = alertResponder()(spec);
        if (didEnd)
            didEnd(answer);
        return;
    }
    QList<QAbstractButton *> buttons;
    QMessageBox *box = makeBox(spec, buttons);
    box->setWindowModality(spec.window ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The list is captured by value because the local one is gone by the time the box finishes.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, didEnd](int) {
        const int index = buttons.indexOf(box->clickedButton());
        if (didEnd)
            didEnd(index < 0 ? int(buttons.size()) - 1 : index);
    });
    box->open();
}

void Alert::setResponder(Responder newResponder)
{
    alertResponder() = std::move(newResponder);
}

namespace {
quint64 gBeepCount = 0;
}

void Alert::beep()
{
    ++gBeepCount;
    Sound::beep();
}

quint64 Alert::beepCount()
{
    return gBeepCount;
}

} // namespace platform
