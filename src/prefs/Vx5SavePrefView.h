// The Save pane of the preferences: backups, permissions and creator of saved files, the
// extension and per-file records, what a window remembers, autosave and byte-order marks.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

class Vx5SavePrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5SavePrefView(Vx6PrefController *prefController = nullptr,
                             QWidget *parent = nullptr);

    // Shows the stored values.
    void dispCurrentStates() override;
    // Every action stores by the factory rule: a value equal to the factory one removes the key.
    void changeSaveWinAttributes();
    void changeAutoSaveInterval();
    void revertToDefaultSettings() { reverToDefaultSetting(this); }

    QCheckBox *checkBox(const QString &outlet) const;
    QLineEdit *fieldAutoSaveInterval() const { return m_fieldAutoSaveInterval; }

protected:
    QStringList revertKeys() const override;

private:
    // Controls are added to the column of the group started last.
    QGroupBox *startGroup(const QString &title);
    void addFileSwitches();
    void addWindowSwitches();
    void addAutoSaveControls();
    void addSwitch(const char *outlet, const char *key, const char *title);
    void changeSwitch(QCheckBox *box);

    QCheckBox *m_chkboxSaveWinSize = nullptr;
    QCheckBox *m_chkboxSaveWinLoc = nullptr;
    QCheckBox *m_chkboxSaveScrollLoc = nullptr;
    QLineEdit *m_fieldAutoSaveInterval = nullptr;
    QVBoxLayout *m_column = nullptr;
};
