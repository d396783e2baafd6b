// The script window: the Macro list and the context list, each a tree in a tab over its own
// Vx5ScriptsDataSource. New makes a script from the template and opens it here, or fetches
// script files; Delete, a shortcut, Run, Edit, Open Script Folder, separators and groups work
// on the selection; entries are dragged within a list and script files dropped onto it. Questions
// go through replaceable prompters so tests answer them as the alerts' responder does.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QTabWidget;
class QTreeView;
class Vx5ScriptsDataSource;

struct Vx5ShortcutAnswer
{
    QString key;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

class Vx5ScriptWindow : public QWidget
{
    Q_OBJECT
public:
    // The window, made on first use.
    static Vx5ScriptWindow *shared();
    static void showScriptWindow();

    using NamePrompter = std::function<std::optional<QString>(const QString &error)>;
    using ShortcutPrompter = std::function<std::optional<Vx5ShortcutAnswer>(const QString &title)>;
    static void setPrompters(NamePrompter name, ShortcutPrompter shortcut);
    // The files chosen to fetch (none: cancelled).
    using FilesPrompter = std::function<QStringList()>;
    static void setFetchPrompter(FilesPrompter files);
    // Opens a script as a document of this editor (New and Edit); tests watch it.
    static void setScriptOpener(std::function<void(const QString &path)> opener);

    Vx5ScriptsDataSource *targetDataSource() const;
    QTreeView *targetOutlineView() const;
    QTabWidget *tabs() const { return m_tabs; }

    void addScriptClicked();
    void deleteScriptClicked();
    void assignShortcut();
    void runScriptClicked();
    void editScript();
    void openScriptFolder();
    void insertSpacer();
    void newGroup();
    void groupThem();
    void unGroup();
    void expandAll();
    void collapseAll();

private:
    Vx5ScriptWindow();
    QModelIndex selectedRow() const;
    QModelIndex lastSelectedRow() const;
    void makeNewScript();
    void fetchScripts();
    void selectAlone(const QModelIndex &row, bool editTitle);

    QTabWidget *m_tabs = nullptr;
    QTreeView *m_macroOutlineView = nullptr;
    QTreeView *m_contextOutlineView = nullptr;
    Vx5ScriptsDataSource *m_macroDataSource = nullptr;
    Vx5ScriptsDataSource *m_contextDataSource = nullptr;
};
