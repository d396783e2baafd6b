// The failed-to-detect dialog: the user picks any offered encoding for a file whose encoding
// was not detected, previewing the file in it.
#pragma once

#include "app/Vx5EncodingPreviewDialog.h"

class EncodingPopUpButton;

class Vx5FailToSniffSheet : public Vx5EncodingPreviewDialog
{
    Q_OBJECT
public:
    Vx5FailToSniffSheet();

    void setDocName(const QString &name) { Vx5EncodingPreviewDialog::setDocName(name); }
    void setSourceData(const QByteArray &data);
    void updatePreView();
    EncodingPopUpButton *popEncodingButton() const { return m_popEncodingButton; }

    void continueClicked() override;

private:
    EncodingPopUpButton *m_popEncodingButton;
};
