// The Key Bindings pane: chooses the current key-binding set, copies, loads, outputs and
// deletes user sets, and edits the current user set in two editors, the menu outline (one
// Ctrl key per item) and the text-function table (up to three keysets of one or two strokes
// per function). "System Defaults" is never edited: an attempt offers to copy it. The pane
// reads the sets from the user defaults on every action and keeps no copy of them.
#pragma once

#include "keybindings/Vx5CommandKeyDataSource.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "prefs/Vx6PrefPaneView.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QMenuBar;
class QPushButton;
class Vx5CommandKeyTableModel;
class Vx5KeyOutlineView;
class Vx5KeyTableView;
class Vx5ShortcutKeyDataSource;

class Vx5KeyBindPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5KeyBindPrefView(Vx6PrefController *prefController = nullptr,
                                QWidget *parent = nullptr);
    ~Vx5KeyBindPrefView() override;

    void dispCurrentStates() override;
    // "System Defaults" current again and the Window-menu switch at its factory value; the
    // user's sets stay.
    void reverToDefaultSetting(QObject *sender) override;

    void popKeyBindChanged(int index);
    void CopyClicked();
    void LoadClicked();
    void OutputClicked();
    void DeleteClicked();
    void windowMenuChkboxClicked();
    // Stores a new set under the name and makes it current; an empty or used name beeps.
    bool addNewDic(const views::KeyBindingDictionary &set, const QString &name);

    // Shared by both editors.
    Vx5KeyBindingSets &sets() { return m_sets; }
    Vx5CommandKeyDataSource &commandKeys() { return m_commandKeys; }
    QMenuBar *menuBar() const { return m_menuBar.get(); }
    // The "owned by the system" alert; its "Make Copy" runs CopyClicked.
    void showOwnedBySystemAlert();
    // The alert for a keyset bound already, saying to what.
    void showDuplicateAlert(const QString &keyset, const QString &value);
    void showBoundElsewhereAlert(const QString &title);

    QComboBox *popKeyBindMenu() const { return m_popKeyBindMenu; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *loadButton() const { return m_loadButton; }
    QPushButton *outputButton() const { return m_outputButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QCheckBox *windowMenuChkbox() const { return m_windowMenuChkbox; }
    Vx5KeyOutlineView *menuKeyOutlineView() const { return m_menuKeyOutlineView; }
    Vx5KeyTableView *textKeyOutlineView() const { return m_textKeyOutlineView; }

protected:
    QStringList revertKeys() const override;

private:
    void buildControls();
    QWidget *buildSetRow();
    void beginNewSetSheet(const views::KeyBindingDictionary &candidate, const QString &name);
    void loadFile(const QString &path);
    void outputFile(const QString &path);
    void informOfError(const QString &title, const QString &message);
    void setsChanged();

    Vx5KeyBindingSets m_sets;
    Vx5CommandKeyDataSource m_commandKeys{m_sets};
    std::unique_ptr<QMenuBar> m_menuBar; // the menus' items, outside any window
    Vx5ShortcutKeyDataSource *m_shortcutKeys = nullptr;
    Vx5CommandKeyTableModel *m_commandKeyModel = nullptr;
    QComboBox *m_popKeyBindMenu = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_outputButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QCheckBox *m_windowMenuChkbox = nullptr;
    Vx5KeyOutlineView *m_menuKeyOutlineView = nullptr;
    Vx5KeyTableView *m_textKeyOutlineView = nullptr;
};
