// What the text tools share on the document: asking before a command runs on the whole text,
// refusing a selection of several ranges, and turning tabs into spaces.
#include "document/Vx5Document.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

bool Vx5Document::wholeDocumentConfirmFor(const QString &commandName)
{
    platform::AlertSpec spec;
    spec.title = platform::localized("%@ will be carried out for the whole document. Are you sure?")
                     .replace(QStringLiteral("%@"), commandName);
    spec.message = platform::localized("If not, push Cancel button, select the area you want "
                                       "and retry.");
    spec.buttons = {platform::localized("OK"), platform::localized("Cancel")};
    return platform::Alert::runModal(spec) == 0;
}

bool Vx5Document::checkRectanglarSelectionWithMessage(bool message) const
{
    Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr;
    if (!view || view->selectedRanges().size() < 2)
        return false;
    if (message) {
        platform::AlertSpec alert;
        alert.title = platform::localized("Rectangular Selection is not allowed.");
        alert.message = platform::localized("This function cannot process rectangular selection.");
        alert.buttons = {platform::localized("OK")};
        alert.window = windowWidget();
        platform::Alert::runModal(alert);
    }
    return true;
}

void Vx5Document::doTabToSpaceForRange(platform::Range range)
{
    Vx5TextView *view = firstPaneTextView();
    if (range.length <= 0 || !view)
        return;
    view->convertTabsToSpaces(range);
}
