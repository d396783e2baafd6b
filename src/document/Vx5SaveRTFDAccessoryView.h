// The save panel's accessory for text with pictures: RTFD or web archive.
#pragma once

#include "document/Vx5SaveFormatAccessory.h"

class Vx5SaveRTFDAccessoryView : public Vx5SaveFormatAccessory
{
    Q_OBJECT
public:
    explicit Vx5SaveRTFDAccessoryView(QWidget *parent = nullptr);

    // Preselects the item of the document type code.
    void setPopupFormat(int documentType);
    void formatChanged() override;
};
