// The multi-file drawer's contents: the targets of a run (files and folders, named file sets),
// the extension entries to take and to leave out, and the run options. The lists live in a
// widget-free MultiFileDrawerLists; this view wires the tables, buttons and menus to it.
#pragma once

#include "find/multifile/MultiFileDrawerLists.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class Vx5AddFileSetPanel;
class Vx5ExtensionsDataSource;
class Vx5ExtensionsTableView;
class Vx5FindFileListDataSource;
class Vx5MultiFileOpenPanel;
class Vx5MultiFileTableView;

// Queries are passed straight to m_lists, so they answer for the lists as they stand at the call,
// not for a snapshot taken when the drawer was shown. The action methods are public members but
// not declared as slots: connect them by member pointer or lambda, since a string-based SLOT()
// lookup would not find them.
class Vx5MultiFileDrawerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int addFileSetTag = 9999;

    explicit Vx5MultiFileDrawerView(QWidget *parent = nullptr);
    ~Vx5MultiFileDrawerView() override;

    // --- what a run takes
    MultiFileRunRequest runRequest() const { return m_lists.runRequest(); }
    MultiFileList filesToSearchArray() const { return m_lists.filesToSearchArray(); }
    void setExcludeBackupFile(bool exclude) { m_lists.setExcludeBackupFile(exclude); }
    bool isTargetFile(const QString &path, const QStringList &taken) const
    {
        return m_lists.isTargetFile(path, taken);
    }
    // Hands out a reference, not a copy. Copy the list first if it has to survive a change to the
    // targets or the end of this view.
    const QStringList &targetFileNamesArray() const { return m_lists.targetFileNamesArray(); }
    // Not const, unlike the target names above, so callers need a mutable view. The strings come
    // back by value: editing the result does not change the drawer's own entries.
    QStringList targeExtensionsArray() { return m_lists.targeExtensionsArray(); }
    QStringList excludeExtensionsArray() { return m_lists.excludeExtensionsArray(); }

    // --- actions of the controls
    void fileAddButtonClicked();
    void fileDeleteButtonClicked();
    void clearAllButtonClicked();
    void targetExtensionAddButtonClicked();
    void excludeExtensionAddButtonClicked();
    void targetExtensionDeleteButtonClicked();
    void excludeExtensionDeleteButtonClicked();
    void popFileSetsSelected(QAction *item);
    void replaceWithoutOpenClicked();
    void saveBackupClicked();
    void currentDocumentsClicked();
    void excludeHugeChkBoxClicked();
    void hugeFileSizeMenuSelected();

    // --- the controls
    Vx5MultiFileTableView *fileTable() const { return m_fileTable; }
    Vx5FindFileListDataSource *fileListDataSource() const { return m_fileListDataSource; }
    QToolButton *popFileSetsButton() const { return m_popFileSetsButton; }
    Vx5AddFileSetPanel *addFileSetPanel() const { return m_addFileSetPanel; }
    QPushButton *fileAddButton() const { return m_fileAddButton; }
    QPushButton *fileDeleteButton() const { return m_fileDeleteButton; }
    QPushButton *clearAllButton() const { return m_clearAllButton; }
    Vx5ExtensionsTableView *targetExtensionsTable() const { return m_targetExtensionsTable; }
    Vx5ExtensionsTableView *excludeExtensionsTable() const { return m_excludeExtensionsTable; }
    QCheckBox *withoutOpenCheckbox() const { return m_withoutOpenCheckbox; }
    QCheckBox *saveBackupCheckbox() const { return m_saveBackupCheckbox; }
    QCheckBox *currentDocumentsCheckbox() const { return m_currentDocumentsCheckbox; }
    QCheckBox *excludeHugeChkBox() const { return m_excludeHugeChkBox; }
    QComboBox *hugeFileSizeMenu() const { return m_hugeFileSizeMenu; }
    QGroupBox *multiFileBox() const { return m_multiFileBox; }
    // The open panel of the Add button while it is shown.
    Vx5MultiFileOpenPanel *openPanel() const;

protected:
    // Sees the key presses that the focused child leaves unaccepted, because Qt passes those up to
    // the parent. A key consumed by a table does not arrive here.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildFileBox();
    QWidget *buildExtensionLists();
    QWidget *buildOptions();
    // Takes the list by pointer, so the table can work on the caller's list itself. That list must
    // stay at its address for as long as the table refers to it.
    Vx5ExtensionsTableView *makeExtensionsTable(QStringList *list, const QString &key,
                                                const QString &name);
    // Qt has no hook of this name and will not call it. It runs only when this class does so.
    void awakeFromNib();
    void storeCheckbox(QCheckBox *checkbox, const QString &key);

    // Held by value, so it is destroyed before QWidget's destructor deletes the child widgets. A
    // child must therefore not reach into the lists while it is being destroyed.
    MultiFileDrawerLists m_lists;
    Vx5FindFileListDataSource *m_fileListDataSource = nullptr;
    Vx5MultiFileTableView *m_fileTable = nullptr;
    QToolButton *m_popFileSetsButton = nullptr;
    Vx5AddFileSetPanel *m_addFileSetPanel = nullptr;
    QPushButton *m_fileAddButton = nullptr;
    QPushButton *m_fileDeleteButton = nullptr;
    QPushButton *m_clearAllButton = nullptr;
    Vx5ExtensionsTableView *m_targetExtensionsTable = nullptr;
    Vx5ExtensionsTableView *m_excludeExtensionsTable = nullptr;
    QCheckBox *m_withoutOpenCheckbox = nullptr;
    QCheckBox *m_saveBackupCheckbox = nullptr;
    QCheckBox *m_currentDocumentsCheckbox = nullptr;
    QCheckBox *m_excludeHugeChkBox = nullptr;
    QComboBox *m_hugeFileSizeMenu = nullptr;
    QGroupBox *m_multiFileBox = nullptr;
    // Turns null by itself once the panel is deleted, so test it before use and do not keep the
    // raw pointer.
    QPointer<Vx5MultiFileOpenPanel> m_openPanel;
};
