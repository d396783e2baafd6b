/*
 * Keeps a tab bar, a list of items and a stack of their views in step, and tells a delegate about
 * selections, closings and changes in the number of tabs. An item's place in m_items is also its
 * tab's index in the bar, so both change together, while the stack is addressed by widget and its
 * order does not matter. The bar's current index is the only record of the selection. A change of
 * it reaches currentTabChanged, which shows the view and then informs the delegate, unless
 * m_changingTabs holds it back.
 */
#include "windows/Vx6TabView.h"

#include "host/EditorServices.h"
#include "windows/Vx6TabBar.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6WindowController.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

Vx6TabView::Vx6TabView(QWidget *parent) : QWidget(parent)
{
    m_barRow = new QWidget(this);
    m_tabBar = new Vx6TabBar(this, m_barRow);
    m_tabBar->setMovable(true);
    m_tabBar->setTabsClosable(true); // offered even when only one tab is open
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDocumentMode(true);
    m_addButton = new QToolButton(m_barRow);
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setAutoRaise(true);
    m_addButton->setToolTip(editorServices().tabToolTipMsg1());

    auto *barLayout = new QHBoxLayout(m_barRow);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_tabBar, 1);
    barLayout->addWidget(m_addButton);

    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_barRow);
    layout->addWidget(m_stack, 1);

    connect(m_tabBar, &QTabBar::currentChanged, this, &Vx6TabView::currentTabChanged);
    connect(m_tabBar, &QTabBar::tabMoved, this, &Vx6TabView::tabMoved);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this,
            [this](int index) { closeTabViewItemAsking(tabViewItemAtIndex(index)); });
    connect(m_tabBar, &Vx6TabBar::emptyBarDoubleClicked, this, &Vx6TabView::emptyBarDoubleClicked);
    connect(m_tabBar, &Vx6TabBar::tabDoubleClicked, this, [this](int index) {
        if (Vx6TabViewItem *item = tabViewItemAtIndex(index))
            emit tabViewItemDoubleClicked(item);
    });
    connect(m_addButton, &QToolButton::clicked, this, &Vx6TabView::addTabButtonClicked);
    updateTabBarVisibility();
}

Vx6TabView::~Vx6TabView()
{
    // Items still here go with the window, and their documents with them.
    m_delegate = nullptr;
    const QList<Vx6TabViewItem *> items = m_items;
    // Clearing m_tabView first keeps the item's destructor from calling forgetTabViewItem, which
    // would change the bar and the stack in the middle of the teardown.
    for (Vx6TabViewItem *item : items) {
        item->m_tabView = nullptr;
        delete item;
    }
}

void Vx6TabView::addTabViewItem(Vx6TabViewItem *item)
{
    if (!item || m_items.contains(item))
        return;
    item->setParent(this);
    item->m_tabView = this;
    m_items.append(item);
    if (!item->view())
        item->setView(new QWidget);
    m_stack->addWidget(item->view());
    connect(item, &Vx6TabViewItem::labelChanged, this, [this, item] { updateTabOfItem(item); });
    // Adding the first tab makes QTabBar emit currentChanged from inside addTab. It is held back
    // so that the selection is reported once, below, after the tab has its tool tip.
    m_changingTabs = true;
    const int index = m_tabBar->addTab(item->label());
    m_changingTabs = false;
    updateTabOfItem(item);
    if (m_tabBar->currentIndex() == index || m_items.size() == 1)
        currentTabChanged(index);
    updateTabBarVisibility();
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems();
}

void Vx6TabView::removeTabViewItem(Vx6TabViewItem *item)
{
    const int index = indexOfTabViewItem(item);
    if (index < 0)
        return;
    // Must be read before m_items shrinks: the lookup goes through the bar's index, which would
    // then point at a neighbour or past the end.
    const bool wasSelected = selectedTabViewItem() == item;
    disconnect(item, &Vx6TabViewItem::labelChanged, this, nullptr);
    m_items.removeAt(index);
    item->m_tabView = nullptr;
    item->setParent(nullptr);
    if (item->view()) {
        m_stack->removeWidget(item->view());
        // QStackedWidget::removeWidget leaves the stack as the parent, so without this the view
        // would be destroyed with this tab view even after the item has moved elsewhere.
        item->view()->setParent(nullptr);
    }
    // The list is already shorter and removeTab may emit currentChanged midway; the new selection
    // is reported afterwards, when both agree again.
    m_changingTabs = true;
    m_tabBar->removeTab(index);
    m_changingTabs = false;
    if (wasSelected && !m_items.isEmpty())
        currentTabChanged(m_tabBar->currentIndex());
    updateTabBarVisibility();
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems();
}

void Vx6TabView::forgetTabViewItem(Vx6TabViewItem *item)
{
    removeTabViewItem(item);
}

void Vx6TabView::selectTabViewItem(Vx6TabViewItem *item)
{
    selectTabViewItemAtIndex(indexOfTabViewItem(item));
}

void Vx6TabView::selectTabViewItemAtIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // QTabBar emits nothing when the index stays the same, so the view and the delegate are
    // brought up to date by hand.
    if (m_tabBar->currentIndex() == index)
        currentTabChanged(index);
    else
        m_tabBar->setCurrentIndex(index);
}

void Vx6TabView::selectLastTabViewItem()
{
    selectTabViewItemAtIndex(int(m_items.size()) - 1);
}

Vx6TabViewItem *Vx6TabView::selectedTabViewItem() const
{
    return tabViewItemAtIndex(m_tabBar->currentIndex());
}

Vx6TabViewItem *Vx6TabView::tabViewItemAtIndex(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void Vx6TabView::closeTabViewItemAsking(Vx6TabViewItem *item)
{
    if (!item || indexOfTabViewItem(item) < 0)
        return;
    if (m_delegate && !m_delegate->tabViewShouldCloseTabViewItem(item))
        return;
    closeTabViewItem(item);
}

// The delegate hears of the closing twice: before, while the item is still in its place, and
// after, when the item has neither tab view nor parent and is the delegate's to release. Without a
// delegate it is deleted here.
void Vx6TabView::closeTabViewItem(Vx6TabViewItem *item)
{
    if (!item || indexOfTabViewItem(item) < 0)
        return;
    if (m_delegate)
        m_delegate->tabViewWillCloseTabViewItem(item);
    removeTabViewItem(item);
    if (m_delegate)
        m_delegate->tabViewDidCloseTabViewItem(item);
    else
        delete item;
}

void Vx6TabView::selectLeftTab()
{
    if (m_items.isEmpty())
        return;
    const int count = int(m_items.size());
    // Adding count keeps the left side of % from going negative: from tab 0 of 3, (0 - 1 + 3) % 3
    // gives 2, the last tab.
    selectTabViewItemAtIndex((m_tabBar->currentIndex() - 1 + count) % count);
}

void Vx6TabView::selectRightTab()
{
    if (m_items.isEmpty())
        return;
    selectTabViewItemAtIndex((m_tabBar->currentIndex() + 1) % int(m_items.size()));
}

void Vx6TabView::setHideForSingleTab(bool hide)
{
    m_hideForSingleTab = hide;
    updateTabBarVisibility();
}

bool Vx6TabView::isTabBarHidden() const
{
    return m_barRow->isHidden();
}

void Vx6TabView::updateTabBarVisibility()
{
    const bool hide = m_hideForSingleTab && m_items.size() <= 1;
    // Only a request that would really show a hidden bar uses up the suppression; hiding, or a bar
    // already shown, leaves it pending.
    if (!hide && m_barRow->isHidden() && m_suppressNextShow) {
        m_suppressNextShow = false;
        return;
    }
    m_barRow->setHidden(hide);
}

void Vx6TabView::updateTabOfItem(Vx6TabViewItem *item)
{
    const int index = indexOfTabViewItem(item);
    if (index < 0)
        return;
    m_tabBar->setTabText(index, item->label());
    m_tabBar->setTabToolTip(index, item->toolTip().isEmpty() ? item->label() : item->toolTip());
}

void Vx6TabView::replaceViewOfItem(Vx6TabViewItem *item, QWidget *oldView)
{
    if (oldView)
        m_stack->removeWidget(oldView);
    if (item->view()) {
        m_stack->addWidget(item->view());
        if (selectedTabViewItem() == item)
            m_stack->setCurrentWidget(item->view());
    }
}

void Vx6TabView::currentTabChanged(int index)
{
    if (m_changingTabs)
        return;
    Vx6TabViewItem *item = tabViewItemAtIndex(index);
    if (!item)
        return;
    if (item->view())
        m_stack->setCurrentWidget(item->view());
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(item);
}

// The bar has already moved its tab when it emits this; the list must follow, or later lookups by
// index would find the wrong item.
void Vx6TabView::tabMoved(int from, int to)
{
    if (from >= 0 && from < m_items.size() && to >= 0 && to < m_items.size())
        m_items.move(from, to);
}

Vx6WindowController *Vx6TabView::windowController() const
{
    return dynamic_cast<Vx6WindowController *>(m_delegate);
}
