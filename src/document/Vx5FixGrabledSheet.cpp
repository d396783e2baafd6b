/*
 * Repairs text that was decoded with the wrong encoding by reversing that reading: the selection
 * is turned back into bytes with the wrong encoding, and those bytes are decoded with the right
 * one. setDocument comes first, then getGrabledText fills both pop-ups, the bytes and the text
 * view; from then on a choice in either pop-up redraws the preview. The bytes kept here serve the
 * preview alone: Fix passes just the two encodings to the document, which does the repair on its
 * own text.
 */
#include "document/Vx5FixGrabledSheet.h"

#include "document/EncodingPopUpButton.h"
#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Localization.h"
#include "tools/Vx5GarbledRepair.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

namespace {
// The encoding rich text starts from: it was read with none.
constexpr platform::StringEncoding kRichTextRepairEncoding = platform::StringEncodings::UTF8;
} // namespace

Vx5FixGrabledSheet::Vx5FixGrabledSheet(QWidget *parent)
    : QDialog(parent), m_popEncoding(new EncodingPopUpButton(this)),
      m_popWrongEncoding(new EncodingPopUpButton(this)), m_textView(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("fixGrabledSheet"));
    setWindowTitle(localized("Fix Garbled Text"));
    m_popEncoding->setObjectName(QStringLiteral("popEncoding"));
    m_popWrongEncoding->setObjectName(QStringLiteral("popWrongEncoding"));
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setReadOnly(true);
    auto *form = new QFormLayout;
    form->addRow(localized("Read with (wrong):"), m_popWrongEncoding);
    form->addRow(localized("Should be (right):"), m_popEncoding);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_textView, 1);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *fix = sheetfields::addButton(this, buttons, localized("Fix"), true);
    fix->setObjectName(QStringLiteral("fixButton"));
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5FixGrabledSheet::cancelButttonClicked);
    connect(fix, &QPushButton::clicked, this, &Vx5FixGrabledSheet::fixButtonClicked);
    // QComboBox::activated reports choices made by the user, not index changes made by code, so
    // presetting the pop-ups does not count as a choice.
    connect(m_popWrongEncoding, &QComboBox::activated, this,
            &Vx5FixGrabledSheet::wrongEncodingChanged);
    connect(m_popEncoding, &QComboBox::activated, this, &Vx5FixGrabledSheet::encodingChanged);
}

// Reads the one range selectedRange gives, so the preview shows that range even when several are
// selected. Without a document, or once the QPointer has been cleared, the result is empty.
QString Vx5FixGrabledSheet::selectedText() const
{
    if (!m_document)
        return {};
    const platform::Range selection = m_document->selectedRange();
    return m_document->textStorage()->mid(selection.location, selection.length);
}

void Vx5FixGrabledSheet::getGrabledText()
{
    const platform::StringEncoding opened =
        m_document ? m_document->openNSEncoding() : kRichTextRepairEncoding;
    // The encoding must be a real one before the text can be turned into bytes, so a document
    // opened with none starts from the same encoding as rich text.
    m_originalEncoding = opened == platform::NoEncoding ? kRichTextRepairEncoding : opened;
    const QString text = selectedText();
    m_originalData = garbledrepair::lossyBytes(text, m_originalEncoding);
    m_popWrongEncoding->selectWithNSStringEncoding(m_originalEncoding);
    // Both pop-ups start on the same encoding, and the view gets the selected text itself rather
    // than a decoding of it.
    m_popEncoding->selectWithNSStringEncoding(m_originalEncoding);
    m_textView->setPlainText(text);
}

void Vx5FixGrabledSheet::showPreview()
{
    m_textView->setPlainText(m_originalData.isEmpty()
                                 ? QString()
                                 : garbledrepair::decodedOrMarks(
                                       m_originalData, m_popEncoding->selectedNSStringEncoding()));
}

void Vx5FixGrabledSheet::wrongEncodingChanged()
{
    const platform::StringEncoding wrong = m_popWrongEncoding->selectedNSStringEncoding();
    // With no encoding chosen there is nothing to make bytes with, so the previous bytes and
    // preview stay.
    if (wrong == platform::NoEncoding)
        return;
    m_originalEncoding = wrong;
    // The bytes are made afresh from the document's selection, not from the preview, so trying
    // several encodings in turn does not pile up conversions.
    m_originalData = garbledrepair::lossyBytes(selectedText(), wrong);
    showPreview();
}

void Vx5FixGrabledSheet::encodingChanged()
{
    // The right encoding affects only the decoding, so the bytes can be reused as they are.
    showPreview();
}

QString Vx5FixGrabledSheet::previewText() const
{
    return m_textView->toPlainText();
}

void Vx5FixGrabledSheet::fixButtonClicked()
{
    const platform::StringEncoding wrong = m_popWrongEncoding->selectedNSStringEncoding();
    const platform::StringEncoding right = m_popEncoding->selectedNSStringEncoding();
    // The sheet is closed before the document starts the repair; both encodings were read
    // beforehand.
    done(1);
    if (m_document)
        m_document->fixGarbledSelection(wrong, right);
}

void Vx5FixGrabledSheet::cancelButttonClicked()
{
    done(0);
}
