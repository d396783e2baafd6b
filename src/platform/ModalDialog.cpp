#include "platform/ModalDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
ModalDialog::Responder &responder()
{
    static ModalDialog::Responder theResponder;
    return theResponder;
}
} // namespace

int ModalDialog::run(QDialog *dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    if (responder()) {
        QPointer<QDialog> running(dialog);
        const Responder answer = responder();
        QTimer::singleShot(0, dialog, [running, answer] {
            if (running && running->isVisible())
                answer(running);
        });
    }
    return dialog->exec();
}

void ModalDialog::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace platform
