// The garbled-text sheet: the encoding the selected text was wrongly read with and the right
// one, with a preview of the repaired text; Fix repairs every selected range.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>

class EncodingPopUpButton;
class QPlainTextEdit;
class Vx5Document;

class Vx5FixGrabledSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5FixGrabledSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    // Fills the sheet from the document's selection.
    void getGrabledText();
    void wrongEncodingChanged();
    void encodingChanged();
    void fixButtonClicked();
    void cancelButttonClicked();

    QString previewText() const;

private:
    QString selectedText() const;
    void showPreview();

    QPointer<Vx5Document> m_document;
    EncodingPopUpButton *m_popEncoding;
    EncodingPopUpButton *m_popWrongEncoding;
    QPlainTextEdit *m_textView;
    QByteArray m_originalData;
    platform::StringEncoding m_originalEncoding{};
};
