// The plain-text accessory of the save panel: the encoding to save with (encodings that cannot
// hold the text are disabled), the line endings and whether the per-file records are attached.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class EncodingPopUpButton;
struct SavePanelRequest;

class Vx5SaveAccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5SaveAccessoryView(const SavePanelRequest &request, QWidget *parent = nullptr);

    quint32 encoding() const;
    quint32 lineEndings() const; // 1 CR, 2 CR LF, 3 LF
    bool attachResourceFork() const;

private:
    void fillEncodings(const SavePanelRequest &request);

    EncodingPopUpButton *m_popupEncoding;
    QComboBox *m_popupLineEndings;
    QCheckBox *m_chkboxAttachResourceFork;
};
