// The find indicator over a range of the focused text view.
#include "document/Vx5Document.h"

#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

void Vx5Document::showFindIndicatorForRange(platform::Range range)
{
    if (Vx5TextView *view = m_splitView ? m_splitView->focusTextView() : nullptr)
        view->showFindIndicatorForRange(range);
}
