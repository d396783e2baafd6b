/*
 * Builds the toolbar's QAction for an item on first request and hands the same one back
 * afterwards. A view set beforehand makes it a QWidgetAction around that view; without one it is a
 * plain action whose trigger is passed on as the item's own signal.
 */
#include "windows/Vx6ToolbarItem.h"

#include <QAction>
#include <QWidget>
#include <QWidgetAction>

Vx6ToolbarItem::Vx6ToolbarItem(const QString &identifier, QObject *parent)
    : QObject(parent), m_identifier(identifier)
{
}

Vx6ToolbarItem::~Vx6ToolbarItem()
{
    delete m_action; // and a view it holds
    // Deleting a QWidgetAction deletes its default widget and so nulls this QPointer; only a view
    // that no action took over is deleted here.
    delete m_view;
}

void Vx6ToolbarItem::setToolTip(const QString &tip)
{
    m_toolTip = tip;
    if (m_view)
        m_view->setToolTip(tip);
    if (m_action)
        m_action->setToolTip(tip);
}

void Vx6ToolbarItem::setView(QWidget *view)
{
    m_view = view;
    if (!view)
        return;
    view->setToolTip(m_toolTip);
    if (m_minSize.isValid())
        view->setMinimumSize(m_minSize);
    if (m_maxSize.isValid())
        view->setMaximumSize(m_maxSize);
}

QAction *Vx6ToolbarItem::action()
{
    if (m_action)
        return m_action;
    // The kind of action is settled by whether a view is set at the first call.
    if (m_view) {
        auto *widgetAction = new QWidgetAction(this);
        widgetAction->setDefaultWidget(m_view);
        m_action = widgetAction;
    } else {
        m_action = new QAction(m_image, m_label, this);
        connect(m_action, &QAction::triggered, this, [this] { emit triggered(this); });
    }
    m_action->setToolTip(m_toolTip);
    m_action->setText(m_label);
    m_action->setProperty("toolbarItemIdentifier", m_identifier);
    return m_action;
}

Vx6ToolbarItem *Vx6ToolbarItem::copy(QObject *parent) const
{
    auto *twin = new Vx6ToolbarItem(m_identifier, parent);
    twin->m_label = m_label;
    twin->m_toolTip = m_toolTip;
    twin->m_image = m_image;
    twin->m_selector = m_selector;
    twin->m_minSize = m_minSize;
    twin->m_maxSize = m_maxSize;
    // A view item without an image gets a picture of its view.
    if (m_view && m_image.isNull())
        twin->m_image = QIcon(m_view->grab());
    return twin;
}
