// The Auto Index pane: the index rows of each language set, and the general rows of documents
// without a set, in a table of pattern, title template and bold; rows are added, deleted,
// exported and imported as text, and every change is stored at once.
#pragma once

#include "prefs/Vx6PrefPaneView.h"
#include "tools/Vx6AutoIndex.h"

class QComboBox;
class QKeyEvent;
class QTableWidget;

class Vx6AutoIndexPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx6AutoIndexPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;
    // "General Documents", a separator and the set names; selects "General Documents".
    Q_INVOKABLE void setupIndexPopupButton();
    // Shows the rows of the pop-up's choice.
    Q_INVOKABLE void updateIndexTable();
    Q_INVOKABLE void selectIndexPopupWithTitle(const QString &title);
    void saveIndexTable();

    void addRow();
    void deleteSelectedRows();
    void exportRows();
    void importRows();
    void importFrom(const QString &text, bool merge);

    QComboBox *indexPopupButton() const { return m_indexPopup; }
    QTableWidget *indexTable() const { return m_table; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool showsGeneralRows() const;
    void fillTable();
    void readTable();

    QComboBox *m_indexPopup = nullptr;
    QTableWidget *m_table = nullptr;
    QList<Vx6AutoIndex::Row> m_rows;
    bool m_filling = false;
};
