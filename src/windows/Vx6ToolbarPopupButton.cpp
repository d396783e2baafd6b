/*
 * Keeps one chosen menu entry as the button's selection, set by the user's click or by index, and
 * copies its text to the button when titles are shown. Both ways end in showSelection().
 */
#include "windows/Vx6ToolbarPopupButton.h"

#include <QMenu>

Vx6ToolbarPopupButton::Vx6ToolbarPopupButton(QWidget *parent)
    : QToolButton(parent), m_menu(new QMenu(this))
{
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setIconSize(m_smallSize);
    // An entry that opens a submenu is no choice, so it leaves the selection alone.
    connect(m_menu, &QMenu::triggered, this, [this](QAction *entry) {
        if (!entry->menu()) {
            m_selected = entry;
            showSelection();
        }
    });
}

QSize Vx6ToolbarPopupButton::imageSizeForSizeMode(int mode, QSize image, QSize smallSize,
                                                  QSize regularSize)
{
    // Only widths are compared: in mode 1 a 24 wide image becomes 32 × 32, while a 40 wide one
    // stays; in mode 2 a 32 wide one becomes 24 × 24.
    if ((mode == 0 || mode == 1) && image.width() < regularSize.width())
        return regularSize;
    if (mode == 2 && image.width() > smallSize.width())
        return smallSize;
    return image;
}

void Vx6ToolbarPopupButton::setSizeMode(int mode)
{
    setIconSize(imageSizeForSizeMode(mode, iconSize(), m_smallSize, m_regularSize));
}

QList<QAction *> Vx6ToolbarPopupButton::entries() const
{
    return m_menu->actions();
}

QAction *Vx6ToolbarPopupButton::entryWithTag(int tag) const
{
    for (QAction *entry : entries()) {
        // A separator without data would read as tag 0, hence the test.
        if (!entry->isSeparator() && tagOf(entry) == tag)
            return entry;
    }
    return nullptr;
}

int Vx6ToolbarPopupButton::indexOfSelectedItem() const
{
    return int(entries().indexOf(m_selected));
}

void Vx6ToolbarPopupButton::selectItemAtIndex(int index)
{
    const QList<QAction *> list = entries();
    // An index outside the list clears the selection.
    m_selected = index >= 0 && index < list.size() ? list.at(index) : nullptr;
    showSelection();
}

void Vx6ToolbarPopupButton::showSelection()
{
    if (m_showsSelectionTitle)
        setText(m_selected ? m_selected->text() : QString());
}

int Vx6ToolbarPopupButton::tagOf(const QAction *entry)
{
    return entry ? entry->data().toInt() : 0;
}

void Vx6ToolbarPopupButton::setTag(QAction *entry, int tag)
{
    entry->setData(tag);
}
