// The toolbar's browse button: the button previews the selected document in the current
// browser and is enabled only for HTML source; the pull-down beside it lists the browsers whose
// applications exist and "Browse with All Browsers" (tag 9999). Choosing a browser there makes
// it current in every window, and previews only HTML source.
#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QToolButton;
class Vx6ToolbarPopupButton;
class Vx6WindowController;

class Vx5BrowserMenuButtonView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int allBrowsersTag = 9999;

    explicit Vx5BrowserMenuButtonView(Vx6WindowController *windowController,
                                      QWidget *parent = nullptr);

    QToolButton *browserButton() const { return m_browserButton; }
    Vx6ToolbarPopupButton *browserMenu() const { return m_browserMenu; }

    void buttonClicked();
    void menuSelected(QAction *entry);
    // The current browser's icon, at the toolbar's size.
    void updateBrowserButton();
    // The rows again, and the button enabled for HTML source only.
    void updateBrowserMenu();
    void setButtonEnabled(bool enabled);
    void setSizeMode(int mode);

private:
    bool showsHTMLSource() const;

    QPointer<Vx6WindowController> m_windowController;
    QToolButton *m_browserButton;
    Vx6ToolbarPopupButton *m_browserMenu;
    int m_sizeMode = 0;
};
