// The Coloring pane: the language sets, each set's file-name pattern and colouring switch, its
// ordered rules, import, export and the factory sets, and printing with colours. What it shows
// is the store's; every change is saved at once and open documents use it when next coloured.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class Vx5ColoringDataSource;

class Vx5ColoringPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5ColoringPrefView(Vx6PrefController *prefController = nullptr,
                                 QWidget *parent = nullptr);

    void dispCurrentStates() override;
    void updateSetMenu();
    void selectColoringSetOfName(const QString &name);
    QString shownSetName() const { return m_shownSet; }

    // The set combo box's text confirmed: show, rename or (emptied) delete.
    void popColoringSetChanged();
    void newSetClicked();
    void newSetOKClicked();
    void newSetCancelClicked();
    void addNewColoringSetofName(const QString &name);
    void deleteSetClicked();
    void newRuleClicked();
    void deleteRuleClicked();
    void targetFileChanged();
    void continuosColoringClicked();
    void printColoringClicked();
    // Opens the colour panel for the rule of that row; its choice goes to that rule only.
    void colorClick(int row);
    void revertToDefaultSettings();
    void exportButtonClicked();
    void inportButtonClicked();
    void editCompletionClicked();
    void editAutoIndexClicked();

    QComboBox *popSetMenu() const { return m_popSetMenu; }
    QLineEdit *fieldTargetFile() const { return m_fieldTargetFile; }
    QCheckBox *chkboxContinuosColoring() const { return m_chkboxContinuosColoring; }
    QCheckBox *chkboxPrintColoring() const { return m_chkboxPrintColoring; }
    QTableView *ruleTable() const { return m_ruleTable; }
    Vx5ColoringDataSource *dataSource() const { return m_dataSource; }
    QPushButton *buttonDeleteRule() const { return m_buttonDeleteRule; }
    QDialog *newColoringNameSheet() const { return m_newColoringNameSheet; }
    QLineEdit *newColoringNamefield() const { return m_newColoringNamefield; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *addButton(const char *name, const char *title,
                           void (Vx5ColoringPrefView::*action)());
    void buildNewSetSheet();
    void updateDeleteRuleButton();
    int selectedRow() const;
    void selectRows(int first, int count);
    // Asks "The Coloring Set '%@' already exists."; true for OK.
    bool duplicateSetAlert(const QString &name);
    void showTakenSets(const QStringList &taken);
    void reportFailure(const QString &title, const QString &reason);

    QComboBox *m_popSetMenu;
    QLineEdit *m_fieldTargetFile;
    QCheckBox *m_chkboxContinuosColoring;
    QCheckBox *m_chkboxPrintColoring;
    QTableView *m_ruleTable;
    Vx5ColoringDataSource *m_dataSource;
    QPushButton *m_buttonDeleteRule = nullptr;
    QDialog *m_newColoringNameSheet = nullptr;
    QLineEdit *m_newColoringNamefield = nullptr;
    QString m_shownSet;
};
