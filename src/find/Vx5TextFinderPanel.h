// The find panel: a tool window with a tab for find and replace (the fields, their history
// and pattern menus, the option boxes, the scope and the command buttons, and a status line),
// and the multi-file drawer at its side. Closing only hides it. The option word is read from
// and shown in its controls here; the find model decides when.
#pragma once

#include "find/Vx5FindPanelControls.h"

#include <QMainWindow>

class DrawerDock;
class Vx5MultiFileDrawerView;

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class Vx5FindTextView;
class Vx5MultiReplaceTab;
class Vx5RegExpButton;

class Vx5TextFinderPanel : public QMainWindow, public Vx5FindPanelControls
{
    Q_OBJECT
public:
    // Option bits of the find model's word, as the controls show them.
    enum OptionBit : unsigned {
        IgnoreCase = FindOption::IgnoreCase,
        WrapAround = FindOption::WrapAround,
        Backward = FindOption::Backward,
        RegularExpression = FindOption::RegularExpression,
        WordStart = FindOption::WordStart,
        WholeWord = FindOption::WholeWord,
        WholeDocument = FindOption::WholeText,
    };
    static constexpr int wholeDocumentScopeTag = kWholeTextScopeTag;

    explicit Vx5TextFinderPanel(QWidget *parent = nullptr);
    ~Vx5TextFinderPanel() override;

    // The word the controls show.
    unsigned optionWord() const;
    // Shows the word: boxes, word mode, scope and the titles that follow them.
    void showOptionWord(unsigned word);
    // Titles of the find-next, find-all and replace-all buttons from the backward box and scope.
    void updateButtonTitles();
    // The word-mode menu only works on plain finds.
    void updateWordModeEnabling();

    // What the find model reads and sets.
    Vx5FindControlsState controlsState() const override;
    void setControlsState(const Vx5FindControlsState &state) override;
    void setWordPopUpEnabled(bool enabled) override;
    void setTitles(const Vx5FindTitles &titles) override;
    QString findFieldString() const override;
    QString replaceFieldString() const override;
    void setFindFieldString(const QString &string) override;
    void setReplaceFieldString(const QString &string) override;
    void selectAllOfFindField() override;
    void showStatus(const QString &message) override;
    bool isMultiFileOn() const override;
    void showMultiFileMode(bool on) override;
    Vx5MultiFileDrawerView *multiFileView() const override { return m_muitiFileView; }

    // Makes the panel the active window and brings it front; orderFront beeps first and does
    // not activate it. Only the first reopens a drawer that was open when the panel closed.
    void makeKeyAndOrderFront();
    void orderFront();
    // The drawer's state when the panel was last closed.
    int drawerState() const { return m_drawerState; }
    QTabWidget *tabView() const { return m_tabView; }
    Vx5MultiReplaceTab *multiReplaceTab() const { return m_multiReplaceTab; }
    // 1 on the find-and-replace tab, 2 on the multi-replace tab, else 0.
    int selectedTabViewIndex() const;

    Vx5FindTextView *findTextField() const { return m_findTextField; }
    Vx5FindTextView *replaceTextField() const { return m_replaceTextField; }
    QCheckBox *ignoreCaseChkBox() const { return m_ignoreCase; }
    QCheckBox *wrapRoundChkBox() const { return m_wrapRound; }
    QCheckBox *findBackwardChkBox() const { return m_findBackward; }
    Vx5RegExpButton *regExpressionChkBox() const { return m_regExpression; }
    QComboBox *findOptionPopup() const { return m_findOptionPopup; }
    QButtonGroup *replaceAllScopeMatrix() const { return m_scope; }
    QPushButton *findNextButton() const { return m_findNext; }
    QPushButton *findAllButton() const { return m_findAll; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *replaceAndFindButton() const { return m_replaceAndFind; }
    QPushButton *replaceAllButton() const { return m_replaceAll; }
    QPushButton *moreOptionButton() const { return m_moreOptions; }
    QToolButton *regExpHelpButton() const { return m_regExpHelp; }
    QLabel *statusField() const { return m_statusField; }
    QToolButton *popFindHistory() const { return m_popFindHistory; }
    QToolButton *popFindPatterns() const { return m_popFindPatterns; }
    QToolButton *popReplaceHistory() const { return m_popReplaceHistory; }
    QToolButton *popReplacePatterns() const { return m_popReplacePatterns; }
    QCheckBox *multiFileChkBox() const { return m_multiFileChkBox; }
    DrawerDock *multiFileDrawer() const { return m_multiFileDrawer; }
    Vx5MultiFileDrawerView *muitiFileView() const { return m_muitiFileView; }

signals:
    // The drawer was closed with the panel.
    void drawerDidClose();
    // The panel came back with its drawer remembered open.
    void multiFileModeWanted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // No menu of docks: the drawer comes and goes with the multi-file box alone.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void activate();
    void placeOnScreenOnce();
    QWidget *buildFindReplaceTab();
    QWidget *buildOptions();
    QWidget *buildButtons();
    void buildMultiFileDrawer();

    bool m_placed = false;
    QTabWidget *m_tabView = nullptr;
    QWidget *m_findReplaceTab = nullptr;
    Vx5MultiReplaceTab *m_multiReplaceTab = nullptr;
    Vx5FindTextView *m_findTextField = nullptr;
    Vx5FindTextView *m_replaceTextField = nullptr;
    QCheckBox *m_ignoreCase = nullptr;
    QCheckBox *m_wrapRound = nullptr;
    QCheckBox *m_findBackward = nullptr;
    Vx5RegExpButton *m_regExpression = nullptr;
    QComboBox *m_findOptionPopup = nullptr;
    QButtonGroup *m_scope = nullptr;
    QRadioButton *m_wholeDocument = nullptr;
    QRadioButton *m_selection = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_findAll = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAndFind = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QPushButton *m_moreOptions = nullptr;
    QToolButton *m_regExpHelp = nullptr;
    QLabel *m_statusField = nullptr;
    QToolButton *m_popFindHistory = nullptr;
    QToolButton *m_popFindPatterns = nullptr;
    QToolButton *m_popReplaceHistory = nullptr;
    QToolButton *m_popReplacePatterns = nullptr;
    QCheckBox *m_multiFileChkBox = nullptr;
    DrawerDock *m_multiFileDrawer = nullptr;
    Vx5MultiFileDrawerView *m_muitiFileView = nullptr;
    int m_drawerState = 0;
    bool m_multiFileMode = false;
    int m_scopeBeforeMultiFile = 0;
};
