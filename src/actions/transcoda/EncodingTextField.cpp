/*
 * Mirrors the pop-up's choice into a read-only line and passes the same text to one callback. Text
 * set from outside does not reach the callback.
 */
#include "actions/transcoda/EncodingTextField.h"

#include "actions/transcoda/EncodingManager.h"
#include "actions/transcoda/EncodingPopUpButton.h"

namespace transcoda {

EncodingTextField::EncodingTextField(EncodingPopUpButton &popup, QWidget *parent)
    : QLineEdit(parent), m_popup(popup)
{
    setObjectName(QStringLiteral("encodingField"));
    setReadOnly(true);
    connect(&popup, &EncodingPopUpButton::selectedEncodingChanged, this,
            &EncodingTextField::selectedEncodingChanged);
}

void EncodingTextField::setValueBinding(std::function<void(const QString &)> binding)
{
    m_binding = std::move(binding);
}

void EncodingTextField::selectedEncodingChanged()
{
    const qint64 tag = m_popup.selectedTag();
    // Tags 0 and -1 stand for no encoding here, so the field and the bound value keep the last
    // name.
    if (tag == noEncodingTag || tag == 0)
        return;
    setText(m_popup.stringValue());
    if (m_binding)
        m_binding(m_popup.stringValue());
}

} // namespace transcoda
