// The find-and-select panel: the find string, its options, the scope, what to select, the find
// history and saved patterns, a message line and the button. It only lays its controls out; the
// controller reads and sets them.
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class Vx5FindTextView;

class Vx5FindAndSelectPanel : public QWidget
{
    Q_OBJECT
public:
    // The id of the scope button that searches the whole text.
    static constexpr int kWholeTextTag = 42;

    explicit Vx5FindAndSelectPanel(QWidget *parent = nullptr);

    QPushButton *findAndSelectButton() const { return m_findAndSelect; }
    Vx5FindTextView *findTextField() const { return m_findTextField; }
    QCheckBox *ignoreCaseChkbox() const { return m_ignoreCase; }
    QCheckBox *regularExpChkbox() const { return m_regularExp; }
    QComboBox *findOptionMenu() const { return m_findOption; }
    QButtonGroup *scopeMatrix() const { return m_scope; }
    QComboBox *selectionTypeMenu() const { return m_selectionType; }
    QComboBox *popFindHistory() const { return m_popFindHistory; }
    QComboBox *popFindPatterns() const { return m_popFindPatterns; }
    QToolButton *regExpHelpButton() const { return m_regExpHelp; }
    QLabel *messageTextField() const { return m_message; }

private:
    QPushButton *m_findAndSelect = nullptr;
    Vx5FindTextView *m_findTextField = nullptr;
    QCheckBox *m_ignoreCase = nullptr;
    QCheckBox *m_regularExp = nullptr;
    QComboBox *m_findOption = nullptr;
    QButtonGroup *m_scope = nullptr;
    QComboBox *m_selectionType = nullptr;
    QComboBox *m_popFindHistory = nullptr;
    QComboBox *m_popFindPatterns = nullptr;
    QToolButton *m_regExpHelp = nullptr;
    QLabel *m_message = nullptr;
};
