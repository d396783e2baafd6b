// The preferences window: a toolbar with Show All, Previous, Next and an item per pane, and
// below it either the selected pane's view or the overview of every pane.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QStackedWidget;
class QToolBar;
class Vx6PrefOverview;
class Vx6PrefPane;

class Vx6PrefsWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The key of the remembered frame.
    static inline const QString kFrameAutosaveName = QStringLiteral("Vx6PrefsPanel");

    explicit Vx6PrefsWindow(QWidget *parent = nullptr);
    ~Vx6PrefsWindow() override;

    // Refuses an identifier it already holds.
    bool addPane(std::unique_ptr<Vx6PrefPane> pane);
    Vx6PrefPane *pane(const QString &identifier) const;
    QStringList identifiers() const { return m_identifiers; }
    Vx6PrefPane *activePane() const { return m_activePane; }

    // Returns whether a pane shows; the navigation buttons are enabled in any case.
    bool selectPaneWithIdentifier(const QString &identifier);
    void showAll();
    // The pane before or after the active one that has a view, in the registry's order,
    // wrapping round; nothing on the overview.
    void selectPreviousPane();
    void selectNextPane();
    bool groupsByCategory() const { return m_byCategory; }
    void setGroupsByCategory(bool byCategory);

    QToolBar *prefsToolBar() const { return m_toolBar; }
    QAction *showAllAction() const { return m_showAll; }
    QAction *previousAction() const { return m_previous; }
    QAction *nextAction() const { return m_next; }
    // The toolbar's action of a pane (also when the pane's item is not on the toolbar).
    QAction *paneAction(const QString &identifier) const { return m_paneActions.value(identifier); }
    Vx6PrefOverview *overview() const { return m_overview; }

    // Shows the window where its remembered frame was, or centred, and makes it key.
    void showAndActivate();

signals:
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolBar();
    void addToolBarItems();
    void setNavigationEnabled(bool enabled);
    void leaveActivePane();
    void showContent(QWidget *view);
    void markSelectedItem();
    void refreshOverview();
    void placeAtRememberedFrame();
    void keepOnScreen();
    void rememberFrame();
    int activeIndex() const;
    void selectPaneSteppingBy(int step);

    QToolBar *m_toolBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    Vx6PrefOverview *m_overview = nullptr;
    QAction *m_showAll = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QActionGroup *m_sortGroup = nullptr;
    std::vector<std::unique_ptr<Vx6PrefPane>> m_panes;
    QStringList m_identifiers;
    QHash<QString, QAction *> m_paneActions;
    Vx6PrefPane *m_activePane = nullptr;
    bool m_byCategory = true;
    bool m_placed = false;
};
