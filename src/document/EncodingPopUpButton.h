// The encoding pop-up of the open and save panels: one item per offered encoding (Cocoa
// numbers as item data), some of which may be disabled.
#pragma once

#include <QComboBox>
#include <QList>

class EncodingPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit EncodingPopUpButton(QWidget *parent = nullptr);

    // Replaces the items; disabled ones are shown greyed out.
    void setEncodings(const QList<quint32> &encodings, const QList<quint32> &disabled = {});
    // Selects the encoding, adding it at the end when the items lack it.
    void selectWithNSStringEncoding(quint32 encoding);
    quint32 selectedNSStringEncoding() const;
};
