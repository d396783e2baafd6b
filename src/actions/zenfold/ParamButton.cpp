/*
 * Creates a new flag panel at each click and wires it to the field and to this button.
 */
#include "actions/zenfold/ParamButton.h"

#include "actions/zenfold/Vx5ZenHanManager.h"

#include <QLabel>
#include <QLineEdit>

namespace zenfold {

ParamButton::ParamButton(QLineEdit &paramField, QLabel &paramTitle, QWidget *parent)
    : QPushButton(QStringLiteral("Flags..."), parent), m_paramField(paramField),
      m_paramTitle(paramTitle)
{
    setObjectName(QStringLiteral("paramButton"));
    connect(this, &QPushButton::clicked, this, &ParamButton::buttonClicked);
}

Vx5ZenHanManager *ParamButton::openManager() const
{
    return m_manager;
}

void ParamButton::buttonClicked()
{
    // The manager has no parent and frees itself when its panel ends; the QPointer then turns null
    // by itself.
    m_manager = new Vx5ZenHanManager(m_symbols);
    m_manager->showPanel(m_paramField.text(), m_paramTitle.text());
    m_manager->setParamField(&m_paramField);
    // Without this the manager could not enable the button again.
    m_manager->setButtonID(this);
    setEnabled(false);
}

} // namespace zenfold
