// The encoding questions of opening and writing, answered in application-modal dialogs. Each
// dialog is made on first use and kept, so its pop-up keeps the user's last choice.
#pragma once

#include "fileio/Vx5EncodingQuestions.h"
#include "platform/EncodingNumbers.h"

#include <QPointer>

class Vx5ChooseEncodingSheet;
class Vx5EncodingPreviewDialog;
class Vx5FailToSniffSheet;
class Vx5SniffConfirmAlert;
class Vx5SniffSelectAlert;

class Vx5EncodingDialogs : public Vx5EncodingQuestions
{
public:
    // The dialogs live as long as the application's windows; they are kept, never freed.
    Vx5EncodingDialogs() = default;

    // Core Foundation encodings, or -1 when cancelled (the open then fails without a report).
    qint64 showFailedToSniff(const QString &fileName, const QByteArray &data) override;
    qint64 showSniffConfirm(const QString &fileName, platform::CFStringEncoding cfEncoding,
                            const QByteArray &data) override;
    qint64 showSniffSelect(const QString &fileName,
                           const QList<platform::StringEncoding> &cocoaEncodings,
                           const QByteArray &data) override;
    // A Cocoa encoding that holds the text, or -1 when cancelled.
    qint64 chooseEncodingAlert(const QString &fileName, const QString &text,
                               platform::StringEncoding encoding);

private:
    qint64 runDetectionDialog(Vx5EncodingPreviewDialog *dialog);

    QPointer<Vx5FailToSniffSheet> m_failedToSniffAlert;
    QPointer<Vx5SniffConfirmAlert> m_sniffConfirmAlert;
    QPointer<Vx5SniffSelectAlert> m_sniffSelectAlert;
    QPointer<Vx5ChooseEncodingSheet> m_chooseEncodingAlert;
};
