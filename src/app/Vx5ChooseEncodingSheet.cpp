/*
 * Lets the user pick another encoding when the text does not fit the requested one.
 * setSourceString must come first: it stores the text, selects the requested encoding, disables
 * those that cannot hold the text and fills the preview. Each change of the pop-up then encodes
 * the text anew for the preview, and continuing ends the modal run with the number of the selected
 * encoding.
 */
#include "app/Vx5ChooseEncodingSheet.h"

#include "document/EncodingPopUpButton.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/EncodingFitness.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

using platform::localized;
namespace E = platform::StringEncodings;

Vx5ChooseEncodingSheet::Vx5ChooseEncodingSheet()
    : Vx5EncodingPreviewDialog(QStringLiteral("ChooseEncodingAlert"), QString()),
      m_popEncodingButton(new EncodingPopUpButton(this))
{
    m_popEncodingButton->setObjectName(QStringLiteral("popEncodingButton"));
    addEncodingRow(m_popEncodingButton);
    addCancelAndContinueButtons();
    connect(m_popEncodingButton, &QComboBox::currentIndexChanged, this,
            &Vx5ChooseEncodingSheet::updatePreView);
}

void Vx5ChooseEncodingSheet::setSourceString(const QString &text, platform::StringEncoding encoding,
                                             const QString &docName)
{
    m_sourceString = text;
    m_nsEncoding = encoding;
    // Selecting first: an encoding missing from the list is added, which rebuilds the items.
    m_popEncodingButton->selectWithNSStringEncoding(encoding);
    // Comes after the selection, since a rebuild of the items would undo the enabled states set
    // here.
    enableEncodingsThatHold(text);
    setDocName(docName);
    setMessage(localized("Can't Save with the encoding %@. Choose other encoding.")
                   .replace(QStringLiteral("%@"),
                            platform::localizedString(platform::Encodings::name(encoding))));
    // Called directly as well, because the combo box sends no currentIndexChanged when the
    // requested encoding was already selected, and the preview would keep showing the earlier
    // text.
    updatePreView();
}

// The Unicode encodings hold every character; they stay as they are.
void Vx5ChooseEncodingSheet::enableEncodingsThatHold(const QString &text)
{
    // Read once, so that each encoding in the list is tested with the same switches.
    const JapaneseFixUpSwitches fixUps =
        JapaneseFixUpSwitches::fromUserDefaults(platform::UserDefaults::standard());
    for (platform::StringEncoding encoding : m_popEncodingButton->encodings()) {
        if (encoding == E::Unicode || encoding == E::UTF8 || encoding == E::NonLossyASCII)
            continue;
        m_popEncodingButton->setEncodingEnabled(encoding,
                                                canBeConvertedToEncoding2(text, encoding, fixUps));
    }
}

void Vx5ChooseEncodingSheet::updatePreView()
{
    m_nsEncoding = m_popEncodingButton->selectedNSStringEncoding();
    // The text goes to bytes and the preview is made from those bytes, so it shows what the
    // encoding does to the text and not the source itself.
    const QByteArray kept = encodings::encode(m_sourceString, m_nsEncoding, true).bytes;
    showPreview(previewOf(kept, m_nsEncoding));
}

void Vx5ChooseEncodingSheet::continueClicked()
{
    m_nsEncoding = m_popEncodingButton->selectedNSStringEncoding();
    // The encoding travels as the modal result code, so the caller of the modal run can tell the
    // choice from that number.
    stopModalWithCode(platform::numberOf(m_nsEncoding));
}

void Vx5ChooseEncodingSheet::releaseSource()
{
    m_sourceString.clear();
    Vx5EncodingPreviewDialog::releaseSource();
}
