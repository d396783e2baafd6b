/*
 * Asks the write-back question in a sheet and turns the pressed button's index into an Answer code
 * for the caller.
 */
#include "document/VrlWriteBackController.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

using platform::localized;

void VrlWriteBackController::beginSheet(QWidget *window, std::function<void(int)> didEnd) const
{
    platform::AlertSpec spec;
    spec.title = localized("Do you want to write back the text to its application?");
    spec.message = m_comment;
    spec.buttons = {localized("Write Back"), localized("Don't Write Back"), localized("Cancel")};
    spec.window = window;
    // The callback owns didEnd and does not capture this, so the controller need not outlive the
    // sheet.
    platform::Alert::beginSheet(
        spec, [didEnd = std::move(didEnd)](int index) { didEnd(answerForButton(index)); });
}

int VrlWriteBackController::answerForButton(int index)
{
    switch (index) {
    case 0:
        return DoWriteBack;
    case 1:
        return DontWriteBack;
    // Any index other than 0 and 1 counts as Cancel.
    default:
        return Cancel;
    }
}
