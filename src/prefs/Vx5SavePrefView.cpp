/*
 * Builds the Save pane, shows the stored settings in it and stores each change as it is made. Most
 * check boxes carry their settings key as a property, so one handler and one display loop serve
 * them all. The three window boxes instead share one integer of bits, and the autosave interval
 * has a number field. Construction runs in a fixed order: a group is started, its controls are
 * added, and the stored values are shown once all controls exist.
 */
#include "prefs/Vx5SavePrefView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::defaults;
using platform::localized;

namespace {

// Ties a check box to its settings key. A box without this property reads back an empty string,
// which the general display loop takes as a sign to skip it.
const char *const kKeyProperty = "vxDefaultsKey";
// This string and the next must stay above kPaneKeys, which copies them: objects at namespace
// scope are initialised in the order they stand in the file.
const QString kWindowAttributes = settingskey::saveWindowAttributes;
const QString kAutoSaveInterval = settingskey::autoSaveInterval;
// Bits of the one stored integer, so they combine: size and scroll position together are 1 + 4 =
// 5.
enum WindowBit { SaveWinSize = 1, SaveWinLoc = 2, SaveScrollLoc = 4 };

// The keys the pane's revert removes: every switch it shows.
const QStringList kPaneKeys = {
    settingskey::deleteBackupFile,      settingskey::saveAsWritable,
    settingskey::saveWithCreatorCode,   settingskey::overwriteReadOnly,
    settingskey::appendTxtExtension,    settingskey::attachResourceFork,
    settingskey::attachOtherAttributes, kWindowAttributes,
    settingskey::autoSaveMode,          kAutoSaveInterval,
    settingskey::enableAlwaysSaving,    settingskey::saveUtf8WithBom,
    settingskey::saveUtf16WithBom,      settingskey::saveWhenDocDeselected,
    settingskey::saveTiffCompressed};

} // namespace

// The pane is made without a parent, so the receiver has to take ownership of it.
Vx6PrefPaneView *makeSavePrefView(Vx6PrefController *prefController)
{
    return new Vx5SavePrefView(prefController);
}

// The window switches and the autosave controls both land in the second group, because no new
// group is started between them. The closing dispCurrentStates() uses the member controls
// unchecked, so it must stay after the calls that create them.
Vx5SavePrefView::Vx5SavePrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("Save"));
    auto *main = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    main->addLayout(columns);
    columns->addWidget(startGroup(localized("Files")), 0, Qt::AlignTop);
    addFileSwitches();
    columns->addWidget(startGroup(localized("Windows and Backups")), 0, Qt::AlignTop);
    addWindowSwitches();
    addAutoSaveControls();

    auto *revert = new QPushButton(localized("Revert to Defaults"), this);
    revert->setObjectName(QStringLiteral("revertToDefaultSettings"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    main->addWidget(revert, 0, Qt::AlignRight);
    dispCurrentStates();
}

// Redirects m_column to the new group, so later controls go there. The caller still has to place
// the returned box in a layout.
QGroupBox *Vx5SavePrefView::startGroup(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    m_column = new QVBoxLayout(group);
    return group;
}

void Vx5SavePrefView::addFileSwitches()
{
    addSwitch("chkboxDeleteBackup", settingskey::deleteBackupFile,
              "Delete backup file after saving");
    addSwitch("chkboxSaveAsWritable", settingskey::saveAsWritable, "Save files as writable");
    addSwitch("chkboxSaveAsVLQ5Creator", settingskey::saveWithCreatorCode,
              "Give plain text files Vellox X as creator");
    addSwitch("chkboxOverwriteReadOnly", settingskey::overwriteReadOnly,
              "Overwrite read-only files");
    addSwitch("chkboxAppendTxtExtension", settingskey::appendTxtExtension,
              "Append \".txt\" to plain text names without extension");
    addSwitch("chkboxAttachResource", settingskey::attachResourceFork,
              "Save document settings with plain text");
    addSwitch("chkboxAttachOtherRich", settingskey::attachOtherAttributes,
              "Save document settings with rich text");
    addSwitch("chkboxSaveTiffCompressed", settingskey::saveTiffCompressed,
              "Compress pictures of RTFD documents");
    addSwitch("chkboxUTF8BOM", settingskey::saveUtf8WithBom,
              "Write a byte-order mark in UTF-8 files");
    addSwitch("chkboxUTF16BOM", settingskey::saveUtf16WithBom,
              "Write a byte-order mark in UTF-16 files");
}

void Vx5SavePrefView::addAutoSaveControls()
{
    addSwitch("chkboxAutoSave", settingskey::autoSaveMode, "Keep backup copies while typing");
    m_fieldAutoSaveInterval = new QLineEdit(this);
    m_fieldAutoSaveInterval->setObjectName(QStringLiteral("fieldAutoSaveInterval"));
    // Without explicit bounds the validator takes whole numbers in the range of int. The field
    // owns it.
    m_fieldAutoSaveInterval->setValidator(new QIntValidator(m_fieldAutoSaveInterval));
    m_fieldAutoSaveInterval->setMaximumWidth(80);
    auto *interval = new QFormLayout;
    interval->addRow(localized("Keystrokes between copies:"), m_fieldAutoSaveInterval);
    m_column->addLayout(interval);
    connect(m_fieldAutoSaveInterval, &QLineEdit::editingFinished, this,
            &Vx5SavePrefView::changeAutoSaveInterval);
    addSwitch("chkboxAlwaysSave", settingskey::enableAlwaysSaving,
              "Save is enabled for unchanged documents");
    addSwitch("chkboxSaveWhenDeselected", settingskey::saveWhenDocDeselected,
              "Save a document when it is deselected");
}

// A switch made here needs no display or store code of its own, but its key must also be in
// kPaneKeys or a revert will leave it out. The signal is clicked rather than toggled, so
// setChecked() while showing values stores nothing.
void Vx5SavePrefView::addSwitch(const char *outlet, const char *key, const char *title)
{
    auto *box = new QCheckBox(localized(title), this);
    box->setObjectName(QString::fromLatin1(outlet));
    box->setProperty(kKeyProperty, QString::fromLatin1(key));
    m_column->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, box] { changeSwitch(box); });
}

// These boxes get no key property, since none of them has a setting to itself. Each click goes to
// changeSaveWinAttributes(), which reads all three.
void Vx5SavePrefView::addWindowSwitches()
{
    const std::pair<QCheckBox **, const char *> boxes[] = {
        {&m_chkboxSaveWinSize, "chkboxSaveWinSize"},
        {&m_chkboxSaveWinLoc, "chkboxSaveWinLoc"},
        {&m_chkboxSaveScrollLoc, "chkboxSaveScrollLoc"}};
    const char *titles[] = {"Remember window size", "Remember window position",
                            "Remember scroll position and selection"};
    // The two arrays are matched by position, so a new box needs an entry in both and a higher
    // loop limit.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QCheckBox(localized(titles[i]), this);
        box->setObjectName(QString::fromLatin1(boxes[i].second));
        m_column->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &Vx5SavePrefView::changeSaveWinAttributes);
        *boxes[i].first = box;
    }
}

QCheckBox *Vx5SavePrefView::checkBox(const QString &outlet) const
{
    return findChild<QCheckBox *>(outlet);
}

void Vx5SavePrefView::dispCurrentStates()
{
    // The search has to be recursive, as it is by default: adding a box to a group's layout makes
    // the group its parent, not the pane.
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        const QString key = box->property(kKeyProperty).toString();
        if (!key.isEmpty())
            box->setChecked(defaults().boolForKey(key));
    }
    // A stored 5 ticks size (5 & 1) and scroll position (5 & 4) and clears window position (5 & 2
    // is 0).
    const qint64 window = defaults().integerForKey(kWindowAttributes);
    m_chkboxSaveWinSize->setChecked(window & SaveWinSize);
    m_chkboxSaveWinLoc->setChecked(window & SaveWinLoc);
    m_chkboxSaveScrollLoc->setChecked(window & SaveScrollLoc);
    m_fieldAutoSaveInterval->setText(QString::number(defaults().integerForKey(kAutoSaveInterval)));
}

void Vx5SavePrefView::changeSwitch(QCheckBox *box)
{
    storeSetting(box->property(kKeyProperty).toString(), box->isChecked());
}

// One click rewrites the whole integer from the three boxes: with position and scroll ticked it
// becomes 2 | 4 = 6, and with none ticked 0.
void Vx5SavePrefView::changeSaveWinAttributes()
{
    const qint64 value = (m_chkboxSaveWinSize->isChecked() ? SaveWinSize : 0) |
                         (m_chkboxSaveWinLoc->isChecked() ? SaveWinLoc : 0) |
                         (m_chkboxSaveScrollLoc->isChecked() ? SaveScrollLoc : 0);
    storeIntegerSetting(kWindowAttributes, value);
}

void Vx5SavePrefView::changeAutoSaveInterval()
{
    bool ok = false;
    // An empty text, or one that is not a plain decimal number, leaves ok false and so never
    // reaches the store.
    const qint64 value = m_fieldAutoSaveInterval->text().toLongLong(&ok);
    if (ok)
        storeIntegerSetting(kAutoSaveInterval, value);
    else // nothing a number could be made of: the field shows the stored value again
        dispCurrentStates();
}

QStringList Vx5SavePrefView::revertKeys() const
{
    return kPaneKeys;
}
