// The tab bar and the tab view of a document window in one widget: a movable, closable tab bar
// with an add-tab button above a stack of the tabs' views.
#pragma once

#include "windows/Vx6TabBar.h"

#include <QList>
#include <QWidget>

class QStackedWidget;
class Vx6WindowController;
class QToolButton;
class Vx6TabViewItem;

// What the window controller answers for its tab view.
class Vx6TabViewDelegate
{
public:
    virtual ~Vx6TabViewDelegate() = default;
    virtual bool tabViewShouldCloseTabViewItem(Vx6TabViewItem *item) = 0;
    virtual void tabViewWillCloseTabViewItem(Vx6TabViewItem *item) = 0;
    virtual void tabViewDidCloseTabViewItem(Vx6TabViewItem *item) = 0;
    virtual void tabViewDidSelectTabViewItem(Vx6TabViewItem *item) = 0;
    virtual void tabViewDidChangeNumberOfTabViewItems() = 0;
};

class Vx6TabView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx6TabView(QWidget *parent = nullptr);
    ~Vx6TabView() override;

    void setDelegate(Vx6TabViewDelegate *delegate) { m_delegate = delegate; }
    // The delegate when it is a window controller.
    Vx6WindowController *windowController() const;

    // --- the tab view
    void addTabViewItem(Vx6TabViewItem *item);
    // Takes the item out without releasing it; the caller owns it afterwards.
    void removeTabViewItem(Vx6TabViewItem *item);
    void selectTabViewItem(Vx6TabViewItem *item);
    void selectTabViewItemAtIndex(int index);
    void selectLastTabViewItem();
    Vx6TabViewItem *selectedTabViewItem() const;
    int numberOfTabViewItems() const { return int(m_items.size()); }
    Vx6TabViewItem *tabViewItemAtIndex(int index) const;
    int indexOfTabViewItem(Vx6TabViewItem *item) const { return int(m_items.indexOf(item)); }
    const QList<Vx6TabViewItem *> &tabViewItems() const { return m_items; }

    // --- the tab-bar control
    // Asks the delegate first; an answer of no leaves the tab.
    void closeTabViewItemAsking(Vx6TabViewItem *item);
    // Closes at once: will-close, removal, did-close (which releases the item).
    void closeTabViewItem(Vx6TabViewItem *item);
    void selectLeftTab();
    void selectRightTab();
    void setHideForSingleTab(bool hide);
    bool hideForSingleTab() const { return m_hideForSingleTab; }
    bool isTabBarHidden() const;
    // The next request to show the hidden bar is not carried out.
    void suppressNextShow() { m_suppressNextShow = true; }
    Vx6TabBar *tabBar() const { return m_tabBar; }
    QToolButton *addTabButton() const { return m_addButton; }

signals:
    void addTabButtonClicked();
    void emptyBarDoubleClicked();
    void tabViewItemDoubleClicked(Vx6TabViewItem *item);

private:
    friend class Vx6TabViewItem;
    void forgetTabViewItem(Vx6TabViewItem *item);
    void replaceViewOfItem(Vx6TabViewItem *item, QWidget *oldView);
    void updateTabOfItem(Vx6TabViewItem *item);
    void updateTabBarVisibility();
    void currentTabChanged(int index);
    void tabMoved(int from, int to);

    Vx6TabViewDelegate *m_delegate = nullptr;
    QList<Vx6TabViewItem *> m_items;
    QWidget *m_barRow = nullptr;
    Vx6TabBar *m_tabBar = nullptr;
    QToolButton *m_addButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_hideForSingleTab = true;
    bool m_suppressNextShow = false;
    bool m_changingTabs = false;
};
