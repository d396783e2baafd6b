/*
 * A fixed, icon-only toolbar that passes its size mode on to the widgets of its items and finds
 * items by the toolbarItemIdentifier property of their actions. The delegate supplies the current
 * document, used for refreshing the location pop-ups and for moving the keyboard focus when the
 * toolbar is hidden.
 */
#include "windows/Vx6Toolbar.h"

#include "document/Vx5Document.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BrowserMenuButtonView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6ToolbarPopupButton.h"
#include "windows/Vx6WindowController.h"

#include <QWidgetAction>

Vx6Toolbar::Vx6Toolbar(const QString &identifier, Vx6WindowController *delegate, QWidget *parent)
    : QToolBar(parent), m_identifier(identifier), m_delegate(delegate)
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly); // display mode 2: icons only
    // The toolbar's own hide entry would bypass our focus rule; ours is in the View menu.
    toggleViewAction()->setVisible(false);
}

void Vx6Toolbar::setSizeMode(int mode)
{
    adjustSizeOfCostumItems(mode);
    m_sizeMode = mode;
    // Mode 2 gives 24-pixel icons, any other value 32.
    setIconSize(mode == 2 ? QSize(24, 24) : QSize(32, 32));
}

void Vx6Toolbar::adjustSizeOfCostumItems(int mode)
{
    const QList<QAction *> items = actions();
    for (QAction *item : items) {
        if (auto *popup = qobject_cast<Vx6ToolbarPopupButton *>(widgetForAction(item)))
            popup->setSizeMode(mode);
        else if (auto *browse = qobject_cast<Vx5BrowserMenuButtonView *>(widgetForAction(item)))
            browse->setSizeMode(mode);
    }
    Vx5Document *document = m_delegate ? m_delegate->currentDocument() : nullptr;
    // Without a document only the sizes are set; the location pop-ups need its selection.
    if (!document)
        return;
    for (QAction *item : items) {
        if (auto *location = qobject_cast<Vx5locationPopUpButton *>(widgetForAction(item)))
            location->updateLocation(document->selectedRange().location);
    }
}

void Vx6Toolbar::setVisible(bool visible)
{
    Vx5Document *document = m_delegate ? m_delegate->currentDocument() : nullptr;
    // The focus goes to the text view before the hiding, so it does not stay with a widget that
    // disappears. A toolbar already hidden leaves the focus alone.
    if (!visible && document && isVisible()) {
        if (Vx5TextView *view = document->focusTextView())
            view->setFocus(Qt::OtherFocusReason);
    }
    QToolBar::setVisible(visible);
    if (visible)
        adjustSizeOfCostumItems(m_sizeMode);
}

QStringList Vx6Toolbar::itemIdentifiers() const
{
    QStringList list;
    // An action without the property adds an empty string, so the list stays parallel to
    // actions().
    for (QAction *item : actions())
        list.append(item->property("toolbarItemIdentifier").toString());
    return list;
}

// The first match wins; null when no action carries the identifier.
QAction *Vx6Toolbar::actionForIdentifier(const QString &identifier) const
{
    for (QAction *item : actions()) {
        if (item->property("toolbarItemIdentifier").toString() == identifier)
            return item;
    }
    return nullptr;
}
