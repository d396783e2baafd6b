// The Completion pane: the completion switches, the start length and the pause, and an
// overview of every completion dictionary (the common one and each language set's); a
// double-click opens the completion editor on a dictionary.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QTableWidget;
class Vx6CompletionEditor;

class Vx6CompletionPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx6CompletionPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);
    ~Vx6CompletionPrefView() override;

    void dispCurrentStates() override;
    // Opens the editor on the row's dictionary (0: the common one) and runs it modally; the
    // editor is reachable while it runs.
    void editDictionaryOfRow(int row);
    Vx6CompletionEditor *completionEditor() const { return m_editor; }
    QTableWidget *dictionaryTable() const { return m_table; }

private:
    struct Switch
    {
        const char *key;
        QCheckBox *box;
    };
    void fillDictionaryTable();
    void saveCommonDictionary(const QVariantMap &dictionary);

    std::vector<Switch> m_switches;
    QComboBox *m_startLength = nullptr;
    QComboBox *m_delay = nullptr;
    QTableWidget *m_table = nullptr;
    Vx6CompletionEditor *m_editor = nullptr;
};
