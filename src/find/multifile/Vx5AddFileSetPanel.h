// The sheet that names a new file set: OK keeps a copy of the current targets under the name
// (replacing a set of that name) and adds the name to the file-set menu. It owns the sets and
// keeps the menu in step with them.
#pragma once

#include "find/multifile/MultiFileSets.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;

class Vx5AddFileSetPanel : public QDialog
{
    Q_OBJECT
public:
    using TargetsSource = std::function<QStringList()>;

    // Appends the stored set names, sorted, to the menu.
    Vx5AddFileSetPanel(MultiFileSets sets, QMenu *fileSetsMenu, TargetsSource targets,
                       QWidget *parent = nullptr);

    // Shown window-modal on the window that carries it; afterwards that window comes front.
    void beginSheet(QWidget *window);
    void okButtonClicked();
    void cancelButtonClicked();
    const MultiFileSets &fileSetDictionary() const { return m_sets; }
    void removeSetForKey(const QString &name);

    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *okButton() const { return m_okButton; }

    // The name of a set an item of the menu stands for; empty for the menu's own items.
    static QString setNameOfItem(const QAction *item);

private:
    void addMenuItem(const QString &name);
    QAction *menuItemOfSet(const QString &name) const;

    MultiFileSets m_sets;
    QMenu *m_menu;
    TargetsSource m_targets;
    QLineEdit *m_nameField = nullptr;
    QPushButton *m_okButton = nullptr;
};
