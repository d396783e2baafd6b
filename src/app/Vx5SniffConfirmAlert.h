// The confirmation dialog: detection found one encoding that is not the default one; the user
// accepts it, picks another, or accepts it and turns the question off.
#pragma once

#include "app/Vx5EncodingPreviewDialog.h"
#include "platform/EncodingNumbers.h"

class EncodingPopUpButton;

class Vx5SniffConfirmAlert : public Vx5EncodingPreviewDialog
{
    Q_OBJECT
public:
    Vx5SniffConfirmAlert();

    // cfEncoding: the detected encoding, in Core Foundation numbers.
    void setDocName(const QString &name, platform::CFStringEncoding cfEncoding,
                    const QByteArray &data);
    void updatePreViewWithEncoding(platform::CFStringEncoding cfEncoding);
    EncodingPopUpButton *encodingPopupButton() const { return m_encodingPopupButton; }

    void continueClicked() override;
    void dontAlertClicked();

private:
    EncodingPopUpButton *m_encodingPopupButton;
};
