// The Print pane of the preferences: the colours, line numbers, invisible marks, header and
// footer of every later print, how far window-view lines may shrink to keep their breaks, and
// whether lines re-wrap to the paper. The print dialog's options tab edits five of them; each
// tells the other of a change.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

class QCheckBox;
class QComboBox;

class Vx5PrintPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5PrintPrefView(Vx6PrefController *prefController = nullptr,
                              QWidget *parent = nullptr);
    ~Vx5PrintPrefView() override;

    void dispCurrentStates() override;
    // Removes the seven keys, shows the factory values and tells the print tabs.
    void reverToDefaultSetting(QObject *sender) override;

    QComboBox *popPrintColors() const { return m_colors; }
    QComboBox *popPrintNumbers() const { return m_numbers; }
    // Each item's tag (its data) is a percentage; 0 is no limit.
    QComboBox *popPrintAutoScale() const { return m_autoScale; }
    QCheckBox *chkboxInvisibleCharacters() const { return m_invisibles; }
    QCheckBox *chkboxPrintHeader() const { return m_header; }
    QCheckBox *chkboxPrintFooter() const { return m_footer; }
    QCheckBox *chkboxWrapLines() const { return m_wrapLines; }

protected:
    QStringList revertKeys() const override;

private:
    QCheckBox *addSwitch(const char *title, const char *key);
    QComboBox *addModePopup(const QStringList &titles, const char *key);
    void store(const QString &key, const QVariant &value);

    QComboBox *m_colors = nullptr;
    QComboBox *m_numbers = nullptr;
    QComboBox *m_autoScale = nullptr;
    QCheckBox *m_invisibles = nullptr;
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QCheckBox *m_wrapLines = nullptr;
};
