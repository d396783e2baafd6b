// Application-modal dialogs. Every one runs through here, so that a test can answer it with a
// responder (which clicks the dialog's own buttons) instead of a person.
#pragma once

#include <functional>

class QDialog;

namespace platform {

class ModalDialog
{
public:
    using Responder = std::function<void(QDialog *)>;

    // Shows the dialog and runs it application-modally; returns the code it ended with.
    static int run(QDialog *dialog);

    // Tests install a responder, called once the dialog runs; nullptr goes back to people.
    static void setResponder(Responder responder);
};

} // namespace platform
