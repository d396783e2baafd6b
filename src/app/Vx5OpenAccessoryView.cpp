/*
 * Builds the option widgets shown with the Open panel and translates between them and
 * Vx5OpenOptions. The caller fills the widgets with setOptions and reads the user's choices back
 * with options and openWithNewTab. Two boxes act at once when clicked: encoding detection switches
 * the encoding pop-up on or off, and hidden files changes the panel's filter and the stored
 * setting.
 */
#include "app/Vx5OpenAccessoryView.h"

#include "document/EncodingPopUpButton.h"
#include "fileio/Vx5EncodingManager.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

using platform::localized;

namespace {
// Read by setOptions and written by showHiddenCheckboxClicked; both must use the same key for the
// choice to last.
const QString kShowHiddenFiles = settingskey::showHiddenFiles;
}

Vx5OpenAccessoryView::Vx5OpenAccessoryView(QWidget *parent)
    : QWidget(parent), m_encodingPopupButton(new EncodingPopUpButton(this)),
      m_sniffEncodingCheckbox(addCheckbox("Detect the encoding", "sniffEncodingCheckbox")),
      m_ignoreRichCheckbox(addCheckbox("Ignore rich text commands", "ignoreRichCheckbox")),
      m_vx4AsPlaintextCheckbox(
          addCheckbox("Open Vellox 4 documents as plain text", "Vx4AsPlaintextCheckbox")),
      m_simpleTextAsPlaintextCheckbox(
          addCheckbox("Open SimpleText documents as plain text", "simpleTextAsPlaintextCheckbox")),
      m_htmlAsRichtextCheckbox(addCheckbox("Open HTML as rich text", "HTMLAsRichtextCheckbox")),
      m_showHiddenFilesCheckbox(addCheckbox("Show hidden files", "showHiddenFilesCheckbox")),
      m_openWithNewTabCheckbox(addCheckbox("Open in a new tab", "openWithNewTabCheckbox"))
{
    setObjectName(QStringLiteral("openAccessoryView"));
    m_encodingPopupButton->setObjectName(QStringLiteral("encodingPopupButton"));
    // The pop-up is filled before setOptions selects an encoding in it.
    m_encodingPopupButton->setEncodings(Vx5EncodingManager::sharedInstance().enabledEncodings());

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_sniffEncodingCheckbox, 0, 0);
    auto *encodingRow = new QHBoxLayout;
    encodingRow->addWidget(new QLabel(localized("Encoding:"), this));
    encodingRow->addWidget(m_encodingPopupButton, 1);
    grid->addLayout(encodingRow, 0, 1);
    grid->addWidget(m_ignoreRichCheckbox, 1, 0);
    grid->addWidget(m_htmlAsRichtextCheckbox, 1, 1);
    grid->addWidget(m_vx4AsPlaintextCheckbox, 2, 0);
    grid->addWidget(m_simpleTextAsPlaintextCheckbox, 2, 1);
    grid->addWidget(m_showHiddenFilesCheckbox, 3, 0);
    grid->addWidget(m_openWithNewTabCheckbox, 3, 1);

    // Uses clicked and not toggled: setChecked does not emit clicked, so filling the boxes in
    // setOptions neither runs these slots nor writes the setting back. That is why setOptions sets
    // the pop-up's enabled state itself.
    connect(m_sniffEncodingCheckbox, &QCheckBox::clicked, this,
            &Vx5OpenAccessoryView::sniffCheckboxClicked);
    connect(m_showHiddenFilesCheckbox, &QCheckBox::clicked, this,
            &Vx5OpenAccessoryView::showHiddenCheckboxClicked);
}

// Called from the constructor's initializer list, before all members are set, so it must use only
// the QWidget base and no member fields.
QCheckBox *Vx5OpenAccessoryView::addCheckbox(const char *title, const char *name)
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void Vx5OpenAccessoryView::setOptions(const Vx5OpenOptions &options, bool openWithNewTab,
                                      QFileDialog *openPanel)
{
    // Kept as a weak pointer, since the dialog may be destroyed before this view; the click
    // handler checks it.
    m_openPanel = openPanel;
    m_sniffEncodingCheckbox->setChecked(options.sniffOrNot);
    m_ignoreRichCheckbox->setChecked(options.ignoreRichTextCommand);
    m_vx4AsPlaintextCheckbox->setChecked(options.loadVx4AsPlainText);
    m_simpleTextAsPlaintextCheckbox->setChecked(options.loadSimpleTextAsPlaintext);
    m_htmlAsRichtextCheckbox->setChecked(options.loadHTMLasRichtext);
    m_openWithNewTabCheckbox->setChecked(openWithNewTab);
    m_encodingPopupButton->selectWithNSStringEncoding(options.nsEncodingForPlainText);
    // Detection and a chosen encoding exclude each other, so the pop-up is usable only while
    // detection is off.
    m_encodingPopupButton->setEnabled(!options.sniffOrNot);
    m_showHiddenFilesCheckbox->setChecked(
        platform::UserDefaults::standard().boolForKey(kShowHiddenFiles));
}

Vx5OpenOptions Vx5OpenAccessoryView::options() const
{
    Vx5OpenOptions options;
    options.sniffOrNot = m_sniffEncodingCheckbox->isChecked();
    // Read even while detection is on and the pop-up is disabled, so the selected encoding is
    // still handed over beside sniffOrNot.
    options.nsEncodingForPlainText = m_encodingPopupButton->selectedNSStringEncoding();
    options.ignoreRichTextCommand = m_ignoreRichCheckbox->isChecked();
    options.loadVx4AsPlainText = m_vx4AsPlaintextCheckbox->isChecked();
    options.loadSimpleTextAsPlaintext = m_simpleTextAsPlaintextCheckbox->isChecked();
    options.loadHTMLasRichtext = m_htmlAsRichtextCheckbox->isChecked();
    return options;
}

bool Vx5OpenAccessoryView::openWithNewTab() const
{
    return m_openWithNewTabCheckbox->isChecked();
}

void Vx5OpenAccessoryView::sniffCheckboxClicked()
{
    m_encodingPopupButton->setEnabled(!m_sniffEncodingCheckbox->isChecked());
}

void Vx5OpenAccessoryView::showHiddenCheckboxClicked()
{
    const bool show = m_showHiddenFilesCheckbox->isChecked();
    if (m_openPanel) {
        const QDir::Filters filters = m_openPanel->filter();
        // Changes only the Hidden bit and keeps the panel's other filters: Files | Dirs becomes
        // Files | Dirs | Hidden when ticked, and Files | Dirs again when cleared.
        m_openPanel->setFilter(show ? filters | QDir::Hidden : filters & ~QDir::Hidden);
    }
    // Stored even without a panel, so the next setOptions shows the same choice.
    platform::UserDefaults::standard().setBool(kShowHiddenFiles, show);
}
