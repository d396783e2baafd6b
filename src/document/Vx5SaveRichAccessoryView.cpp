/*
 * Offers the rich-text formats, cut down to those the request lists, and passes the chosen one's
 * extension rule to the save panel.
 */
#include "document/Vx5SaveRichAccessoryView.h"

#include "document/SaveFormatTags.h"
#include "document/Vx5SavePanel.h"
#include "platform/Localization.h"

#include <QComboBox>

using platform::localized;
using namespace SaveFormatTags;

Vx5SaveRichAccessoryView::Vx5SaveRichAccessoryView(QWidget *parent)
    : Vx5SaveFormatAccessory({{localized("Rich Text (RTF)"), RichRTF},
                              {localized("HTML"), RichHTML},
                              {localized("Document (.doc)"), RichWord},
                              {localized("XML Document (.xml)"), RichWordXML},
                              {localized("Plain Text"), RichPlainText},
                              {localized("Document (.docx)"), RichOfficeOpenXML},
                              {localized("OpenDocument Text (.odt)"), RichOpenDocument}},
                             QStringLiteral("popupDocFormat"), parent)
{
    setObjectName(QStringLiteral("saveRichAccessoryView"));
}

void Vx5SaveRichAccessoryView::setOfferedTags(const QList<int> &tags)
{
    keepOnlyTags(tags);
}

void Vx5SaveRichAccessoryView::setPopupFormat(int documentType)
{
    // Falls back to the first item left: if only HTML and plain text are offered and the type maps
    // to RTF, selectTag() finds nothing and HTML stays selected.
    popupDocFormat()->setCurrentIndex(0);
    selectTag(richTagForType(documentType));
}

void Vx5SaveRichAccessoryView::formatChanged()
{
    if (Vx5SavePanel *savePanel = panel()) {
        const PanelExtension required = richExtension(selectedTag());
        // Here the rule varies with the format: where other extensions are allowed, chosenPath()
        // does not append the required one to a name that ends differently.
        savePanel->setAllowsOtherExtensions(required.allowsOtherExtensions);
        savePanel->setRequiredExtension(required.extension);
    }
}
