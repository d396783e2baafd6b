// The action host's window: the action pop-up, the chosen action's settings, the files (dropped,
// added, or named on the command line) and Run. A run's outcome, or why it failed, is shown
// under the files; every change of the settings is kept at once.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace actions {

class ActionLoader;
class ActionParameterStore;
class IAction;
class IEditor;

class ActionHostWindow : public QWidget
{
    Q_OBJECT
public:
    ActionHostWindow(ActionLoader &loader, ActionParameterStore &store, IEditor &editor,
                     QWidget *parent = nullptr);

    void addFiles(const QStringList &paths);
    QStringList files() const;
    IAction *currentAction() const;
    bool selectAction(const QString &name);
    // Runs the chosen action on the files; answers whether it was done.
    bool run();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The first show opens the window inside the screen's available area.
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void showMessage(const QString &text, bool failure);
    void keepParameters(IAction *action);
    void chooseFiles();
    void removeSelectedFiles();

    ActionLoader &m_loader;
    ActionParameterStore &m_store;
    IEditor &m_editor;
    QComboBox *m_actionPopUp = nullptr;
    QStackedWidget *m_settings = nullptr;
    QListWidget *m_files = nullptr;
    QPushButton *m_runButton = nullptr;
    QLabel *m_message = nullptr;
    bool m_placed = false;
};

} // namespace actions
