/*
 * Builds the plain-text options of the save panel and reads them back when the panel answers. The
 * constructor fills the controls from the request; setSavePanel() must follow, as it gives the
 * extension checkbox its title and state. Encoding, line endings and the resource choice stay in
 * the widgets until the getters ask for them, while the extension checkbox passes its choice to
 * the panel at each click.
 */
#include "document/Vx5SaveAccessoryView.h"

#include "document/EncodingPopUpButton.h"
#include "document/SavePanelRequest.h"
#include "document/Vx5SavePanel.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

using platform::localized;

Vx5SaveAccessoryView::Vx5SaveAccessoryView(const SavePanelRequest &request, QWidget *parent)
    : QWidget(parent), m_popupEncoding(new EncodingPopUpButton(this)),
      m_popupLineEndings(new QComboBox(this)),
      m_chkboxAttachResourceFork(new QCheckBox(localized("Attach Resource Fork"), this)),
      m_chkboxUseOriginalExtension(new QCheckBox(this)),
      m_orignalExtension(request.originalExtension)
{
    setObjectName(QStringLiteral("saveAccessoryView"));
    m_popupEncoding->setObjectName(QStringLiteral("popupEncoding"));
    m_popupLineEndings->setObjectName(QStringLiteral("popupLineEndings"));
    m_chkboxAttachResourceFork->setObjectName(QStringLiteral("chkboxAttachResourceFork"));
    fillEncodings(request);
    // Items in the order of the line-ending numbers 1, 2, 3.
    m_popupLineEndings->addItems({localized("CR (Classic Mac OS)"), localized("CR+LF (Windows)"),
                                  localized("LF (Unix, macOS)")});
    // Line-ending numbers start at 1 and pop-up positions at 0, so number 2 selects position 1,
    // CR+LF. An ending that isWritable() rejects leaves the first item, CR, which became current
    // when the pop-up was filled.
    if (isWritable(request.lineEndings))
        m_popupLineEndings->setCurrentIndex(numberOf(request.lineEndings) - 1);
    m_chkboxAttachResourceFork->setChecked(request.attachResource);

    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(localized("Encoding:"), m_popupEncoding);
    layout->addRow(localized("Line Endings:"), m_popupLineEndings);
    // The empty label keeps the checkbox in the field column, below the pop-ups.
    layout->addRow(QString(), m_chkboxAttachResourceFork);
    layout->addRow(QString(), m_chkboxUseOriginalExtension);
    m_chkboxUseOriginalExtension->setObjectName(QStringLiteral("chkboxUseOriginalExtension"));
    // The clicked signal is not sent by setChecked(), so restoring the saved state in
    // setSavePanel() leaves the panel's extension alone.
    connect(m_chkboxUseOriginalExtension, &QCheckBox::clicked, this,
            &Vx5SaveAccessoryView::useOriginalExtensionClicked);
}

void Vx5SaveAccessoryView::setSavePanel(Vx5SavePanel *panel)
{
    m_savePanel = panel;
    const bool hasExtension = !m_orignalExtension.isEmpty();
    // "%@" is not a Qt place marker, so arg() would not fill it and replace() is used.
    m_chkboxUseOriginalExtension->setText(
        localized("If extension is not provide, use '.%@'")
            .replace(QStringLiteral("%@"),
                     hasExtension ? m_orignalExtension : QStringLiteral("txt")));
    m_chkboxUseOriginalExtension->setChecked(platform::UserDefaults::standard().boolForKey(
        hasExtension ? settingskey::useOriginalExtension : settingskey::appendTxtExtension));
}

// Only the document's own extension is a lasting choice; "txt" for a name without one is
// decided afresh by the Save pane's setting each time.
void Vx5SaveAccessoryView::useOriginalExtensionClicked()
{
    const bool on = m_chkboxUseOriginalExtension->isChecked();
    const bool hasExtension = !m_orignalExtension.isEmpty();
    if (hasExtension)
        platform::UserDefaults::standard().setBool(settingskey::useOriginalExtension, on);
    // Unchecked passes an empty extension, which keeps the typed name and stops chosenPath() from
    // appending one. Checked, a document with the extension "log" passes "log" and one without
    // passes "txt".
    if (m_savePanel)
        m_savePanel->setRequiredExtension(
            !on ? QString() : (hasExtension ? m_orignalExtension : QStringLiteral("txt")));
}

void Vx5SaveAccessoryView::fillEncodings(const SavePanelRequest &request)
{
    m_popupEncoding->setEncodings(request.encodings, request.disabledEncodings);
    // A document encoding the list lacks joins the offered list, which rebuilds every pop-up
    // (this one too, all enabled): the text's misfits are greyed out again afterwards.
    m_popupEncoding->selectWithNSStringEncoding(request.encoding);
    for (platform::StringEncoding encoding : request.disabledEncodings)
        m_popupEncoding->setEncodingEnabled(encoding, false);
}

platform::StringEncoding Vx5SaveAccessoryView::encoding() const
{
    return m_popupEncoding->selectedNSStringEncoding();
}

LineEnding Vx5SaveAccessoryView::lineEndings() const
{
    // Reverses the constructor's mapping: position 2 gives number 3, LF. Reordering the items
    // would change what is saved.
    return lineEndingFromNumber(m_popupLineEndings->currentIndex() + 1);
}

bool Vx5SaveAccessoryView::attachResourceFork() const
{
    return m_chkboxAttachResourceFork->isChecked();
}
