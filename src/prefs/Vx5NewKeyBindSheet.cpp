/*
 * Builds a small dialog around one name field and hands the typed name, together with its own copy
 * of the candidate set, to a callback given by the creator. The dialog knows nothing of how sets
 * are stored; the callback's answer decides whether it closes.
 */
#include "prefs/Vx5NewKeyBindSheet.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Vx5NewKeyBindSheet::Vx5NewKeyBindSheet(QWidget *parent,
                                       const views::KeyBindingDictionary &candidate,
                                       const QString &proposedName, AddNewDic addNewDic)
    : QDialog(parent), m_candidate(candidate), m_addNewDic(std::move(addNewDic))
{
    setObjectName(QStringLiteral("newKeyBindSheet"));
    setWindowTitle(platform::localized("New Key Binding Set"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(platform::localized("Name of the new key binding set:"), this));
    m_nameField = new QLineEdit(proposedName, this);
    m_nameField->setObjectName(QStringLiteral("newKeyBindNameField"));
    // With the proposed name selected, typing replaces it at once.
    m_nameField->selectAll();
    m_nameField->setMinimumWidth(280);
    layout->addWidget(m_nameField);
    auto *buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(platform::localized("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("newKeyBindOKButton"));
    m_okButton->setDefault(true);
    m_cancelButton =
        buttons->addButton(platform::localized("Cancel"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("newKeyBindCancelButton"));
    layout->addWidget(buttons);
    // OK goes to the sheet's own handler rather than straight to accept, so a refused name can
    // keep it open.
    connect(m_okButton, &QPushButton::clicked, this, &Vx5NewKeyBindSheet::newKeyBindOKClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Vx5NewKeyBindSheet::newKeyBindOKClicked()
{
    if (!m_addNewDic(m_candidate, m_nameField->text())) {
        platform::Alert::beep();
        return;
    }
    // Reached only once the callback has taken the set, so an accepted result means it was stored.
    accept();
}
