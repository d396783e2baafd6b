/*
 * Runs dialogs application-modally and, when a responder is installed, schedules it to act on the
 * dialog from inside that dialog's own event loop.
 */
#include "platform/ModalDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
ModalDialog::Responder &modalDialogResponder()
{
    static ModalDialog::Responder theResponder;
    return theResponder;
}
} // namespace

int ModalDialog::run(QDialog *dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    if (modalDialogResponder()) {
        QPointer<QDialog> running(dialog);
        const Responder answer = modalDialogResponder();
        // Queued before exec() because exec() blocks; the zero timer fires once the dialog's loop
        // is turning.
        QTimer::singleShot(0, dialog, [running, answer] {
            if (running && running->isVisible())
                answer(running);
        });
    }
    return dialog->exec();
}

void ModalDialog::setResponder(Responder newResponder)
{
    modalDialogResponder() = std::move(newResponder);
}

} // namespace platform
