// The multi-replace tab of the find panel: the pairs table with its + and − buttons, the Load
// pull-down (recent pairs files, Other..., Clear History), Save, Clear and Replace. It only lays
// the controls out; its controller acts on them.
#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;
class Vx5MultiReplaceTableView;

class Vx5MultiReplaceTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int otherTag = 9998;
    static constexpr int clearHistoryTag = 9999;

    explicit Vx5MultiReplaceTab(QWidget *parent = nullptr);

    Vx5MultiReplaceTableView *tableView() const { return m_tableView; }
    QToolButton *multiReplaceLoadPullDown() const { return m_loadPullDown; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *multiReplaceButton() const { return m_replace; }
    QToolButton *plusButton() const { return m_plus; }
    QToolButton *minusButton() const { return m_minus; }

private:
    Vx5MultiReplaceTableView *m_tableView = nullptr;
    QToolButton *m_loadPullDown = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_replace = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_minus = nullptr;
};
