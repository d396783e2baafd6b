/*
 * Supplies the encoding questions and the encoding alert from one shared dialogs object, made on
 * first use and kept until the process ends, so both methods work on the same state.
 */
#include "app/Vx5DocumentController.h"

#include "app/Vx5EncodingDialogs.h"

namespace {
Vx5EncodingDialogs &encodingDialogs()
{
    static auto *dialogs = new Vx5EncodingDialogs;
    return *dialogs;
}
} // namespace

Vx5EncodingQuestions *Vx5DocumentController::encodingQuestions()
{
    return &encodingDialogs();
}

qint64 Vx5DocumentController::chooseEncodingAlert(const QString &fileName, const QString &text,
                                                  platform::StringEncoding encoding)
{
    return encodingDialogs().chooseEncodingAlert(fileName, text, encoding);
}
