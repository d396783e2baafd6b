// The plain-text accessory of the save panel: the encoding to save with (encodings that cannot
// hold the text are disabled), the line endings, whether the per-file records are attached and
// whether the panel requires the document's own extension (or "txt").
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class EncodingPopUpButton;
class Vx5SavePanel;
struct SavePanelRequest;

class Vx5SaveAccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5SaveAccessoryView(const SavePanelRequest &request, QWidget *parent = nullptr);

    platform::StringEncoding encoding() const;
    LineEnding lineEndings() const;
    bool attachResourceFork() const;

    // Keeps the panel and titles the extension checkbox; the panel's extension stays as it is.
    void setSavePanel(Vx5SavePanel *panel);
    // The extension checkbox's action.
    void useOriginalExtensionClicked();

private:
    void fillEncodings(const SavePanelRequest &request);

    EncodingPopUpButton *m_popupEncoding;
    QComboBox *m_popupLineEndings;
    QCheckBox *m_chkboxAttachResourceFork;
    QCheckBox *m_chkboxUseOriginalExtension;
    QString m_orignalExtension;
    QPointer<Vx5SavePanel> m_savePanel;
};
