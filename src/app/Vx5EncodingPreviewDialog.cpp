/*
 * Builds the common body of the encoding dialogs and keeps the bytes they preview. A derived
 * dialog adds its rows and buttons, sets the source bytes, and asks for a preview whenever the
 * encoding changes. Buttons, Escape and the close button all lead to the virtual click handlers,
 * and stopModalWithCode ends the run with a code that outlasts the release of the source.
 */
#include "app/Vx5EncodingPreviewDialog.h"

#include "fileio/EncodingAdapter.h"
#include "platform/Localization.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

QString Vx5EncodingPreviewDialog::previewOf(const QByteArray &bytes,
                                            platform::StringEncoding encoding)
{
    const std::optional<QString> text = encodings::decode(bytes, encoding);
    if (!text)
        return QStringLiteral("???");
    // The whole source is decoded before the cut, so a short preview of a large file still costs a
    // full decode. A text of 10000 QChars shows its first 4000; one of exactly 4000 is shown
    // whole.
    return text->size() > PreviewLength ? text->left(PreviewLength) : *text;
}

void Vx5EncodingPreviewDialog::setSourceBytes(const QByteArray &data)
{
    // The kept preview is keyed by encoding alone, so without the reset a new file in the same
    // encoding would show the old file's text.
    m_sourceData = data;
    m_lastPreview.reset();
}

QString Vx5EncodingPreviewDialog::previewOfSource(platform::StringEncoding encoding)
{
    if (!m_lastPreview || m_lastPreview->first != encoding)
        m_lastPreview.emplace(encoding, previewOf(m_sourceData, encoding));
    return m_lastPreview->second;
}

Vx5EncodingPreviewDialog::Vx5EncodingPreviewDialog(const QString &objectName,
                                                   const QString &message)
    : QDialog(nullptr), m_message(new QLabel(message, this)), m_docName(new QLabel(this)),
      m_preview(new QPlainTextEdit(this)), m_rows(new QVBoxLayout), m_buttons(new QHBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(localized("Text Encoding"));
    m_message->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("messageField"));
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_docName->setObjectName(QStringLiteral("docNameField"));
    m_docName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_preview->setObjectName(QStringLiteral("PreTextView"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_docName);
    // Added while still empty, which fixes the place of later encoding rows between the file name
    // and the preview.
    layout->addLayout(m_rows);
    layout->addWidget(m_preview, 1);
    // The stretch comes before any button and so pushes them all to the trailing edge.
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
    resize(560, 420);
}

void Vx5EncodingPreviewDialog::addEncodingRow(QWidget *popUp)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(localized("Encoding:"), this));
    row->addWidget(popUp, 1);
    m_rows->addLayout(row);
}

QPushButton *Vx5EncodingPreviewDialog::addButton(const char *name, const QString &title)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter would press whichever had the
    // focus instead of the default one.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void Vx5EncodingPreviewDialog::addCancelAndContinueButtons()
{
    // The lambdas call the virtual handlers, so a derived dialog's override takes effect for its
    // buttons too.
    connect(addButton("cancelButton", localized("Cancel")), &QPushButton::clicked, this,
            [this] { cancelClicked(); });
    QPushButton *proceed = addButton("continueButton", localized("Continue"));
    proceed->setDefault(true);
    connect(proceed, &QPushButton::clicked, this, [this] { continueClicked(); });
}

void Vx5EncodingPreviewDialog::setDocName(const QString &name)
{
    m_docName->setText(name);
}

void Vx5EncodingPreviewDialog::setMessage(const QString &message)
{
    m_message->setText(message);
}

void Vx5EncodingPreviewDialog::showPreview(const QString &text)
{
    m_preview->setPlainText(text);
}

QString Vx5EncodingPreviewDialog::previewText() const
{
    return m_preview->toPlainText();
}

QString Vx5EncodingPreviewDialog::docName() const
{
    return m_docName->text();
}

QString Vx5EncodingPreviewDialog::message() const
{
    return m_message->text();
}

void Vx5EncodingPreviewDialog::stopModalWithCode(qint64 code)
{
    m_resultCode = code;
    // Calls done directly because accept and reject are overridden to call the click handlers,
    // which would lead back here. Code -1 gives Rejected; 0 and above give Accepted.
    done(code < 0 ? QDialog::Rejected : QDialog::Accepted);
}

void Vx5EncodingPreviewDialog::releaseSource()
{
    setSourceBytes(QByteArray());
    showPreview(QString());
}
