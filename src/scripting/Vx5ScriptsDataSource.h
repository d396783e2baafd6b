// One script list of the script window ("MacroMenu.plist" or "ContextMenu.plist") as a model
// of rows: titles and shortcuts, groups as rows with children. Every change is written to the
// list at once and both menus are rebuilt. No widget: the window shows it in a tree view.
#pragma once

#include <QStandardItemModel>
#include <QString>
#include <QVariantList>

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

    // How many entries of both lists on disk name the script file.
    static int countItemsForThisScript(const QString &name);
    // The title of the first item of the menu bar with that key and mask, or nullopt.
    static std::optional<QString> checkShortcutDuplication(QMenuBar *menuBar, const QString &key,
                                                           unsigned mask);
    static QString shortcutText(const QString &key, unsigned mask);

private:
    void appendEntries(QStandardItem *parent, const QVariantList &entries);
    QVariantList entriesUnder(const QStandardItem *parent) const;
    QList<QStandardItem *> rowFor(const QVariantList &entry) const;
    void moveScriptsToTrash(const QStandardItem *item);

    bool m_context;
};
