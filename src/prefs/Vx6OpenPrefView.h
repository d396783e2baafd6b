// The Open pane: what happens at start-up and how files open (as plain or rich text, in tabs,
// with the non-contiguous layout when large).
#pragma once

#include "prefs/Vx6PrefPaneView.h"

class QCheckBox;
class QComboBox;

class Vx6OpenPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx6OpenPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;

    void changeStartupMode(QObject *sender);
    void changeContiguousLimit(QObject *sender);
    void chkBoxAlwaysOpenWithTabClicked(QObject *sender);
    void enableForceNonContiguous(QObject *sender);

protected:
    QStringList revertKeys() const override;

private:
    struct Switch;
    static const std::vector<Switch> &switches();
    QCheckBox *switchBox(const char *outlet) const;
    void switchClicked(const Switch &row, QCheckBox *box);

    QComboBox *m_popStartupMode = nullptr;
    QComboBox *m_popContiguousLimit = nullptr;
};
