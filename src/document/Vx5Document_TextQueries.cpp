// Selection and scroll position of a document's editing view.
#include "document/Vx5Document.h"

#include "views/Vx5SplitView.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"

#include <algorithm>

namespace {
platform::Range clampedInto(platform::Range range, qsizetype length)
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length);
    return {location, std::clamp<qsizetype>(range.length, 0, length - location)};
}
} // namespace

void Vx5Document::jumpToCharRange(platform::Range range, QPointF scrollPosition, bool findIndicator)
{
    if (m_textStorage->length() == 0 || !m_splitView)
        return;
    if (Vx5TextView *view = m_splitView->focusTextView())
        view->setSelectionChangeRequest({clampedInto(range, m_textStorage->length())},
                                        scrollPosition, findIndicator);
}

QPointF Vx5Document::currentScrollPosition() const
{
    Vx5TextView *view = m_splitView ? m_splitView->focusTextView() : nullptr;
    return view ? view->visibleContainerRect().topLeft() : QPointF();
}
