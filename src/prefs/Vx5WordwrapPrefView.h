// The Wordwrap pane: the Japanese line-breaking sets (characters that may not begin or end a
// line, that may hang past its end, that may not be split) and the line-end option, with three
// presets from loose to strict. Documents made afterwards read them; nothing is posted.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class Vx5WordwrapPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5WordwrapPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;

    void topKinsokuChanged(QObject *sender);
    void endKinsokuChanged(QObject *sender);
    void burasagariChanged(QObject *sender);
    void bunriKinshiChanged(QObject *sender);
    void endOptionChanged(QObject *sender);
    // Item 0 chooses no preset; every item stores what the four fields then show.
    void kinsokuMenuSelected(QObject *sender);

protected:
    QStringList revertKeys() const override;

private:
    QLineEdit *makeField(const char *name, void (Vx5WordwrapPrefView::*action)(QObject *));

    QLineEdit *m_fieldEndKinsokuChars = nullptr;
    QLineEdit *m_fieldTopKinsokuChars = nullptr;
    QCheckBox *m_chkboxEndOption = nullptr;
    QLineEdit *m_fieldBurasagariChars = nullptr;
    QLineEdit *m_fieldBunriKinshiChars = nullptr;
    QComboBox *m_popKinsokuPreset = nullptr;
};
