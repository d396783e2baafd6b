/*
 * Builds a small dialog by hand and passes the typed name to a callback. The owner sets the name
 * and the callback before showing it; OK calls the callback and then closes, Cancel only closes.
 */
#include "find/Vx5AddPatternPanel.h"

#include "find/FindPanelText.h"
#include "platform/Localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Vx5AddPatternPanel::Vx5AddPatternPanel(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Add Pattern"));
    setWindowModality(Qt::WindowModal);
    m_nameField = new QLineEdit;
    auto *buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &Vx5AddPatternPanel::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });
    // The widgets made without a parent become children of the dialog through this layout, which
    // is installed on it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Pattern Name:")));
    layout->addWidget(m_nameField);
    layout->addWidget(buttons);
}

void Vx5AddPatternPanel::setName(const QString &name, bool withReplace)
{
    m_nameField->setText(name);
    // Typing then replaces the proposed name at once.
    m_nameField->selectAll();
    m_replaceFlag = withReplace;
}

void Vx5AddPatternPanel::setSaveAction(std::function<void(const QString &, bool)> save)
{
    m_save = std::move(save);
}

void Vx5AddPatternPanel::okClicked()
{
    // Runs before done, so the save is over when the dialog reports its result.
    if (m_save)
        m_save(m_nameField->text(), m_replaceFlag);
    done(1);
}
