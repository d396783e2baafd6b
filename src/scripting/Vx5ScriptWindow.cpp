/*
 * Shows the window in which the user arranges the scripts of the Macro menu and the context menu,
 * one tab and one tree for each list. Every button acts on the tab in front: it takes the selected
 * rows from that tab's view, hands the change to that tab's data source and then selects the row
 * that resulted. Questions to the user go through replaceable functions, with dialogs as the
 * fallback. Running a script is left to Vx5ScriptRunner, and opening one for editing to a
 * replaceable opener.
 */
#include "scripting/Vx5ScriptWindow.h"

#include "host/EditorServices.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/SafeOpener.h"
#include "platform/WindowPlacement.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptRunner.h"
#include "scripting/Vx5ScriptsDataSource.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using platform::localized;

namespace {
// Returned by reference so that setPrompters can replace it. While it is empty, askName shows its
// dialog; the two prompters below work alike.
Vx5ScriptWindow::NamePrompter &namePrompter()
{
    static Vx5ScriptWindow::NamePrompter prompter;
    return prompter;
}

Vx5ScriptWindow::ShortcutPrompter &shortcutPrompter()
{
    static Vx5ScriptWindow::ShortcutPrompter prompter;
    return prompter;
}

Vx5ScriptWindow::FilesPrompter &fetchPrompter()
{
    static Vx5ScriptWindow::FilesPrompter prompter;
    return prompter;
}

// Unlike the prompters this starts with a working default, and its callers do not test for an
// empty function. A replacement must therefore be callable.
std::function<void(const QString &)> &scriptOpener()
{
    static std::function<void(const QString &)> opener = [](const QString &path) {
        editorServices().applicationOpenFile(path, false);
    };
    return opener;
}

// No value means the user cancelled, which differs from an accepted empty name. A non-empty error
// takes the place of the label, so the reason for a refusal is shown where the name is typed
// again.
std::optional<QString> askName(QWidget *window, const QString &error)
{
    if (namePrompter())
        return namePrompter()(error);
    bool ok = false;
    const QString label = error.isEmpty() ? localized("Name of the new script:") : error;
    const QString name =
        QInputDialog::getText(window, localized("New Script"), label, QLineEdit::Normal, {}, &ok);
    return ok ? std::optional<QString>(name) : std::nullopt;
}

QStringList askFilesToFetch(QWidget *window)
{
    if (fetchPrompter())
        return fetchPrompter()();
    return QFileDialog::getOpenFileNames(window, localized("Fetch"), QDir::homePath(),
                                         localized("Scripts (*.js);;All Files (*)"));
}

// No value means cancelled. Ctrl is not offered as a choice because it belongs to every shortcut
// made here; the other modifiers are returned as separate flags.
std::optional<Vx5ShortcutAnswer> askShortcut(QWidget *window, const QString &title)
{
    if (shortcutPrompter())
        return shortcutPrompter()(title);
    QDialog dialog(window);
    dialog.setWindowTitle(title);
    auto *form = new QFormLayout(&dialog);
    auto *key = new QLineEdit(&dialog);
    // Limits the key to one character, but does not require one: the answer's key can be empty.
    key->setMaxLength(1);
    auto *shift = new QCheckBox(localized("Shift"), &dialog);
    auto *alt = new QCheckBox(localized("Alt"), &dialog);
    auto *meta = new QCheckBox(localized("Meta"), &dialog);
    form->addRow(localized("Ctrl +"), key);
    form->addRow(shift);
    form->addRow(alt);
    form->addRow(meta);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Vx5ShortcutAnswer{key->text(), shift->isChecked(), alt->isChecked(), meta->isChecked()};
}

QTreeView *outlineFor(Vx5ScriptsDataSource *dataSource, QWidget *parent)
{
    auto *view = new QTreeView(parent);
    view->setModel(dataSource);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Opens only the groups that exist now; those that gain rows later are handled by the
    // connection below.
    view->expandAll();
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::CopyAction);
    // A group that gets entries (a drop, a grouping) opens, so they are seen where they went.
    QObject::connect(dataSource, &QAbstractItemModel::rowsInserted, view,
                     [view](const QModelIndex &parent) {
                         if (parent.isValid())
                             view->expand(parent.siblingAtColumn(0));
                     });
    return view;
}
} // namespace

// The window has no parent and is made on first use. The QPointer turns null if the window is
// deleted, and the next call then makes a new one.
Vx5ScriptWindow *Vx5ScriptWindow::shared()
{
    static QPointer<Vx5ScriptWindow> window;
    if (!window)
        window = new Vx5ScriptWindow;
    return window;
}

void Vx5ScriptWindow::showScriptWindow()
{
    Vx5ScriptWindow *window = shared();
    // Only a hidden window is centred, so one that is already open stays where the user put it.
    if (!window->isVisible())
        platform::windowplacement::centreInAvailableArea(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// Takes effect for the next script opened, whether it was just made or chosen with Edit.
void Vx5ScriptWindow::setScriptOpener(std::function<void(const QString &)> opener)
{
    scriptOpener() = std::move(opener);
}

void Vx5ScriptWindow::setFetchPrompter(FilesPrompter files)
{
    fetchPrompter() = std::move(files);
}

void Vx5ScriptWindow::setPrompters(NamePrompter name, ShortcutPrompter shortcut)
{
    namePrompter() = std::move(name);
    shortcutPrompter() = std::move(shortcut);
}

Vx5ScriptWindow::Vx5ScriptWindow() : QWidget(nullptr, Qt::Window)
{
    // Closing merely hides the window, so the shared instance keeps its tabs, selection and
    // expanded groups.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(localized("Scripts"));
    m_macroDataSource = new Vx5ScriptsDataSource(false, this);
    m_contextDataSource = new Vx5ScriptsDataSource(true, this);
    m_tabs = new QTabWidget(this);
    m_macroOutlineView = outlineFor(m_macroDataSource, m_tabs);
    m_contextOutlineView = outlineFor(m_contextDataSource, m_tabs);
    // The order of the tabs matters: index 0 is taken for the Macro menu wherever the current tab
    // is tested.
    m_tabs->addTab(m_macroOutlineView, localized("Macro Menu"));
    m_tabs->addTab(m_contextOutlineView, localized("Context Menu"));

    auto *buttons = new QHBoxLayout;
    auto *arranging = new QHBoxLayout;
    QHBoxLayout *row = buttons;
    // Captures row by reference, so assigning row further down sends the buttons added after that
    // to the other layout.
    const auto addButton = [this, &row](const char *title, void (Vx5ScriptWindow::*action)()) {
        auto *button = new QPushButton(localized(title), this);
        // The object name is the untranslated title, so a button can be found by it in any
        // language.
        button->setObjectName(QString::fromLatin1(title));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    addButton("New...", &Vx5ScriptWindow::addScriptClicked);
    addButton("Delete", &Vx5ScriptWindow::deleteScriptClicked);
    addButton("Shortcut...", &Vx5ScriptWindow::assignShortcut);
    addButton("Run", &Vx5ScriptWindow::runScriptClicked);
    addButton("Edit", &Vx5ScriptWindow::editScript);
    addButton("Open Script Folder", &Vx5ScriptWindow::openScriptFolder);
    row = arranging;
    addButton("Insert Separator", &Vx5ScriptWindow::insertSpacer);
    addButton("New Group", &Vx5ScriptWindow::newGroup);
    addButton("Group", &Vx5ScriptWindow::groupThem);
    addButton("Ungroup", &Vx5ScriptWindow::unGroup);
    addButton("Expand All", &Vx5ScriptWindow::expandAll);
    addButton("Collapse All", &Vx5ScriptWindow::collapseAll);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // The arranging row sits above the other one although its buttons are added second.
    layout->addLayout(arranging);
    layout->addLayout(buttons);
    resize(680, 400);
}

// Must choose by the same test as targetOutlineView: an index taken from one tab's view is only
// valid in that tab's model.
Vx5ScriptsDataSource *Vx5ScriptWindow::targetDataSource() const
{
    return m_tabs->currentIndex() == 0 ? m_macroDataSource : m_contextDataSource;
}

QTreeView *Vx5ScriptWindow::targetOutlineView() const
{
    return m_tabs->currentIndex() == 0 ? m_macroOutlineView : m_contextOutlineView;
}

// For actions that need exactly one row. With none or several selected it returns an invalid
// index, and the callers do not go on to guess.
QModelIndex Vx5ScriptWindow::selectedRow() const
{
    const QModelIndexList rows = targetOutlineView()->selectionModel()->selectedRows(0);
    return rows.size() == 1 ? rows.first() : QModelIndex();
}

// Gives the place after which new rows go. The current row is preferred if it is selected, since
// the current row can lie outside the selection; otherwise the last of the selected rows is taken.
// Invalid when nothing is selected.
QModelIndex Vx5ScriptWindow::lastSelectedRow() const
{
    const QModelIndex current = targetOutlineView()->currentIndex().siblingAtColumn(0);
    const QModelIndexList rows = targetOutlineView()->selectionModel()->selectedRows(0);
    if (rows.contains(current))
        return current;
    return rows.isEmpty() ? QModelIndex() : rows.last();
}

// An invalid row changes nothing, so callers can pass on the result of an insertion that failed.
// The parent is expanded first to make the row visible, which editing its title depends on.
void Vx5ScriptWindow::selectAlone(const QModelIndex &row, bool editTitle)
{
    QTreeView *view = targetOutlineView();
    if (!row.isValid())
        return;
    view->expand(row.parent());
    view->selectionModel()->select(row,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Not the view's own setCurrentIndex: held modifier keys would turn it into a toggle.
    view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    if (editTitle)
        view->edit(row);
}

void Vx5ScriptWindow::addScriptClicked()
{
    platform::AlertSpec spec;
    spec.title = localized("Do you want to make a new script or fetch an existing script?");
    spec.message = localized("You can also drag and drop script files onto the script window.");
    spec.buttons = {localized("New"), localized("Fetch"), localized("Cancel")};
    spec.window = this;
    // The result is the position in the list of buttons, so the cases must follow the order given
    // above.
    switch (platform::Alert::runModal(spec)) {
    case 0:
        makeNewScript();
        break;
    case 1:
        fetchScripts();
        break;
    default:
        break;
    }
}

void Vx5ScriptWindow::fetchScripts()
{
    const QStringList files = askFilesToFetch(this);
    if (files.isEmpty())
        return;
    // Asked once for the whole batch, and before anything is inserted, so cancelling here leaves
    // the list untouched.
    const Vx5ScriptsDataSource::FileTransfer transfer = Vx5ScriptsDataSource::askCopyOrAlias(this);
    if (transfer == Vx5ScriptsDataSource::FileTransfer::Cancel)
        return;
    // Moves along with each inserted file, so the files keep the order in which they were chosen.
    // With row 2 selected, the first is asked to go to row 3 and the next to row 4 of the same
    // parent. Without a selection, row -1 at the top level is passed.
    QModelIndex after = lastSelectedRow();
    for (const QString &file : files) {
        if (!Vx5ScriptsDataSource::isScriptFile(file)) {
            qWarning("%s is not a script; not fetched", qPrintable(file));
            continue;
        }
        const QModelIndex parent = after.isValid() ? after.parent() : QModelIndex();
        const int row = after.isValid() ? after.row() + 1 : -1;
        const QModelIndex added = targetDataSource()->insertScriptFile(
            file, parent, row, transfer == Vx5ScriptsDataSource::FileTransfer::Alias);
        // A file that could not be inserted does not move the position, and the next one is put
        // after the last success.
        if (added.isValid())
            after = added;
    }
    // Called once after the loop, for all files together.
    targetDataSource()->updatePlist();
    selectAlone(after, false);
}

void Vx5ScriptWindow::makeNewScript()
{
    QString error;
    // Repeats until a name is accepted or the user cancels; each refusal returns as the text of
    // the next question.
    while (const std::optional<QString> name = askName(this, error)) {
        QString path;
        // The result is the reason for a refusal; no value means the script was made and path now
        // names its file, which is opened at once.
        const std::optional<QString> refused =
            targetDataSource()->addNewScript(*name, selectedRow(), &path);
        if (!refused) {
            scriptOpener()(path);
            return;
        }
        platform::Alert::beep();
        error = *refused; // asked again, with why
    }
}

void Vx5ScriptWindow::deleteScriptClicked()
{
    QModelIndexList rows = targetOutlineView()->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    platform::AlertSpec spec;
    spec.title = localized("The Selected Item(s) will be removed.");
    spec.message = localized("The script file(s) of the Item(s) will be moved to Trash.");
    spec.buttons = {localized("OK"), localized("Cancel")};
    spec.window = this;
    // Anything but the first button, OK, leaves rows and files alone.
    if (platform::Alert::runModal(spec) != 0)
        return;
    std::sort(rows.begin(), rows.end());
    // Plain indexes would go stale with the first deletion. Persistent ones follow their rows as
    // others are removed.
    QList<QPersistentModelIndex> persistent(rows.begin(), rows.end());
    for (auto it = persistent.rbegin(); it != persistent.rend(); ++it) {
        // When a group and one of its entries are both selected, the entry's index turns invalid
        // once the group is gone, and it is skipped.
        if (it->isValid())
            targetDataSource()->deleteRow(*it);
    }
}

void Vx5ScriptWindow::assignShortcut()
{
    const QModelIndex row = selectedRow();
    // Shortcuts belong to the Macro menu only, and only a single selected row with a script file
    // can have one.
    if (m_tabs->currentIndex() != 0 || !row.isValid() ||
        targetDataSource()->scriptPathOf(row).isEmpty())
        return;
    const QString title = row.data(Qt::UserRole).toString();
    // Stays null when there is no main window, and is passed on like that.
    QMenuBar *menuBar = nullptr;
    if (Vx6TabbedWindow *front = Vx6TabbedWindow::mainWindow())
        menuBar = front->menuBar();
    // Ends when the user cancels or the shortcut is accepted. A taken one gives back the title of
    // the menu item holding it, which is shown before asking again.
    while (const std::optional<Vx5ShortcutAnswer> answer = askShortcut(this, title)) {
        const std::optional<QString> taken = targetDataSource()->assignShortcut(
            row, answer->key, answer->shift, answer->alt, answer->meta, menuBar);
        if (!taken)
            return;
        platform::AlertSpec spec;
        spec.title = localized("Duplicate Shorcut Key");
        // Bit 0x100000 is always set, and Shift has no bit: it is expressed by the case of the
        // key. Alt+Shift with "k" gives "K" and 0x180000; without Shift it is "k" with the same
        // mask.
        const unsigned mask = 0x100000 | (answer->alt ? 0x80000 : 0) | (answer->meta ? 0x40000 : 0);
        const QString key = answer->shift ? answer->key.toUpper() : answer->key.toLower();
        spec.message = localized("%@ is currentry bound to Menu '%@'");
        // The first placeholder takes the shortcut, and the second search then finds the one left
        // for the menu item. A translation has to keep both in this order.
        spec.message.replace(spec.message.indexOf(QStringLiteral("%@")), 2,
                             Vx5ScriptsDataSource::shortcutText(key, mask));
        spec.message.replace(spec.message.indexOf(QStringLiteral("%@")), 2, *taken);
        spec.buttons = {localized("OK")};
        spec.window = this;
        platform::Alert::runModal(spec); // the sheet is asked again, nothing changed
    }
}

// Returns only after the script has ended, as runScript waits in its own event loop; a failure is
// shown from there. An empty path means there is nothing to run.
void Vx5ScriptWindow::runScriptClicked()
{
    const QString path = targetDataSource()->scriptPathOf(selectedRow());
    if (!path.isEmpty())
        Vx5ScriptRunner::runScript(path);
}

// Goes through the same opener as a newly made script, so both are opened alike.
void Vx5ScriptWindow::editScript()
{
    const QString path = targetDataSource()->scriptPathOf(selectedRow());
    if (!path.isEmpty())
        scriptOpener()(path);
}

void Vx5ScriptWindow::openScriptFolder()
{
    platform::SafeOpener::openFile(Vx5ScriptMenus::scriptsFolderPath(), this);
}

// The separator goes below the last selected row and becomes the selection, so pressing again
// continues from there.
void Vx5ScriptWindow::insertSpacer()
{
    selectAlone(targetDataSource()->insertSpacerAfter(lastSelectedRow()), false);
}

// Editing starts at once, so the user can type the new group's title over the one it was given.
void Vx5ScriptWindow::newGroup()
{
    selectAlone(targetDataSource()->insertNewGroupAfter(lastSelectedRow()), true);
}

// Passes the whole selection and not just one row. The resulting group is opened to keep its
// entries in sight, then selected in their place.
void Vx5ScriptWindow::groupThem()
{
    const QModelIndex group =
        targetDataSource()->groupRows(targetOutlineView()->selectionModel()->selectedRows(0));
    targetOutlineView()->expand(group);
    selectAlone(group, false);
}

// Also takes all selected rows, so several groups can be dissolved in one go. No row is selected
// afterwards by this method.
void Vx5ScriptWindow::unGroup()
{
    targetDataSource()->unGroupRows(targetOutlineView()->selectionModel()->selectedRows(0));
}

// Affects the tab in front only; the other tree keeps its state. The same holds for collapseAll.
void Vx5ScriptWindow::expandAll()
{
    targetOutlineView()->expandAll();
}

void Vx5ScriptWindow::collapseAll()
{
    targetOutlineView()->collapseAll();
}
