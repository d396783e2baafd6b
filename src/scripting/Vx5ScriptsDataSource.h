// One script list of the script window ("MacroMenu.plist" or "ContextMenu.plist") as a model
// of rows: titles and shortcuts, groups as rows with children. Every change is written to the
// list at once and both menus are rebuilt. No widget: the window shows it in a tree view.
#pragma once

#include <QStandardItemModel>
#include <QString>
#include <QVariantList>

class QMimeData;
class QWidget;

#include <functional>
#include <optional>

class QMenuBar;

class Vx5ScriptsDataSource : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit Vx5ScriptsDataSource(bool context, QObject *parent = nullptr);

    bool isContextList() const { return m_context; }
    // Reads the list afresh (an unreadable file is an empty list).
    void reload();
    // The entries of the rows, in the list's format.
    QVariantList scripts() const;
    // Writes the list atomically and rebuilds the menus.
    bool updatePlist();

    // A new script from the template, after the row (none: at the end). The error message
    // for a bad or taken name, else nullopt with the script's path in *scriptPath.
    std::optional<QString> addNewScript(const QString &name, const QModelIndex &after,
                                        QString *scriptPath);
    // Removes the row; its scripts go to the Trash unless another entry of either list still
    // names them.
    void deleteRow(const QModelIndex &index);
    // Key (empty or above ASCII: none) with Shift, Alt and Meta; the title of the menu item
    // that already has this shortcut, else nullopt once it is stored.
    std::optional<QString> assignShortcut(const QModelIndex &index, const QString &key, bool shift,
                                          bool alt, bool meta, QMenuBar *menuBar);
    bool rename(const QModelIndex &index, const QString &title);
    // The script file of a row, or empty for a group or a separator.
    QString scriptPathOf(const QModelIndex &index) const;
    bool isGroup(const QModelIndex &index) const;

    // A separator or an empty "New Group" after the row (none: at the end); the new row.
    QModelIndex insertSpacerAfter(const QModelIndex &after);
    QModelIndex insertNewGroupAfter(const QModelIndex &after);
    // The selected top-level rows go into a new group at the place of the first one (nested
    // rows stay where they are, so selecting only those makes an empty group); the group.
    QModelIndex groupRows(const QModelIndexList &rows);
    // Each selected group is replaced by its children, in order.
    void unGroupRows(const QModelIndexList &rows);

    // A script file copied (or linked) into the scripts folder, replacing what stood under
    // its name there (to the Trash), and its entry placed at row of parent (-1: appended).
    // Invalid when the file could not be placed.
    QModelIndex insertScriptFile(const QString &path, const QModelIndex &parent, int row,
                                 bool asAlias);
    // A JavaScript file or an executable (links followed).
    static bool isScriptFile(const QString &path);
    enum class FileTransfer { Copy, Alias, Cancel };
    // Asks "Copy or Alias?" for files fetched or dropped.
    static FileTransfer askCopyOrAlias(QWidget *window);

    // Entries move by dragging within this list only; script files are dropped from outside.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // How many entries of both lists on disk name the script file.
    static int countItemsForThisScript(const QString &name);
    // The title of the first item of the menu bar with that key and mask, or nullopt.
    static std::optional<QString> checkShortcutDuplication(QMenuBar *menuBar, const QString &key,
                                                           unsigned mask);
    static QString shortcutText(const QString &key, unsigned mask);

private:
    void appendEntries(QStandardItem *parent, const QVariantList &entries);
    QVariantList entryOf(const QStandardItem *item) const;
    QModelIndex insertEntry(QStandardItem *parent, int row, const QVariantList &entry);
    QModelIndex insertEntryAfter(const QModelIndex &after, const QVariantList &entry);
    QList<QList<int>> draggedPaths(const QMimeData *data) const;
    QStandardItem *itemAtPath(const QList<int> &path) const;
    bool dropEntries(const QMimeData *data, int row, const QModelIndex &parent);
    bool dropFiles(const QMimeData *data, int row, const QModelIndex &parent);
    QVariantList entriesUnder(const QStandardItem *parent) const;
    QList<QStandardItem *> rowFor(const QVariantList &entry) const;
    void moveScriptsToTrash(const QStandardItem *item);

    bool m_context;
};
