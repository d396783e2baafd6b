// What the encoding dialogs share: a message, the file's name, an encoding pop-up, a read-only
// preview of the text in the chosen encoding, the buttons, and the code the modal run ends with.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QDialog>

#include <optional>
#include <utility>

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class Vx5EncodingPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PreviewLength = 4000;

    // The bytes decoded in the encoding, cut to PreviewLength characters; "???" when they do
    // not decode.
    static QString previewOf(const QByteArray &bytes, platform::StringEncoding encoding);

    QString previewText() const;
    QString docName() const;
    QString message() const;
    // The code the last modal run ended with.
    qint64 resultCode() const { return m_resultCode; }
    // The source is the caller's and valid only while the dialog runs.
    virtual void releaseSource();

    virtual void cancelClicked() { stopModalWithCode(-1); }
    virtual void continueClicked() = 0;
    void reject() override { cancelClicked(); } // Escape and the window's close button
    void accept() override { continueClicked(); }

protected:
    Vx5EncodingPreviewDialog(const QString &objectName, const QString &message);

    // Lays the pop-up in with its label; called once by each dialog's constructor.
    void addEncodingRow(QWidget *popUp);
    QPushButton *addButton(const char *name, const QString &title);
    // Cancel, then Continue as the default button; after any other buttons.
    void addCancelAndContinueButtons();
    void setDocName(const QString &name);
    void setMessage(const QString &message);
    void showPreview(const QString &text);
    void stopModalWithCode(qint64 code);
    const QByteArray &sourceData() const { return m_sourceData; }
    void setSourceBytes(const QByteArray &data);
    // previewOf the source bytes, kept for the last encoding: a dialog asks for the same one
    // as its pop-up is set and again as it opens, and a large file takes long to decode.
    QString previewOfSource(platform::StringEncoding encoding);

private:
    QLabel *m_message;
    QLabel *m_docName;
    QPlainTextEdit *m_preview;
    QBoxLayout *m_rows;
    QBoxLayout *m_buttons;
    QByteArray m_sourceData;
    std::optional<std::pair<platform::StringEncoding, QString>> m_lastPreview;
    qint64 m_resultCode = -1;
};
