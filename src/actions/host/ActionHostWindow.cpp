/*
 * Lets the user pick an action, edit its settings and run it on a list of files. The constructor
 * builds the widgets and then fills them from the loader, so the pop-up row and the settings page
 * of an action share one index. The pop-up's item data holds the identifier, which leads back to
 * the action through the loader. The list widget is itself the file store: drops, the file dialog
 * and outside callers add through addFiles, and a run reads the rows back.
 */
#include "actions/host/ActionHostWindow.h"

#include "actions/host/ActionLoader.h"
#include "actions/host/ActionParameterStore.h"
#include "platform/WindowPlacement.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace actions {

namespace {
QStringList localFilesOf(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        // Folders, missing paths and remote URLs are dropped, so a mixed drag yields just its
        // ordinary files.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}
} // namespace

ActionHostWindow::ActionHostWindow(ActionLoader &loader, ActionParameterStore &store,
                                   IEditor &editor, QWidget *parent)
    : QWidget(parent), m_loader(loader), m_store(store), m_editor(editor)
{
    setObjectName(QStringLiteral("ActionHostWindow"));
    setWindowTitle(QStringLiteral("Vellox X Actions"));
    setAcceptDrops(true);
    m_actionPopUp = new QComboBox;
    m_actionPopUp->setObjectName(QStringLiteral("actionPopUp"));
    m_settings = new QStackedWidget;
    auto *settingsBox = new QGroupBox(QStringLiteral("Settings"));
    (new QVBoxLayout(settingsBox))->addWidget(m_settings);

    m_files = new QListWidget;
    m_files->setObjectName(QStringLiteral("fileList"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *add = new QPushButton(QStringLiteral("Add..."));
    add->setObjectName(QStringLiteral("addFiles"));
    auto *remove = new QPushButton(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("removeFiles"));
    m_runButton = new QPushButton(QStringLiteral("Run"));
    m_runButton->setObjectName(QStringLiteral("run"));
    m_runButton->setDefault(true);
    connect(add, &QPushButton::clicked, this, &ActionHostWindow::chooseFiles);
    connect(remove, &QPushButton::clicked, this, &ActionHostWindow::removeSelectedFiles);
    connect(m_runButton, &QPushButton::clicked, this, &ActionHostWindow::run);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();
    fileButtons->addWidget(m_runButton);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("runMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    auto *actionRow = new QFormLayout;
    actionRow->addRow(QStringLiteral("Action:"), m_actionPopUp);
    layout->addLayout(actionRow);
    layout->addWidget(settingsBox);
    layout->addWidget(new QLabel(QStringLiteral("Files (drop them here; none: the editor's "
                                                "front document):")));
    layout->addWidget(m_files, 1);
    layout->addLayout(fileButtons);
    layout->addWidget(m_message);
    // Comes after the widgets exist, because it fills the pop-up and the stack and may write to
    // the message label.
    buildActions();
    resize(520, 460);
}

void ActionHostWindow::buildActions()
{
    for (IAction *action : m_loader.actions()) {
        QString error;
        action->setParameters(m_store.load(action->identifier(), &error));
        if (!error.isEmpty())
            showMessage(error, true);
        // Attached after the saved parameters are set, so loading them does not go through this
        // handler and write them back to disk.
        action->setParametersChangedHandler([this, action] { keepParameters(action); });
        // This and the next line must stay paired: the pop-up row is used directly as the stack's
        // page index.
        m_actionPopUp->addItem(action->name(), action->identifier());
        m_settings->addWidget(action->settingsWidget());
    }
    // Connecting after the loop misses nothing: the first added item already made row 0 current,
    // and the stack starts on its first page.
    connect(m_actionPopUp, &QComboBox::currentIndexChanged, m_settings,
            &QStackedWidget::setCurrentIndex);
    m_runButton->setEnabled(!m_loader.actions().isEmpty());
    QStringList problems = m_loader.problems();
    if (m_loader.actions().isEmpty())
        problems.prepend(QStringLiteral("No actions were found in %1.")
                             .arg(ActionLoader::actionFolders().join(QStringLiteral(", "))));
    if (!problems.isEmpty())
        showMessage(problems.join(QLatin1Char('\n')), true);
}

void ActionHostWindow::keepParameters(IAction *action)
{
    QString error;
    if (!m_store.save(action->identifier(), action->parameters(), &error))
        showMessage(error, true);
}

IAction *ActionHostWindow::currentAction() const
{
    // An empty pop-up gives an empty string here, and with no actions loaded find answers null.
    return m_loader.find(m_actionPopUp->currentData().toString());
}

bool ActionHostWindow::selectAction(const QString &name)
{
    IAction *action = m_loader.find(name);
    if (!action)
        return false;
    // The name given may be the shown one, so the row is looked up by the identifier of the action
    // found; changing the row also turns the settings page.
    m_actionPopUp->setCurrentIndex(m_actionPopUp->findData(action->identifier()));
    return true;
}

// Compares absolute paths, so from /tmp the names "a.txt" and "/tmp/a.txt" make one row. Links are
// not resolved: a link and its target stay two rows.
void ActionHostWindow::addFiles(const QStringList &paths)
{
    QStringList present = files();
    for (const QString &path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (present.contains(absolute))
            continue;
        m_files->addItem(absolute);
        // Keeps the copy in step with the widget, so a path repeated within the same call is
        // caught too.
        present.append(absolute);
    }
}

QStringList ActionHostWindow::files() const
{
    QStringList paths;
    for (int row = 0; row < m_files->count(); ++row)
        paths.append(m_files->item(row)->text());
    return paths;
}

void ActionHostWindow::chooseFiles()
{
    // A cancelled dialog returns an empty list, which adds nothing.
    addFiles(QFileDialog::getOpenFileNames(this, QStringLiteral("Add Files")));
}

void ActionHostWindow::removeSelectedFiles()
{
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal of the row
    // is needed.
    qDeleteAll(m_files->selectedItems());
}

bool ActionHostWindow::run()
{
    IAction *action = currentAction();
    // The disabled button doubles as the busy mark: if the action lets events through while it
    // works, a second call ends here instead of starting a nested run.
    if (!action || !m_runButton->isEnabled())
        return false;
    m_runButton->setEnabled(false);
    showMessage(QStringLiteral("Running %1...").arg(action->name()), false);
    const ActionResult result = action->run(files(), m_editor);
    m_runButton->setEnabled(true);
    showMessage(result.message.isEmpty() ? QStringLiteral("Done.") : result.message, !result.done);
    return result.done;
}

void ActionHostWindow::showMessage(const QString &text, bool failure)
{
    m_message->setText(text);
    // An empty style sheet clears the red left by an earlier failure.
    m_message->setStyleSheet(failure ? QStringLiteral("color: #b00020;") : QString());
}

void ActionHostWindow::showEvent(QShowEvent *event)
{
    // The exchange answers the old value, so centring happens at the first show and a window
    // hidden and shown again keeps its place.
    if (!std::exchange(m_placed, true))
        platform::windowplacement::centreInAvailableArea(this);
    QWidget::showEvent(event);
}

void ActionHostWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // One usable file is enough to accept the drag; dropEvent filters out the rest.
    if (!localFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ActionHostWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = localFilesOf(event->mimeData());
    if (paths.isEmpty())
        return;
    addFiles(paths);
    event->acceptProposedAction();
}

} // namespace actions
