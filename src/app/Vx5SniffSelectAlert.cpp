/*
 * Lets the user choose among several candidate encodings, with a live preview of the file's bytes.
 * Items carry Cocoa numbers as their data, but the modal result is a Core Foundation number or
 * OtherEncodingCode.
 */
#include "app/Vx5SniffSelectAlert.h"

#include "platform/Encodings.h"
#include "platform/Localization.h"

#include <QComboBox>

using platform::localized;

Vx5SniffSelectAlert::Vx5SniffSelectAlert()
    : Vx5EncodingPreviewDialog(QStringLiteral("SniffSelectionAlert"),
                               localized("Several encodings fit this file. Choose the encoding "
                                         "to open it with.")),
      m_encodingPopupButton(new QComboBox(this))
{
    m_encodingPopupButton->setObjectName(QStringLiteral("encodingPopupButton"));
    addEncodingRow(m_encodingPopupButton);
    addCancelAndContinueButtons();
    connect(m_encodingPopupButton, &QComboBox::currentIndexChanged, this,
            &Vx5SniffSelectAlert::encodingMenuSelected);
}

void Vx5SniffSelectAlert::setupWithDocName(const QString &name,
                                           const QList<platform::StringEncoding> &encodings,
                                           const QByteArray &data)
{
    setDocName(name);
    setSourceBytes(data);
    // Clearing and filling the box changes its current index, which would run encodingMenuSelected
    // on a half-built list. The flag silences that, and the preview is drawn once at the end.
    m_settingUp = true;
    m_encodingPopupButton->clear();
    for (platform::StringEncoding encoding : encodings) {
        m_encodingPopupButton->addItem(
            platform::localizedString(platform::Encodings::name(encoding)),
            QVariant::fromValue<qint64>(platform::numberOf(encoding)));
    }
    m_encodingPopupButton->insertSeparator(m_encodingPopupButton->count());
    m_encodingPopupButton->addItem(localized("Encoding other than above items"),
                                   QVariant::fromValue<qint64>(OtherEncodingCode));
    m_encodingPopupButton->setCurrentIndex(0);
    m_settingUp = false;
    updatePreView();
}

qint64 Vx5SniffSelectAlert::selectedTag() const
{
    return m_encodingPopupButton->currentData().value<qint64>();
}

void Vx5SniffSelectAlert::updatePreView()
{
    showPreview(previewOfSource(platform::stringEncodingFromNumber(quint32(selectedTag()))));
}

void Vx5SniffSelectAlert::encodingMenuSelected()
{
    if (m_settingUp)
        return;
    // Choosing the last item ends the dialog at once, without Continue, as there is no encoding to
    // preview.
    if (selectedTag() == OtherEncodingCode)
        stopModalWithCode(OtherEncodingCode);
    else
        updatePreView();
}

void Vx5SniffSelectAlert::continueClicked()
{
    // The special code has to bypass the conversion: narrowed to quint32, -2 would become
    // 4294967294 and be treated as an encoding number.
    const qint64 tag = selectedTag();
    stopModalWithCode(tag == OtherEncodingCode
                          ? tag
                          : qint64(numberOf(platform::Encodings::cfEncoding(
                                platform::stringEncodingFromNumber(quint32(tag))))));
}
