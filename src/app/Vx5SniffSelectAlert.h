// The selection dialog: detection found several encodings; the user picks one of them, or
// "Encoding other than above items", which leads to the failed-to-detect dialog.
#pragma once

#include "app/Vx5EncodingPreviewDialog.h"

#include <QList>

class QComboBox;

class Vx5SniffSelectAlert : public Vx5EncodingPreviewDialog
{
    Q_OBJECT
public:
    static constexpr qint64 OtherEncodingCode = -2;

    Vx5SniffSelectAlert();

    // encodings: Cocoa numbers, in the order the items list them.
    void setupWithDocName(const QString &name, const QList<platform::StringEncoding> &encodings,
                          const QByteArray &data);
    void updatePreView();
    QComboBox *encodingPopupButton() const { return m_encodingPopupButton; }

    void continueClicked() override;

private:
    void encodingMenuSelected();
    qint64 selectedTag() const;

    QComboBox *m_encodingPopupButton;
    bool m_settingUp = false;
};
