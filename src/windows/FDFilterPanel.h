// The file drawer's filter sheet: the target and exclude extension tables with their add and
// delete buttons, and the hidden-files switch. Every edit is stored at once.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class Vx5ExtensionsDataSource;
class Vx5ExtensionsTableView;

class FDFilterPanel : public QDialog
{
    Q_OBJECT
public:
    FDFilterPanel(QStringList *targetExtensions, QStringList *excludeExtensions, QWidget *parent);

    Vx5ExtensionsTableView *targetExtensionsTable() const { return m_targetTable; }
    Vx5ExtensionsTableView *excludeExtensionsTable() const { return m_excludeTable; }
    QCheckBox *showHiddenCheckbox() const { return m_showHidden; }
    // Reads the lists and the switch from the defaults again.
    void reloadFromDefaults();

signals:
    void closeFilterPanel();

private:
    Vx5ExtensionsTableView *makeTable(QStringList *list, const QString &key);

    QStringList *m_targetExtensions;
    QStringList *m_excludeExtensions;
    Vx5ExtensionsTableView *m_targetTable = nullptr;
    Vx5ExtensionsTableView *m_excludeTable = nullptr;
    QCheckBox *m_showHidden = nullptr;
};
