// The sheet that names a new find or replace pattern. It ends with 1 for OK (after the pattern
// was stored) and 0 for Cancel.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class Vx5AddPatternPanel : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5AddPatternPanel(QWidget *parent = nullptr);

    // Proposes the name and remembers whether the sheet adds a replace pattern.
    void setName(const QString &name, bool withReplace);
    bool replaceFlag() const { return m_replaceFlag; }
    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // What OK does with the typed name (taken as typed, empty too) before the sheet ends.
    void setSaveAction(std::function<void(const QString &name, bool replace)> save);

private:
    void okClicked();

    QLineEdit *m_nameField = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_replaceFlag = false;
    std::function<void(const QString &, bool)> m_save;
};
