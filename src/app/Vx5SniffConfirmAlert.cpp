/*
 * Asks the user to confirm or change a detected encoding while previewing the file's bytes in it.
 * setDocName supplies the name, bytes and encoding; later popup changes redraw the preview, and
 * continueClicked ends the modal session with the chosen encoding as a Core Foundation number.
 */
#include "app/Vx5SniffConfirmAlert.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5FactoryDefaults.h"
#include "find/Vx5PreferencesLink.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QPushButton>

using platform::localized;

Vx5SniffConfirmAlert::Vx5SniffConfirmAlert()
    : Vx5EncodingPreviewDialog(
          QStringLiteral("SniffConfirmAlert"),
          localized("The detected encoding of this file is not the default encoding. Open it "
                    "with this encoding?")),
      m_encodingPopupButton(new EncodingPopUpButton(this))
{
    m_encodingPopupButton->setObjectName(QStringLiteral("encodingPopupButton"));
    addEncodingRow(m_encodingPopupButton);
    connect(addButton("dontAlertButton", localized("Don't Ask Again")), &QPushButton::clicked, this,
            &Vx5SniffConfirmAlert::dontAlertClicked);
    addCancelAndContinueButtons();
    connect(m_encodingPopupButton, &QComboBox::currentIndexChanged, this, [this] {
        updatePreViewWithEncoding(
            platform::Encodings::cfEncoding(m_encodingPopupButton->selectedNSStringEncoding()));
    });
}

void Vx5SniffConfirmAlert::setDocName(const QString &name, platform::CFStringEncoding cfEncoding,
                                      const QByteArray &data)
{
    Vx5EncodingPreviewDialog::setDocName(name);
    setSourceBytes(data);
    m_encodingPopupButton->selectWithCFStringEncoding(cfEncoding);
    // The preview is drawn here as well because a combo box whose index stays the same emits no
    // currentIndexChanged. The source bytes have to be set by then.
    updatePreViewWithEncoding(cfEncoding);
}

void Vx5SniffConfirmAlert::updatePreViewWithEncoding(platform::CFStringEncoding cfEncoding)
{
    showPreview(previewOfSource(platform::Encodings::stringEncoding(cfEncoding)));
}

void Vx5SniffConfirmAlert::continueClicked()
{
    stopModalWithCode(numberOf(
        platform::Encodings::cfEncoding(m_encodingPopupButton->selectedNSStringEncoding())));
}

// Turns the question off and also accepts the encoding now in the popup, as Continue does. The
// setting is written, and the preference item refreshed, only if it was still on.
void Vx5SniffConfirmAlert::dontAlertClicked()
{
    const QString key = settingskey::alertNonDefaultEncoding;
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (defaults.boolForKey(key)) {
        Vx5FactoryDefaults::storeSetting(defaults, key, false);
        Vx5PreferencesLink::updatePrefItemByLabel(QStringLiteral("General"));
    }
    continueClicked();
}
