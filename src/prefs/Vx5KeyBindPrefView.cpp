/*
 * Joins the set store, a menu bar that belongs to no window, and the two key editors. User actions
 * go to m_sets; redrawing then runs through dispCurrentStates, which refills the popup and ends in
 * setsChanged, the step that brings both editors up to date. A change notification enters at
 * setsChanged directly. Copying and loading meet in beginNewSetSheet, whose sheet hands the
 * finished set to addNewDic. Panels, sheets and alerts answer later, so callbacks that need the
 * pane hold it through a QPointer.
 */
#include "prefs/Vx5KeyBindPrefView.h"

#include "host/EditorServices.h"
#include "keybindings/Vx5MenuKeyCapture.h"
#include "keybindings/Vx5MenuShortcuts.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5CommandKeyTableModel.h"
#include "prefs/Vx5KeyBindFilePanel.h"
#include "prefs/Vx5KeyOutlineView.h"
#include "prefs/Vx5KeyTableView.h"
#include "prefs/Vx5NewKeyBindSheet.h"
#include "prefs/Vx5ShortcutKeyDataSource.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The checkbox writes this key, dispCurrentStates reads it and revertKeys lists it, so all three
// must use the same constant.
const QString kWindowMenuKey = settingskey::useShortcutsForWindowMenus;

QGroupBox *framed(const char *title, QWidget *content, QWidget *parent)
{
    auto *box = new QGroupBox(platform::localized(title), parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}
} // namespace

Vx6PrefPaneView *makeKeyBindPrefView(Vx6PrefController *prefController)
{
    return new Vx5KeyBindPrefView(prefController);
}

Vx5KeyBindPrefView::Vx5KeyBindPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent), m_menuBar(std::make_unique<QMenuBar>())
{
    setObjectName(QStringLiteral("keyBindPrefView"));
    // The menu bar must have its items before buildControls, because the outline's data source is
    // made from it and the view expands all its rows on construction.
    editorServices().fillDetachedMenuBar(m_menuBar.get());
    // Also gives the built-in set its menu part when no window has yet.
    Vx5MenuShortcuts::installInMenuBar(m_menuBar.get());
    buildControls();
    // Registered after buildControls because setsChanged uses both models without a null check.
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5KeyBindingSets::keyBindingSetDidChange, this,
        [this](const platform::Notification &) { setsChanged(); });
    dispCurrentStates();
}

Vx5KeyBindPrefView::~Vx5KeyBindPrefView()
{
    // The observer's lambda captures a bare this, so it has to be gone before the pane's members
    // are.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void Vx5KeyBindPrefView::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSetRow());

    // The data source borrows the menu bar. As a child of the pane it is deleted by the base
    // class, after m_menuBar has been destroyed, so its destructor must not touch the menus.
    m_shortcutKeys = new Vx5ShortcutKeyDataSource(m_menuBar.get(), this);
    m_menuKeyOutlineView = new Vx5KeyOutlineView(this, m_shortcutKeys);
    layout->addWidget(framed("Menu Shortcuts", m_menuKeyOutlineView, this), 1);

    // The model works on the pane's own m_commandKeys, the same object the cell editors reach
    // through commandKeys().
    m_commandKeyModel = new Vx5CommandKeyTableModel(m_commandKeys, this);
    m_textKeyOutlineView = new Vx5KeyTableView(this, m_commandKeyModel);
    layout->addWidget(framed("Text Functions", m_textKeyOutlineView, this), 1);

    m_windowMenuChkbox = new QCheckBox(
        platform::localized("Windows in the Window menu take Ctrl+1 to Ctrl+9"), this);
    m_windowMenuChkbox->setObjectName(QStringLiteral("windowMenuChkbox"));
    layout->addWidget(m_windowMenuChkbox);
    // clicked is sent for user clicks and not for setChecked, so showing the stored value in
    // dispCurrentStates does not write it back.
    connect(m_windowMenuChkbox, &QCheckBox::clicked, this,
            &Vx5KeyBindPrefView::windowMenuChkboxClicked);
}

QWidget *Vx5KeyBindPrefView::buildSetRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(platform::localized("Key Binding Set:"), row));
    m_popKeyBindMenu = new QComboBox(row);
    m_popKeyBindMenu->setObjectName(QStringLiteral("popKeyBindMenu"));
    m_popKeyBindMenu->setMinimumContentsLength(18);
    layout->addWidget(m_popKeyBindMenu, 1);
    // activated reports only a choice by the user. With currentIndexChanged, refilling the popup
    // in dispCurrentStates would choose sets by itself.
    connect(m_popKeyBindMenu, &QComboBox::activated, this, &Vx5KeyBindPrefView::popKeyBindChanged);
    auto addButton = [row, layout](const char *title, const char *name) {
        auto *button = new QPushButton(platform::localized(title), row);
        button->setObjectName(QString::fromLatin1(name));
        // Keeps Return from pressing one of these buttons when the pane sits in a dialog.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    m_copyButton = addButton("Copy...", "CopyButton");
    m_loadButton = addButton("Load...", "LoadButton");
    m_outputButton = addButton("Output...", "OutputButton");
    m_deleteButton = addButton("Delete", "DeleteButton");
    connect(m_copyButton, &QPushButton::clicked, this, &Vx5KeyBindPrefView::CopyClicked);
    connect(m_loadButton, &QPushButton::clicked, this, &Vx5KeyBindPrefView::LoadClicked);
    connect(m_outputButton, &QPushButton::clicked, this, &Vx5KeyBindPrefView::OutputClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &Vx5KeyBindPrefView::DeleteClicked);
    return row;
}

// Rebuilds the popup from the store, with System Defaults at index 0 and the user sets after it.
// An empty current name means System Defaults, which is also why Delete is then disabled.
void Vx5KeyBindPrefView::dispCurrentStates()
{
    const QString current = m_sets.currentName();
    m_popKeyBindMenu->clear();
    m_popKeyBindMenu->addItem(Vx5KeyBindingSets::systemDefaultsName);
    m_popKeyBindMenu->addItems(m_sets.userSetNames());
    // With user sets A and B and B current, findText gives 2. A name no longer in the list gives
    // -1, which falls back to 0.
    const int index = current.isEmpty() ? 0 : m_popKeyBindMenu->findText(current);
    m_popKeyBindMenu->setCurrentIndex(index < 0 ? 0 : index);
    m_deleteButton->setEnabled(!current.isEmpty());
    m_windowMenuChkbox->setChecked(platform::UserDefaults::standard().boolForKey(kWindowMenuKey));
    setsChanged();
}

QStringList Vx5KeyBindPrefView::revertKeys() const
{
    // Only the Window-menu switch is listed; the choice of set is not a key here, so
    // reverToDefaultSetting resets it separately.
    return {kWindowMenuKey};
}

void Vx5KeyBindPrefView::reverToDefaultSetting(QObject *sender)
{
    m_sets.chooseSet(Vx5KeyBindingSets::systemDefaultsName);
    Vx6PrefPaneView::reverToDefaultSetting(sender);
}

void Vx5KeyBindPrefView::popKeyBindChanged(int index)
{
    // Index 0 is translated to the constant rather than read from the item, and a negative index
    // is treated the same way. For other entries the item text is the set's name.
    const QString name =
        index <= 0 ? Vx5KeyBindingSets::systemDefaultsName : m_popKeyBindMenu->itemText(index);
    if (!m_sets.chooseSet(name))
        platform::Alert::beep(); // the set went away meanwhile
    // Runs after a refusal too, so the popup goes back to the set that is really current.
    dispCurrentStates();
}

// Nothing is stored yet: the set and a proposed name go to the sheet, and addNewDic stores them
// once it is confirmed. The Make Copy button of the system alert comes here as well.
void Vx5KeyBindPrefView::CopyClicked()
{
    beginNewSetSheet(m_sets.currentSet(), m_sets.proposedCopyName());
}

void Vx5KeyBindPrefView::LoadClicked()
{
    Vx5KeyBindFileRequest request;
    request.directory = QDir::homePath();
    QPointer<Vx5KeyBindPrefView> pane = this;
    Vx5KeyBindFilePanel::begin(request, window(), [pane](const QString &path) {
        if (pane && !path.isEmpty())
            pane->loadFile(path);
    });
}

// An error ends the load. Dropped entries are only reported, and the rest of the set still goes on
// to the sheet, so a partly usable file can be kept under a new name.
void Vx5KeyBindPrefView::loadFile(const QString &path)
{
    const Vx5KeyBindingSets::LoadResult loaded = Vx5KeyBindingSets::loadSetFile(path);
    if (!loaded.error.isEmpty()) {
        informOfError(platform::localized("The file could not be loaded as a key binding set."),
                      loaded.error);
        return;
    }
    if (!loaded.dropped.isEmpty()) {
        informOfError(platform::localized("Some entries of the file were left out."),
                      platform::localized("They bind no text function or menu item:") +
                          QLatin1Char('\n') + loaded.dropped.join(QLatin1Char('\n')));
    }
    beginNewSetSheet(loaded.set, loaded.proposedName);
}

void Vx5KeyBindPrefView::OutputClicked()
{
    Vx5KeyBindFileRequest request;
    request.saving = true;
    request.directory = QDir::homePath();
    // The save panel proposes this name; the path that comes back may be a different one.
    request.fileName = m_sets.proposedExportFileName();
    QPointer<Vx5KeyBindPrefView> pane = this;
    Vx5KeyBindFilePanel::begin(request, window(), [pane](const QString &path) {
        if (pane && !path.isEmpty())
            pane->outputFile(path);
    });
}

void Vx5KeyBindPrefView::outputFile(const QString &path)
{
    QString error;
    if (!m_sets.exportCurrentSet(path, &error))
        informOfError(platform::localized("The key binding set could not be written."), error);
}

void Vx5KeyBindPrefView::DeleteClicked()
{
    // The index is tested first, so deleteCurrentSet is not called while System Defaults is shown.
    // A failed deletion leaves the display as it was.
    if (m_popKeyBindMenu->currentIndex() <= 0 || !m_sets.deleteCurrentSet())
        return;
    dispCurrentStates();
}

void Vx5KeyBindPrefView::windowMenuChkboxClicked()
{
    storeSetting(kWindowMenuKey, m_windowMenuChkbox->isChecked());
}

// The result goes back to the sheet through its callback, so false must mean that nothing was
// stored.
bool Vx5KeyBindPrefView::addNewDic(const views::KeyBindingDictionary &set, const QString &name)
{
    if (!m_sets.addNewSet(set, name))
        return false;
    dispCurrentStates();
    return true;
}

void Vx5KeyBindPrefView::beginNewSetSheet(const views::KeyBindingDictionary &candidate,
                                          const QString &name)
{
    QPointer<Vx5KeyBindPrefView> pane = this;
    auto *sheet = new Vx5NewKeyBindSheet(
        this, candidate, name, [pane](const views::KeyBindingDictionary &set, const QString &n) {
            // A pane that has gone meanwhile counts as a refusal, the same false as an unusable
            // name.
            return pane && pane->addNewDic(set, n);
        });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void Vx5KeyBindPrefView::showOwnedBySystemAlert()
{
    platform::AlertSpec spec;
    spec.title =
        platform::localized("The key binding set \"System Defaults\" is owned by the system.");
    spec.message = platform::localized("If you wished to edit it, you must first make a copy.");
    spec.buttons = {platform::localized("Make Copy"), platform::localized("Cancel")};
    spec.window = window();
    QPointer<Vx5KeyBindPrefView> pane = this;
    // The number is the position in spec.buttons: 0 is Make Copy, 1 is Cancel. Reordering the
    // buttons means changing this test.
    platform::Alert::beginSheet(spec, [pane](int button) {
        if (pane && button == 0)
            pane->CopyClicked();
    });
}

void Vx5KeyBindPrefView::showDuplicateAlert(const QString &keyset, const QString &value)
{
    showBoundElsewhereAlert(Vx5MenuKeyCapture::duplicateAlertTitle(keyset, value, m_menuBar.get()));
}

void Vx5KeyBindPrefView::showBoundElsewhereAlert(const QString &title)
{
    platform::AlertSpec spec;
    spec.title = title;
    spec.message = platform::localized("Delete the existing keyset beforehand and retry.");
    spec.buttons = {platform::localized("OK")};
    spec.window = window();
    platform::Alert::beginSheet(spec, [](int) {});
}

void Vx5KeyBindPrefView::informOfError(const QString &title, const QString &message)
{
    platform::AlertSpec spec;
    spec.title = title;
    spec.message = message;
    spec.buttons = {platform::localized("OK")};
    spec.window = window();
    platform::Alert::beginSheet(spec, [](int) {});
}

// The detached menu bar takes the current set's shortcuts first, since the outline's data source
// is built on it; only then are the two models told. In the other order the outline could redraw
// with the previous set's keys.
void Vx5KeyBindPrefView::setsChanged()
{
    Vx5MenuShortcuts::assignKeybind(m_menuBar.get(), m_sets.currentSet());
    m_shortcutKeys->shortcutsChanged();
    m_commandKeyModel->setChanged();
}
