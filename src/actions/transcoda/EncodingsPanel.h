// The panel that customises the offered encodings: one check box per available encoding, in
// list order, titled with its English name, and Clear All, Select All and Revert to Default.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QDialog>
#include <QList>

class QCheckBox;

namespace transcoda {

class EncodingManager;

class EncodingsPanel : public QDialog
{
    Q_OBJECT
public:
    explicit EncodingsPanel(EncodingManager &manager, QWidget *parent = nullptr);

    void updateCheckBoxes(const QList<platform::StringEncoding> &encodings);
    QList<QCheckBox *> checkBoxes() const { return m_boxes; }

private:
    void setupEncodingsList();
    void checkBoxClicked();

    EncodingManager &m_manager;
    QList<QCheckBox *> m_boxes;
};

} // namespace transcoda
