// The save panel's accessory for rich text: the format to save in (RTF, HTML, the word
// processor formats or plain text).
#pragma once

#include "document/Vx5SaveFormatAccessory.h"

class Vx5SaveRichAccessoryView : public Vx5SaveFormatAccessory
{
    Q_OBJECT
public:
    explicit Vx5SaveRichAccessoryView(QWidget *parent = nullptr);

    // Offers only the items listed (all when empty).
    void setOfferedTags(const QList<int> &tags);
    // Preselects the item of the document type code (the first offered when it is not).
    void setPopupFormat(int documentType);
    void formatChanged() override;
};
