/*
 * Ties a document and its view to one tab: label and view changes are passed on to whichever tab
 * view holds the item, and destruction takes the item out of there first.
 */
#include "windows/Vx6TabViewItem.h"

#include "document/Vx5Document.h"
#include "windows/Vx6TabBar.h"
#include "windows/Vx6TabView.h"

Vx6TabViewItem::Vx6TabViewItem(Vx5Document *identifier) : m_identifier(identifier)
{
    if (!identifier)
        return;
    identifier->setParent(this);
    connect(identifier, &Vx5Document::tabBarNeedsRedraw, this, [this] {
        if (m_tabView)
            m_tabView->tabBar()->update();
    });
}

Vx6TabViewItem::~Vx6TabViewItem()
{
    if (m_tabView)
        m_tabView->forgetTabViewItem(this);
    delete m_identifier.data(); // the document goes before its view
    delete m_view.data();
}

void Vx6TabViewItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
}

void Vx6TabViewItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    // labelChanged also stands for the tool tip, since the tab view rewrites both on it.
    emit labelChanged();
}

void Vx6TabViewItem::setView(QWidget *view)
{
    if (view == m_view)
        return;
    QWidget *old = m_view;
    m_view = view;
    if (m_tabView)
        m_tabView->replaceViewOfItem(this, old);
    // Deleted last, once the stack no longer holds it.
    delete old;
}
