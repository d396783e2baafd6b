// The choose-encoding dialog of the writer: the text cannot be written in the requested
// encoding; the user picks one that holds it. Encodings that cannot hold the text are shown
// disabled, and the preview shows the text as the chosen encoding would keep it.
#pragma once

#include "app/Vx5EncodingPreviewDialog.h"
#include "platform/EncodingNumbers.h"

class EncodingPopUpButton;

class Vx5ChooseEncodingSheet : public Vx5EncodingPreviewDialog
{
    Q_OBJECT
public:
    Vx5ChooseEncodingSheet();

    // encoding: the requested Cocoa encoding.
    void setSourceString(const QString &text, platform::StringEncoding encoding,
                         const QString &docName);
    void updatePreView();
    EncodingPopUpButton *popEncodingButton() const { return m_popEncodingButton; }
    // The encoding last selected.
    platform::StringEncoding nsEncoding() const { return m_nsEncoding; }

    void continueClicked() override;
    void releaseSource() override;

private:
    void enableEncodingsThatHold(const QString &text);

    EncodingPopUpButton *m_popEncodingButton;
    QString m_sourceString;
    platform::StringEncoding m_nsEncoding{};
};
