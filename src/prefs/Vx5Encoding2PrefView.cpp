/*
 * Shows and edits the encoding and line-ending settings kept in the user defaults. The constructor
 * builds the controls, connects them and then fills them through dispCurrentStates; from then on a
 * user's change goes through the matching change method straight into the defaults. The list of
 * detectable encodings needs a guard, m_showing, because filling it emits the same signal as a
 * user's click. Reverting hands the work to the base class and then rebuilds the default-encoding
 * pop-up.
 */
#include "prefs/Vx5Encoding2PrefView.h"

#include "document/EncodingPopUpButton.h"
#include "fileio/Vx5EncodingManager.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::defaults;
using platform::localized;

namespace {
const QString kSniffEncoding = settingskey::sniffEncoding;
const QString kAlertNonDefault = settingskey::alertNonDefaultEncoding;
const QString kYenToBackSlash = settingskey::convertYenToBackSlash;
const QString kOverlineToTilde = settingskey::convertOverlineToTilde;
const QString kFullWidthTilde = settingskey::convertFullWidthTilde;
const QString kDefaultEncoding = settingskey::defaultEncodingValue;
const QString kDefaultEndings = settingskey::defaultLineEndings;
const QString kEnabledSniffers = settingskey::enabledSniffers;

} // namespace

Vx6PrefPaneView *makeEncoding2PrefView(Vx6PrefController *prefController)
{
    return new Vx5Encoding2PrefView(prefController);
}

// The check boxes are made in the initializer list, which works because the base class is already
// constructed and can serve as their parent. They join the layout later, in the order they are
// shown rather than the order they are created.
Vx5Encoding2PrefView::Vx5Encoding2PrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent),
      m_chkBoxSniffOrNot(addCheckBox("chkBoxSniffOrNot",
                                     "Detect the encoding when opening plain text",
                                     &Vx5Encoding2PrefView::changeSniffOrNot)),
      m_chkBoxAlertOrNot(addCheckBox("chkBoxAlertOrNot",
                                     "Ask when the detected encoding is not the default one",
                                     &Vx5Encoding2PrefView::changeAlertOrNot)),
      m_chkBoxYenToSlash(addCheckBox("chkBoxYenToSlash",
                                     "Exchange yen signs and backslashes (Japanese)",
                                     &Vx5Encoding2PrefView::changeYenToSlash)),
      m_chkBoxOverlineToTilde(addCheckBox("chkBoxOverlineToTilde",
                                          "Exchange overlines and tildes (Shift JIS)",
                                          &Vx5Encoding2PrefView::changeOverlineToTilde)),
      m_chkBoxFullWidthTidle(addCheckBox("chkBoxFullWidthTidle",
                                         "Read the full-width tilde as the wave dash",
                                         &Vx5Encoding2PrefView::changeFullWidthTidle)),
      m_popDefaultEncoding(new EncodingPopUpButton(this)), m_popDefaultEndings(new QComboBox(this)),
      m_snifferMatrix(new QListWidget(this))
{
    setObjectName(QStringLiteral("Encoding"));
    m_popDefaultEncoding->setObjectName(QStringLiteral("popDefaultEncoding"));
    m_popDefaultEndings->setObjectName(QStringLiteral("popDefaultEndings"));
    m_snifferMatrix->setObjectName(QStringLiteral("snifferMatrix"));
    // In the order of the line-ending codes 1, 2, 3.
    m_popDefaultEndings->addItems({localized("CR (Classic Mac OS)"), localized("CR+LF (Windows)"),
                                   localized("LF (Unix, macOS)")});
    auto *revert = new QPushButton(localized("Revert to Defaults"), this);
    revert->setObjectName(QStringLiteral("revertToDefaultSettings"));
    // Inside a dialog a push button is auto-default, so Enter could trigger it; turning that off
    // keeps Enter from resetting the settings.
    revert->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(localized("Default encoding:"), m_popDefaultEncoding);
    form->addRow(localized("Default line endings:"), m_popDefaultEndings);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_chkBoxSniffOrNot);
    layout->addWidget(new QLabel(localized("Encodings to detect:"), this));
    layout->addWidget(m_snifferMatrix, 1);
    layout->addWidget(m_chkBoxAlertOrNot);
    layout->addWidget(m_chkBoxFullWidthTidle);
    layout->addWidget(m_chkBoxYenToSlash);
    layout->addWidget(m_chkBoxOverlineToTilde);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(revert);
    layout->addLayout(buttons);

    // QComboBox::activated fires only when the user picks an entry, so setting the index in code,
    // as dispCurrentStates does, writes nothing back.
    connect(m_popDefaultEncoding, &QComboBox::activated, this,
            &Vx5Encoding2PrefView::changeDefaultEncoding);
    connect(m_popDefaultEndings, &QComboBox::activated, this,
            &Vx5Encoding2PrefView::changeDefaultEndings);
    // Unlike clicked and activated, itemChanged also fires for changes made in code, so its
    // handler has to check m_showing.
    connect(m_snifferMatrix, &QListWidget::itemChanged, this,
            &Vx5Encoding2PrefView::changeEnablledSniffers);
    // The lambda passes the button itself as the sender, which the clicked signal does not supply
    // as an argument.
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    dispCurrentStates();
}

// Connects to clicked rather than toggled: setChecked in dispCurrentStates emits toggled but not
// clicked, so showing a stored value never runs the action. The name becomes the object name
// untranslated, while the title is localized.
QCheckBox *Vx5Encoding2PrefView::addCheckBox(const char *name, const char *title,
                                             void (Vx5Encoding2PrefView::*action)())
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &QCheckBox::clicked, this, action);
    return box;
}

QList<platform::StringEncoding> Vx5Encoding2PrefView::allAvailableSniffers()
{
    return Vx5EncodingManager::allAvailableSniffers();
}

// Refreshes the controls from the defaults, except the default-encoding pop-up, which is not
// touched here. The sniffer list is enabled after its check box has been set, since it follows
// that box's state.
void Vx5Encoding2PrefView::dispCurrentStates()
{
    m_chkBoxSniffOrNot->setChecked(defaults().boolForKey(kSniffEncoding));
    m_chkBoxAlertOrNot->setChecked(defaults().boolForKey(kAlertNonDefault));
    m_chkBoxYenToSlash->setChecked(defaults().boolForKey(kYenToBackSlash));
    m_chkBoxOverlineToTilde->setChecked(defaults().boolForKey(kOverlineToTilde));
    m_chkBoxFullWidthTidle->setChecked(defaults().boolForKey(kFullWidthTilde));
    setupSniffersList();
    m_snifferMatrix->setEnabled(m_chkBoxSniffOrNot->isChecked());
    // Stored codes start at 1 and combo indexes at 0, so code 3 selects index 2, the LF entry. A
    // stored 0 gives index -1, which leaves nothing selected.
    m_popDefaultEndings->setCurrentIndex(int(defaults().integerForKey(kDefaultEndings)) - 1);
}

// Can be run repeatedly: it adds a row only where none exists at that position and otherwise
// updates the row in place, so a second call does not duplicate the list. Row i always takes the
// i-th available sniffer.
void Vx5Encoding2PrefView::setupSniffersList()
{
    // Each text, data and check-state change below emits itemChanged. Without this flag the
    // handler would save a half-filled list over the stored one, which the remaining rows are
    // still being read from.
    m_showing = true;
    const QList<platform::StringEncoding> sniffers = allAvailableSniffers();
    for (int i = 0; i < sniffers.size(); ++i) {
        if (m_snifferMatrix->count() <= i) {
            // Constructing the item with the list as parent appends it and gives the list
            // ownership, so item(i) below finds it.
            auto *row = new QListWidgetItem(m_snifferMatrix);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
        QListWidgetItem *row = m_snifferMatrix->item(i);
        row->setText(platform::localizedString(platform::Encodings::name(sniffers[i])));
        // Keeps the encoding's number with the row, so that changeEnablledSniffers can save it
        // without relying on the localized text or the row's position.
        row->setData(Qt::UserRole, QVariant::fromValue(platform::numberOf(sniffers[i])));
        row->setCheckState(isEnbaledSniffer(sniffers[i]) ? Qt::Checked : Qt::Unchecked);
    }
    m_showing = false;
}

// Searches the stored array linearly. Values are saved as 64-bit integers and narrowed to 32 bits
// here to compare with numberOf. An empty array means no encoding is checked.
bool Vx5Encoding2PrefView::isEnbaledSniffer(platform::StringEncoding encoding) const
{
    for (const QVariant &value : defaults().arrayForKey(kEnabledSniffers)) {
        if (quint32(value.toULongLong()) == platform::numberOf(encoding))
            return true;
    }
    return false;
}

void Vx5Encoding2PrefView::changeSniffOrNot()
{
    storeSetting(kSniffEncoding, m_chkBoxSniffOrNot->isChecked());
    // Disabling the list only blocks input; its check marks and the stored array stay, so turning
    // detection on again brings back the same selection.
    m_snifferMatrix->setEnabled(m_chkBoxSniffOrNot->isChecked());
}

void Vx5Encoding2PrefView::changeAlertOrNot()
{
    storeSetting(kAlertNonDefault, m_chkBoxAlertOrNot->isChecked());
}

void Vx5Encoding2PrefView::changeYenToSlash()
{
    storeSetting(kYenToBackSlash, m_chkBoxYenToSlash->isChecked());
}

void Vx5Encoding2PrefView::changeOverlineToTilde()
{
    storeSetting(kOverlineToTilde, m_chkBoxOverlineToTilde->isChecked());
}

void Vx5Encoding2PrefView::changeFullWidthTidle()
{
    storeSetting(kFullWidthTilde, m_chkBoxFullWidthTidle->isChecked());
}

// The pop-up can report NoEncoding for its selection; in that case the stored default is left as
// it was.
void Vx5Encoding2PrefView::changeDefaultEncoding()
{
    const platform::StringEncoding encoding = m_popDefaultEncoding->selectedNSStringEncoding();
    if (encoding != platform::NoEncoding)
        storeSetting(kDefaultEncoding,
                     QVariant::fromValue<qulonglong>(platform::numberOf(encoding)));
}

void Vx5Encoding2PrefView::changeDefaultEndings()
{
    // Reverses the mapping in dispCurrentStates: index 0, CR, is stored as 1, and index 1, CR+LF,
    // as 2.
    storeSetting(kDefaultEndings, m_popDefaultEndings->currentIndex() + 1);
}

// Rebuilds the whole array from the rows instead of editing one entry. The result follows row
// order, and a stored number with no row in the list is dropped at the next change.
void Vx5Encoding2PrefView::changeEnablledSniffers()
{
    if (m_showing)
        return;
    QVariantList enabled;
    for (int i = 0; i < m_snifferMatrix->count(); ++i) {
        const QListWidgetItem *row = m_snifferMatrix->item(i);
        if (row->checkState() == Qt::Checked)
            enabled.append(
                QVariant::fromValue<qulonglong>(row->data(Qt::UserRole).value<quint32>()));
    }
    defaults().setArray(kEnabledSniffers, enabled);
}

// Names the settings that belong to this pane for the base class's revert. A new setting added to
// the pane needs its key here as well.
QStringList Vx5Encoding2PrefView::revertKeys() const
{
    return {kDefaultEncoding, kSniffEncoding,  kAlertNonDefault, kEnabledSniffers,
            kYenToBackSlash,  kDefaultEndings, kFullWidthTilde,  kOverlineToTilde};
}

// The default-encoding pop-up selects the default only when it rebuilds.
void Vx5Encoding2PrefView::reverToDefaultSetting(QObject *sender)
{
    Vx6PrefPaneView::reverToDefaultSetting(sender);
    // Must come after the base call, so that the rebuilt menu selects the restored default and not
    // the previous one.
    m_popDefaultEncoding->setupMenuItems();
}
