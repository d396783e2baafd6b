// The sheet that names a new key-binding set (after Copy or Load). It holds its candidate set
// until a name is accepted or the user cancels; a refused name beeps and the sheet stays.
#pragma once

#include "views/KeyStroke.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class Vx5NewKeyBindSheet : public QDialog
{
    Q_OBJECT
public:
    // Stores the set under the name; false refuses the name.
    using AddNewDic = std::function<bool(const views::KeyBindingDictionary &, const QString &)>;

    Vx5NewKeyBindSheet(QWidget *parent, const views::KeyBindingDictionary &candidate,
                       const QString &proposedName, AddNewDic addNewDic);

    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void newKeyBindOKClicked();

    views::KeyBindingDictionary m_candidate;
    AddNewDic m_addNewDic;
    QLineEdit *m_nameField = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
