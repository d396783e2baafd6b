/*
 * Stores the size and padding of a text region and tells its layout manager when the width
 * available to lines changes.
 */
#include "platform/text/TextContainer.h"

#include "platform/text/LayoutManager.h"

#include <algorithm>

namespace platform {

TextContainer::TextContainer(QSizeF size) : m_size(size) {}

void TextContainer::setSize(QSizeF size)
{
    size = QSizeF(std::max<qreal>(size.width(), 0), std::max<qreal>(size.height(), 0));
    if (size == m_size)
        return;
    // A new height alone is stored without notice, because lines are broken by width.
    const bool widthChanged = size.width() != m_size.width();
    m_size = size;
    if (widthChanged)
        notifyLayoutManager();
}

void TextContainer::setLineFragmentPadding(qreal padding)
{
    padding = std::max<qreal>(padding, 0);
    if (padding == m_padding)
        return;
    m_padding = padding;
    notifyLayoutManager();
}

qreal TextContainer::wrapWidth() const
{
    // Never below 1: width 8 with padding 5 would give -2.
    return std::max<qreal>(1.0, m_size.width() - 2 * m_padding);
}

void TextContainer::notifyLayoutManager()
{
    if (m_layoutManager)
        m_layoutManager->textContainerChanged();
}

} // namespace platform
