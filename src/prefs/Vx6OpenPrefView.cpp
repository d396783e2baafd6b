/*
 * Builds the pane from a static table of check boxes plus two pop-ups, and moves their values to
 * and from the user defaults. A click on a box goes through switchClicked, which stores the value
 * and then runs the follow-up step that two of the boxes have. dispCurrentStates goes the other
 * way and finds the boxes by object name, so it can run only once the constructor has built them.
 * It also writes one setting itself, which makes the order of its steps matter.
 */
#include "prefs/Vx6OpenPrefView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6AutostartEntry.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using platform::defaults;
using platform::localized;

namespace {

// Counted in millions of characters and stored that way: the entry for 5 carries 5 as its item
// data, not 5000000.
constexpr int kLimitTags[] = {1, 2, 3, 4, 5, 10, 20};

} // namespace

// One check box: its object name, its untranslated title, the defaults key it stores and the tag
// of its group box. The tag must equal one of those in the constructor's groups array, or no box
// is made and dispCurrentStates would dereference null for that outlet.
struct Vx6OpenPrefView::Switch
{
    const char *outlet;
    const char *title;
    const char *key;
    const char *group;
};

Vx6PrefPaneView *makeOpenPrefView(Vx6PrefController *prefController)
{
    return new Vx6OpenPrefView(prefController);
}

const std::vector<Vx6OpenPrefView::Switch> &Vx6OpenPrefView::switches()
{
    // Static because the click handlers keep references to single rows; the vector must outlive
    // every pane and must not change after it is built.
    static const std::vector<Switch> rows = {
        {"chkBoxIgnoreRich", "Open RTF files as plain text", settingskey::ignoreRichTextCommands,
         "Format"},
        {"chkBoxVx4AsPlainText", "Open Vellox documents of the older format as plain text",
         settingskey::openVellox4AsPlainText, "Format"},
        {"chkBoxSimpleTextAsPlainText", "Open styled SimpleText documents as plain text",
         settingskey::openSimpleTextAsPlainText, "Format"},
        {"checkboxOpenHTMLAsRichText", "Open HTML files as rich text",
         settingskey::openHtmlAsRichText, "Format"},
        {"chkBoxAlwaysShowTabBar", "Always show the tab bar", settingskey::alwaysShowTabBar,
         "Tabs"},
        {"chkBoxAlwaysOpenWithTab", "Always open files in tabs", settingskey::alwaysOpenWithTab,
         "Tabs"},
        {"chkBoxMultiFilesWithTab", "Open several files in tabs of one window",
         settingskey::openMultiFilesWithTab, "Tabs"},
        {"chkBoxOpenWithTabFromDrawer", "Open files from the file drawer in tabs",
         settingskey::openWithTabFromDrawer, "Tabs"},
        {"chkboxForceNonContiguous", "Use the non-contiguous layout for large files",
         settingskey::forceNonContiguousLayout, "Large"},
    };
    return rows;
}

Vx6OpenPrefView::Vx6OpenPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("openPrefView"));
    m_popStartupMode = new QComboBox;
    m_popStartupMode->setObjectName(QStringLiteral("popStartupMode"));
    m_popStartupMode->addItems({localized("Open a new document"),
                                localized("Reopen the documents of the last session"),
                                localized("Open nothing")});
    // QComboBox emits activated only for a choice the user makes, so dispCurrentStates can set the
    // index without storing it again or touching the login entry.
    connect(m_popStartupMode, &QComboBox::activated, this,
            [this] { changeStartupMode(m_popStartupMode); });
    m_popContiguousLimit = new QComboBox;
    m_popContiguousLimit->setObjectName(QStringLiteral("popContiguousLimit"));
    for (int tag : kLimitTags)
        m_popContiguousLimit->addItem(localized("%1 million characters").arg(tag), tag);
    connect(m_popContiguousLimit, &QComboBox::activated, this,
            [this] { changeContiguousLimit(m_popContiguousLimit); });

    auto *startup = new QFormLayout;
    startup->addRow(localized("At start-up:"), m_popStartupMode);
    const std::pair<const char *, const char *> groups[] = {
        {"Format", "Formats"}, {"Tabs", "Tabs"}, {"Large", "Large files"}};
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(startup);
    for (const auto &[group, title] : groups) {
        auto *box = new QGroupBox(localized(title));
        auto *boxLayout = new QVBoxLayout(box);
        for (const Switch &row : switches()) {
            // Rows keep their table order within a group, so moving a row in the table moves its
            // box.
            if (qstrcmp(row.group, group) != 0)
                continue;
            auto *check = new QCheckBox(localized(row.title));
            check->setObjectName(QString::fromUtf8(row.outlet));
            // As with the pop-ups, clicked is not emitted by setChecked, so showing stored values
            // does not come back here as a change.
            connect(check, &QCheckBox::clicked, this,
                    [this, &row, check] { switchClicked(row, check); });
            boxLayout->addWidget(check);
        }
        if (qstrcmp(group, "Large") == 0) {
            auto *limit = new QFormLayout;
            limit->addRow(localized("Large from:"), m_popContiguousLimit);
            boxLayout->addLayout(limit);
        }
        layout->addWidget(box);
    }
    auto *revert = new QPushButton(localized("Revert to Defaults"));
    revert->setObjectName(QStringLiteral("revertButton"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });
    layout->addWidget(revert, 0, Qt::AlignRight);
    // Comes last because it looks up every check box by name, and they are descendants of this
    // pane only after their group boxes join the layout.
    dispCurrentStates();
}

QCheckBox *Vx6OpenPrefView::switchBox(const char *outlet) const
{
    // The search is recursive, which it has to be: the boxes are children of the group boxes, not
    // of the pane.
    return findChild<QCheckBox *>(QString::fromUtf8(outlet));
}

void Vx6OpenPrefView::dispCurrentStates()
{
    auto show = [this](const char *outlet, const char *key) {
        switchBox(outlet)->setChecked(defaults().boolForKey(QString::fromUtf8(key)));
    };
    show("chkBoxIgnoreRich", settingskey::ignoreRichTextCommands);
    show("chkBoxVx4AsPlainText", settingskey::openVellox4AsPlainText);
    show("chkBoxSimpleTextAsPlainText", settingskey::openSimpleTextAsPlainText);
    show("chkboxForceNonContiguous", settingskey::forceNonContiguousLayout);
    // A stored limit that is not in kLimitTags gives -1 and leaves the pop-up without a selection:
    // 10 selects index 5, while 7 selects nothing.
    const int limit = m_popContiguousLimit->findData(
        QVariant::fromValue(int(defaults().integerForKey(settingskey::contiguousLayoutLimit))));
    m_popContiguousLimit->setCurrentIndex(limit);
    show("checkboxOpenHTMLAsRichText", settingskey::openHtmlAsRichText);
    // The stored mode is the pop-up's index, so the order of its entries must stay as it is. With
    // three entries 0 to 2 are valid; 3 or a negative value clears the selection.
    const qint64 mode = defaults().integerForKey(settingskey::startUpMode);
    m_popStartupMode->setCurrentIndex(mode >= 0 && mode < m_popStartupMode->count() ? int(mode)
                                                                                    : -1);
    show("chkBoxAlwaysShowTabBar", settingskey::alwaysShowTabBar);
    show("chkBoxAlwaysOpenWithTab", settingskey::alwaysOpenWithTab);
    // Always opening in tabs implies tabs for several files too, so that setting is forced on
    // here. This has to happen before the next box is shown, or it would still display the old
    // value.
    if (switchBox("chkBoxAlwaysOpenWithTab")->isChecked())
        defaults().setBool(settingskey::openMultiFilesWithTab, true);
    show("chkBoxMultiFilesWithTab", settingskey::openMultiFilesWithTab);
    show("chkBoxOpenWithTabFromDrawer", settingskey::openWithTabFromDrawer);
}

void Vx6OpenPrefView::switchClicked(const Switch &row, QCheckBox *box)
{
    const QString outlet = QString::fromUtf8(row.outlet);
    // Stored before the follow-up steps, because the one for tabs reloads all boxes from the
    // defaults and would otherwise undo the click on screen.
    storeSetting(QString::fromUtf8(row.key), box->isChecked());
    if (outlet == QLatin1String("chkBoxAlwaysOpenWithTab"))
        chkBoxAlwaysOpenWithTabClicked(box);
    else if (outlet == QLatin1String("chkboxForceNonContiguous"))
        enableForceNonContiguous(box);
}

void Vx6OpenPrefView::chkBoxAlwaysOpenWithTabClicked(QObject *)
{
    // The redisplay is what switches on the setting for several files and ticks its box. Unticking
    // needs no redisplay and leaves that setting as it was.
    if (switchBox("chkBoxAlwaysOpenWithTab")->isChecked())
        dispCurrentStates();
}

void Vx6OpenPrefView::enableForceNonContiguous(QObject *)
{
    // Forcing the layout also turns the general non-contiguous setting on; unticking the box does
    // not turn it off again.
    if (switchBox("chkboxForceNonContiguous")->isChecked())
        defaults().setObject(settingskey::nonContiguousLayout, true);
}

void Vx6OpenPrefView::changeStartupMode(QObject *)
{
    const int mode = m_popStartupMode->currentIndex();
    if (!storeSetting(settingskey::startUpMode, mode))
        return;
    // Only mode 1, reopening the last session, registers the program to start at login; modes 0
    // and 2 remove the entry. If the mode was not stored, the return above leaves the entry alone.
    const bool done = mode == 1 ? Vx6AutostartEntry::enableRelaunchOnLogin()
                                : Vx6AutostartEntry::disableRelaunchOnLogin();
    // A failure here does not roll back the stored mode; the sheet reports it and names the path
    // of the entry.
    if (!done) {
        platform::AlertSpec spec;
        spec.title = localized("Vellox X couldn't change whether it starts when you log in.");
        spec.message = Vx6AutostartEntry::entryPath();
        spec.buttons = {localized("OK")};
        spec.window = window();
        platform::Alert::beginSheet(spec, [](int) {});
    }
}

void Vx6OpenPrefView::changeContiguousLimit(QObject *)
{
    storeSetting(settingskey::contiguousLayoutLimit, m_popContiguousLimit->currentData().toInt());
}

QStringList Vx6OpenPrefView::revertKeys() const
{
    // Holds the keys of both pop-ups and of each row in switches(). The list is separate from that
    // table, so a new row needs its key added here as well.
    return {settingskey::startUpMode,
            settingskey::contiguousLayoutLimit,
            settingskey::openSimpleTextAsPlainText,
            settingskey::openVellox4AsPlainText,
            settingskey::ignoreRichTextCommands,
            settingskey::openHtmlAsRichText,
            settingskey::forceNonContiguousLayout,
            settingskey::alwaysShowTabBar,
            settingskey::alwaysOpenWithTab,
            settingskey::openMultiFilesWithTab,
            settingskey::openWithTabFromDrawer};
}
