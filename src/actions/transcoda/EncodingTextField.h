// The field beside the encoding pop-up that receives the chosen encoding's English name and
// hands it on to the action's parameter.
#pragma once

#include <QLineEdit>

#include <functional>

namespace transcoda {

class EncodingPopUpButton;

class EncodingTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit EncodingTextField(EncodingPopUpButton &popup, QWidget *parent = nullptr);

    // The model the field's value is bound to.
    void setValueBinding(std::function<void(const QString &)> binding);
    void selectedEncodingChanged();

private:
    EncodingPopUpButton &m_popup;
    std::function<void(const QString &)> m_binding;
};

} // namespace transcoda
