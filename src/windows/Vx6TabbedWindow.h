// A document window. Windows keep their own front-to-back order, because the window system
// does not tell it; activating or ordering a window front moves it to the front of that list.
#pragma once

#include <QAction>
#include <QMainWindow>

#include <functional>

class Vx6WindowController;
class Vx6TabView;

class Vx6TabbedWindow : public QMainWindow
{
    Q_OBJECT
public:
    Vx6TabbedWindow();
    ~Vx6TabbedWindow() override;

    // Document windows from the front-most to the back-most, shown ones only.
    static QList<Vx6TabbedWindow *> orderedWindows();
    // The main window: the active document window, else the front-most one.
    static Vx6TabbedWindow *mainWindow();

    Vx6WindowController *windowController() const { return m_windowController; }
    void setWindowController(Vx6WindowController *controller) { m_windowController = controller; }
    Vx6TabView *tabView() const;

    void makeKeyAndOrderFront();
    // Shows the window directly behind other without taking the keyboard from anyone.
    void orderBehind(Vx6TabbedWindow *other);
    // The Close command: closes the selected tab, or the window when it has one tab.
    void performClose();
    // Closes the window with all its tabs, asking about edited documents.
    void performCloseAllTab();
    // The same two as menu commands.
    Q_INVOKABLE void performClose(QAction *) { performClose(); }
    Q_INVOKABLE void performCloseAllTab(QAction *) { performCloseAllTab(); }
    Q_INVOKABLE void toggleFullScreen(QAction *)
    {
        isFullScreen() ? showNormal() : showFullScreen();
    }
    // Closes the window without asking anything more; its tabs must be gone or settled.
    void closeForGood();

    // The menu bar with its menus filled. A new window shows its menus' titles at once and
    // fills them right after its first paint, or sooner when they are asked for: here, by a
    // menu opening, or by a key that may be a shortcut.
    QMenuBar *menuBar();
    void setMenuFiller(std::function<void()> filler);
    void fillMenus();

    bool needSizeToFitToolbar() const { return m_needSizeToFitToolbar; }
    void setNeedSizeToFitToolbar(bool need) { m_needSizeToFitToolbar = need; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void orderFront();
    bool answerDrag(QDropEvent *event);
    void askToCloseWindow();

    Vx6WindowController *m_windowController = nullptr;
    std::function<void()> m_menuFiller; // empty once the menus are filled
    bool m_closingForGood = false;
    bool m_needSizeToFitToolbar = true;
};
