// The options of the Open panel: encoding detection or a chosen encoding, the switches of the
// readers, hidden files and whether the files open as tabs of the front window.
#pragma once

#include "fileio/Vx5OpenOptions.h"

#include <QPointer>
#include <QWidget>

class EncodingPopUpButton;
class QCheckBox;
class QFileDialog;

class Vx5OpenAccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5OpenAccessoryView(QWidget *parent = nullptr);

    // Shows the options and the tab choice; the hidden-files box comes from Vx5ShowHiddenFiles.
    void setOptions(const Vx5OpenOptions &options, bool openWithNewTab, QFileDialog *openPanel);
    // What the boxes and the pop-up say now.
    Vx5OpenOptions options() const;
    bool openWithNewTab() const;

    void sniffCheckboxClicked();
    void showHiddenCheckboxClicked();

    EncodingPopUpButton *encodingPopupButton() const { return m_encodingPopupButton; }
    QCheckBox *sniffEncodingCheckbox() const { return m_sniffEncodingCheckbox; }
    QCheckBox *ignoreRichCheckbox() const { return m_ignoreRichCheckbox; }
    QCheckBox *vx4AsPlaintextCheckbox() const { return m_vx4AsPlaintextCheckbox; }
    QCheckBox *simpleTextAsPlaintextCheckbox() const { return m_simpleTextAsPlaintextCheckbox; }
    QCheckBox *htmlAsRichtextCheckbox() const { return m_htmlAsRichtextCheckbox; }
    QCheckBox *showHiddenFilesCheckbox() const { return m_showHiddenFilesCheckbox; }
    QCheckBox *openWithNewTabCheckbox() const { return m_openWithNewTabCheckbox; }

private:
    QCheckBox *addCheckbox(const char *title, const char *name);

    QPointer<QFileDialog> m_openPanel;
    EncodingPopUpButton *m_encodingPopupButton;
    QCheckBox *m_sniffEncodingCheckbox;
    QCheckBox *m_ignoreRichCheckbox;
    QCheckBox *m_vx4AsPlaintextCheckbox;
    QCheckBox *m_simpleTextAsPlaintextCheckbox;
    QCheckBox *m_htmlAsRichtextCheckbox;
    QCheckBox *m_showHiddenFilesCheckbox;
    QCheckBox *m_openWithNewTabCheckbox;
};
