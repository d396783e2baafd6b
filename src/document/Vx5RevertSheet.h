// The revert sheet: reverts a document to its file with the open options and the encoding the
// user picks, and previews the file's first 4000 characters read that way.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class EncodingPopUpButton;
class Vx5Document;
class Vx5RevertPreview;
struct Vx5OpenOptions;

class Vx5RevertSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PreviewLength = 4000;

    explicit Vx5RevertSheet(QWidget *parent = nullptr);

    void setupWithDocument(Vx5Document *document);
    void updatePreView();
    void revertClicked();
    void cancelClicked();

    // The controls, for the document and tests.
    QCheckBox *ignoreRichCheckBox() const { return m_ignoreRich; }
    QCheckBox *loadVx4AsPlainCheckBox() const { return m_loadVx4AsPlain; }
    QCheckBox *loadSimpleTextAsPlainCheckBox() const { return m_loadSimpleTextAsPlain; }
    QCheckBox *loadHTMLAsRichCheckBox() const { return m_loadHTMLAsRich; }
    EncodingPopUpButton *encodingPopUp() const { return m_encoding; }
    QString message() const;
    QString previewText() const;
    Vx5RevertPreview *preview() const { return m_preview; }
    // Selects the encoding in the pop-up, adding it when the offered list lacks it.
    void selectEncoding(platform::StringEncoding encoding);
    platform::StringEncoding selectedEncoding() const;

private:
    Vx5OpenOptions chosenOptions() const;
    void fillEncodings();

    QPointer<Vx5Document> m_document;
    QCheckBox *m_ignoreRich;
    QCheckBox *m_loadVx4AsPlain;
    QCheckBox *m_loadSimpleTextAsPlain;
    QCheckBox *m_loadHTMLAsRich;
    EncodingPopUpButton *m_encoding;
    QLabel *m_message;
    Vx5RevertPreview *m_preview;
};
