/*
 * Offers the two package formats and passes the chosen one's extension to the save panel.
 */
#include "document/Vx5SaveRTFDAccessoryView.h"

#include "document/SaveFormatTags.h"
#include "document/Vx5SavePanel.h"
#include "platform/Localization.h"

using platform::localized;
using namespace SaveFormatTags;

Vx5SaveRTFDAccessoryView::Vx5SaveRTFDAccessoryView(QWidget *parent)
    : Vx5SaveFormatAccessory({{localized("Rich Text with Attachments (RTFD)"), PackageRTFD},
                              {localized("Web Archive"), PackageWebArchive}},
                             QStringLiteral("ppopDocFormat"), parent)
{
    setObjectName(QStringLiteral("saveRTFDAccessoryView"));
}

void Vx5SaveRTFDAccessoryView::setPopupFormat(int documentType)
{
    // A tag without an item leaves the current choice, at first RTFD.
    selectTag(packageTagForType(documentType));
}

void Vx5SaveRTFDAccessoryView::formatChanged()
{
    if (Vx5SavePanel *savePanel = panel()) {
        const PanelExtension required = packageExtension(selectedTag());
        // With other extensions refused, chosenPath() appends the required one to a name that ends
        // differently, whichever of the two formats is chosen.
        savePanel->setAllowsOtherExtensions(false);
        savePanel->setRequiredExtension(required.extension);
    }
}
