/*
 * Runs the encoding questions as modal dialogs and returns the chosen encoding or a negative code.
 * Each question fetches its kept dialog, fills it with the file's name and content, runs it and
 * then releases that content. The three questions asked about raw bytes share one run routine,
 * which also records a cancelled open in the document controller.
 */
#include "app/Vx5EncodingDialogs.h"

#include "app/Vx5ChooseEncodingSheet.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5FailToSniffSheet.h"
#include "app/Vx5SniffConfirmAlert.h"
#include "app/Vx5SniffSelectAlert.h"
#include "platform/ModalDialog.h"

namespace {
// A QPointer turns null when its dialog is destroyed, so a lost dialog is made anew here.
template <typename Dialog> Dialog *made(QPointer<Dialog> &dialog)
{
    if (!dialog)
        dialog = new Dialog;
    return dialog;
}
} // namespace

qint64 Vx5EncodingDialogs::runDetectionDialog(Vx5EncodingPreviewDialog *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    platform::ModalDialog::run(dialog);
    dialog->close();
    dialog->releaseSource();
    const qint64 result = dialog->resultCode();
    // Tells the open in progress that the user stopped it, so that -1 is not taken for a failure.
    if (result == -1)
        Vx5DocumentController::setOpenCanceled(true);
    return result;
}

qint64 Vx5EncodingDialogs::showFailedToSniff(const QString &fileName, const QByteArray &data)
{
    Vx5FailToSniffSheet *dialog = made(m_failedToSniffAlert);
    dialog->setDocName(fileName);
    dialog->setSourceData(data);
    return runDetectionDialog(dialog);
}

qint64 Vx5EncodingDialogs::showSniffConfirm(const QString &fileName,
                                            platform::CFStringEncoding cfEncoding,
                                            const QByteArray &data)
{
    Vx5SniffConfirmAlert *dialog = made(m_sniffConfirmAlert);
    dialog->setDocName(fileName, cfEncoding, data);
    return runDetectionDialog(dialog);
}

qint64 Vx5EncodingDialogs::showSniffSelect(const QString &fileName,
                                           const QList<platform::StringEncoding> &cocoaEncodings,
                                           const QByteArray &data)
{
    Vx5SniffSelectAlert *dialog = made(m_sniffSelectAlert);
    dialog->setupWithDocName(fileName, cocoaEncodings, data);
    const qint64 result = runDetectionDialog(dialog);
    // The first dialog has already released the bytes; the second gets them afresh, and its
    // answer, -1 included, becomes the result.
    if (result == Vx5SniffSelectAlert::OtherEncodingCode)
        return showFailedToSniff(fileName, data);
    return result;
}

// Runs outside runDetectionDialog, so cancelling here returns -1 without marking an open as
// cancelled.
qint64 Vx5EncodingDialogs::chooseEncodingAlert(const QString &fileName, const QString &text,
                                               platform::StringEncoding encoding)
{
    Vx5ChooseEncodingSheet *dialog = made(m_chooseEncodingAlert);
    dialog->setSourceString(text, encoding, fileName);
    platform::ModalDialog::run(dialog);
    dialog->close();
    dialog->releaseSource();
    return dialog->resultCode();
}
