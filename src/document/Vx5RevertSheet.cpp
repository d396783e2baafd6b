/*
 * Lets the user try out open options on a document's file before reverting to it. The controls
 * themselves hold the choice: chosenOptions gathers it from them afresh, both for the preview and
 * for the revert. A change to a checkbox or the encoding reads the file again and shows its
 * beginning, while Revert closes the sheet and hands the options to the document.
 * setupWithDocument has to run first, since without a document there is nothing to preview or
 * revert.
 */
#include "document/Vx5RevertSheet.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "document/Vx5RevertPreview.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5OpenOptions.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

Vx5RevertSheet::Vx5RevertSheet(QWidget *parent)
    : QDialog(parent), m_ignoreRich(new QCheckBox(localized("Ignore rich text commands"), this)),
      m_loadVx4AsPlain(new QCheckBox(localized("Open older Vellox documents as plain text"), this)),
      m_loadSimpleTextAsPlain(
          new QCheckBox(localized("Open SimpleText documents as plain text"), this)),
      m_loadHTMLAsRich(new QCheckBox(localized("Open HTML as rich text"), this)),
      m_encoding(new EncodingPopUpButton(this)), m_message(new QLabel(this)),
      m_preview(new Vx5RevertPreview(this))
{
    setObjectName(QStringLiteral("revertSheet"));
    setWindowModality(Qt::WindowModal);
    m_encoding->setObjectName(QStringLiteral("popEncoding"));
    m_preview->setMinimumSize(420, 200);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *revert = buttons->addButton(localized("Revert"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(localized("Cancel"), QDialogButtonBox::RejectRole);
    revert->setDefault(true);
    connect(revert, &QPushButton::clicked, this, &Vx5RevertSheet::revertClicked);
    connect(cancel, &QPushButton::clicked, this, &Vx5RevertSheet::cancelClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_encoding);
    for (QCheckBox *box :
         {m_ignoreRich, m_loadVx4AsPlain, m_loadSimpleTextAsPlain, m_loadHTMLAsRich}) {
        layout->addWidget(box);
        // toggled also fires when code calls setChecked, so code that presets a box has to block
        // its signals or the file is read once more for it.
        connect(box, &QCheckBox::toggled, this, &Vx5RevertSheet::updatePreView);
    }
    layout->addWidget(m_preview, 1);
    layout->addWidget(buttons);
    // activated comes only from a choice by the user, so filling the pop-up or selecting in it
    // from code does not read the file.
    connect(m_encoding, &QComboBox::activated, this, &Vx5RevertSheet::updatePreView);
}

void Vx5RevertSheet::fillEncodings()
{
    const QSignalBlocker blocker(m_encoding);
    m_encoding->setEncodings(Vx5EncodingManager::sharedInstance().enabledEncodings());
}

void Vx5RevertSheet::selectEncoding(platform::StringEncoding encoding)
{
    const QSignalBlocker blocker(m_encoding);
    m_encoding->selectWithNSStringEncoding(encoding);
}

platform::StringEncoding Vx5RevertSheet::selectedEncoding() const
{
    return m_encoding->selectedNSStringEncoding();
}

QString Vx5RevertSheet::message() const
{
    return m_message->text();
}

QString Vx5RevertSheet::previewText() const
{
    return m_preview->text().string();
}

// Presets the controls from the user defaults and the document, then reads the file once, at the
// end, when they all hold their starting values. The document must not be null, as its encoding
// and file name are used here.
void Vx5RevertSheet::setupWithDocument(Vx5Document *document)
{
    m_document = document;
    const auto &defaults = platform::UserDefaults::standard();
    const std::pair<QCheckBox *, const char *> switches[] = {
        {m_ignoreRich, settingskey::ignoreRichTextCommands},
        {m_loadVx4AsPlain, settingskey::openVellox4AsPlainText},
        {m_loadSimpleTextAsPlain, settingskey::openSimpleTextAsPlainText},
        {m_loadHTMLAsRich, settingskey::openHtmlAsRichText}};
    for (const auto &[box, key] : switches) {
        // Lives for one pass of the loop, so the box is heard again as soon as it has its value.
        const QSignalBlocker blocker(box);
        box->setChecked(defaults.boolForKey(QString::fromLatin1(key)));
    }
    fillEncodings();
    // Rich text read without an encoding: its source, if asked for, is read in the default one.
    const platform::StringEncoding encoding = document->revertEncoding();
    selectEncoding(encoding != platform::NoEncoding
                       ? encoding
                       : platform::stringEncodingFromNumber(
                             quint32(defaults.integerForKey(settingskey::defaultEncodingValue))));
    // Only the last part of the path is shown: /texts/draft.txt appears as draft.txt.
    m_message->setText(
        localized("Revert to saved version of \"%@\".")
            .replace(QStringLiteral("%@"), QFileInfo(document->revertFileName()).fileName()));
    updatePreView();
}

// Starts from the editor's current options, so those without a control on this sheet keep their
// values. Callers get a copy, and changing it does not alter the controls.
Vx5OpenOptions Vx5RevertSheet::chosenOptions() const
{
    Vx5OpenOptions options = editorServices().currentOpenOptions();
    options.sniffOrNot = false;
    options.nsEncodingForPlainText = selectedEncoding();
    options.ignoreRichTextCommand = m_ignoreRich->isChecked();
    options.loadVx4AsPlainText = m_loadVx4AsPlain->isChecked();
    options.loadSimpleTextAsPlaintext = m_loadSimpleTextAsPlain->isChecked();
    options.loadHTMLasRichtext = m_loadHTMLAsRich->isChecked();
    return options;
}

// The preview shows the text as the revert would: in the font of the kind it becomes.
void Vx5RevertSheet::updatePreView()
{
    // Null before setupWithDocument, and again once the document is deleted, as QPointer clears
    // itself.
    if (!m_document)
        return;
    // The document has its say on the options first, and the reading below uses what it returns,
    // not the bare state of the controls.
    const Vx5OpenOptions options = m_document->revertReadOptions(chosenOptions());
    // Declared before the engine, which is given its address, so that it is destroyed after it.
    Vx5RichTextReaders readers;
    const Vx5ReadingEngine engine(
        ReadingSettings::fromUserDefaults(platform::UserDefaults::standard(), options), nullptr,
        &readers);
    const ReadResult read = engine.readFromPath2(
        m_document->documentName(), options.nsEncodingForPlainText, options.ignoreRichTextCommand,
        options.loadVx4AsPlainText, options.loadSimpleTextAsPlaintext, options.loadHTMLasRichtext);
    if (!read.ok) {
        // A failed read replaces the earlier preview, so the text of a previous choice does not
        // stay up as if it belonged to this one.
        m_preview->setText(platform::AttributedString(QStringLiteral("????")));
        return;
    }
    const bool rich = m_document->revertsAsRichText(options.ignoreRichTextCommand);
    // Only the characters of the file go in, all in one font; a shorter text is taken whole, a
    // longer one is cut after PreviewLength characters.
    m_preview->setText(platform::AttributedString(
        read.text.left(PreviewLength),
        {{platform::FontAttributeName, m_document->defaultTextFont(rich)}}));
}

void Vx5RevertSheet::cancelClicked()
{
    done(1);
}

// The sheet ends before the work, so a failure alert does not sit on top of it.
void Vx5RevertSheet::revertClicked()
{
    // Taken before done, which emits finished: slots connected to it run before the next line
    // does.
    const Vx5OpenOptions options = chosenOptions();
    done(1);
    // Checked only now because those slots could have led to the document's deletion.
    if (m_document)
        m_document->revertWithOptions(options);
}
