// The save panel's accessory for rich text: the format to save in (RTF, HTML, the word
// processor formats or plain text).
#pragma once

#include "document/Vx5SaveFormatAccessory.h"

class Vx5SaveRichAccessoryView : public Vx5SaveFormatAccessory
{
    Q_OBJECT
public:
    explicit Vx5SaveRichAccessoryView(QWidget *parent = nullptr);

    // Preselects the item of the document type code.
    void setPopupFormat(int documentType);
    void formatChanged() override;
};
