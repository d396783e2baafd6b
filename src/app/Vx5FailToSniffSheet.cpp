/*
 * Lets the user choose an encoding and previews the source bytes in it. The base class holds the
 * bytes and the preview; this class adds the pop-up, whose changes redraw the preview.
 */
#include "app/Vx5FailToSniffSheet.h"

#include "document/EncodingPopUpButton.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"

Vx5FailToSniffSheet::Vx5FailToSniffSheet()
    : Vx5EncodingPreviewDialog(
          QStringLiteral("FailedToSniffAlert"),
          platform::localized("The encoding of this file could not be detected. Choose the "
                              "encoding to open it with.")),
      m_popEncodingButton(new EncodingPopUpButton(this))
{
    m_popEncodingButton->setObjectName(QStringLiteral("popEncodingButton"));
    addEncodingRow(m_popEncodingButton);
    addCancelAndContinueButtons();
    connect(m_popEncodingButton, &QComboBox::currentIndexChanged, this,
            &Vx5FailToSniffSheet::updatePreView);
}

void Vx5FailToSniffSheet::setSourceData(const QByteArray &data)
{
    // The bytes go in first, because the preview is made from them.
    setSourceBytes(data);
    updatePreView();
}

void Vx5FailToSniffSheet::updatePreView()
{
    showPreview(previewOfSource(m_popEncodingButton->selectedNSStringEncoding()));
}

void Vx5FailToSniffSheet::continueClicked()
{
    // The modal result is the CF encoding's number, not the NSString encoding the pop-up works
    // with.
    stopModalWithCode(
        numberOf(platform::Encodings::cfEncoding(m_popEncodingButton->selectedNSStringEncoding())));
}
