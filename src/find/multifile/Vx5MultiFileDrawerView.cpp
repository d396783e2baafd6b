/*
 * Builds the drawer for choosing what a multi-file search covers, and ties its widgets to the
 * settings and to m_lists. The file table, both extension tables and the file-set sheet all work
 * on that one m_lists, so a change made through one is what the others see. The constructor builds
 * the widgets first and then has awakeFromNib load the stored settings into them. From then on
 * each click handler writes its own setting or passes the edit to the table or model concerned,
 * and choosing a file set replaces the whole target list.
 */
#include "find/multifile/Vx5MultiFileDrawerView.h"

#include "document/Vx5FactoryDefaults.h"
#include "find/FindPanelText.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5ExtensionsTableView.h"
#include "find/multifile/MultiFileSets.h"
#include "find/multifile/Vx5AddFileSetPanel.h"
#include "find/multifile/Vx5FindFileListDataSource.h"
#include "find/multifile/Vx5MultiFileOpenPanel.h"
#include "find/multifile/Vx5MultiFileTableView.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5KeyState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::defaults;

namespace {
const QString kWithoutOpenKey = settingskey::replaceAllWithoutOpen;
const QString kSaveBackupKey = settingskey::replaceSaveBackup;
const QString kCurrentDocumentsKey = settingskey::searchCurrentDocuments;
const QString kExcludeHugeKey = settingskey::excludeHugeFiles;
const QString kHugeSizeKey = settingskey::hugeFileSize;
// In megabytes. Each number becomes the data of its menu item, and that data is what gets stored.
const int kHugeSizes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

QPushButton *button(const QString &title, const QString &name)
{
    auto *made = new QPushButton(title);
    made->setObjectName(name);
    // In a dialog, push buttons are auto-default unless told otherwise, and Return pressed in
    // another field could then click one.
    made->setAutoDefault(false);
    return made;
}

QString sizeTitle(int megabytes)
{
    // The text is looked up with its "%d" still in place and the number put in afterwards, so one
    // entry serves all sizes: 16 gives "16 MB" where the text is untranslated.
    return findPanelText("%d MB").replace(QLatin1String("%d"), QString::number(megabytes));
}
} // namespace

Vx5MultiFileDrawerView::Vx5MultiFileDrawerView(QWidget *parent)
    : QWidget(parent), m_lists(defaults())
{
    setObjectName(QStringLiteral("muitiFileView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildFileBox(), 1);
    layout->addWidget(buildOptions());
    // Has to come last, as it sets the widgets that the two build calls create.
    awakeFromNib();
}

Vx5MultiFileDrawerView::~Vx5MultiFileDrawerView() = default;

QWidget *Vx5MultiFileDrawerView::buildFileBox()
{
    m_multiFileBox = new QGroupBox(tr("Files and Folders"));
    m_multiFileBox->setObjectName(QStringLiteral("multiFileBox"));
    m_fileListDataSource = new Vx5FindFileListDataSource(&m_lists, this);
    m_fileTable = new Vx5MultiFileTableView;
    // Model and table get the same lists object, so both act on one set of targets.
    m_fileTable->setDataSource(m_fileListDataSource, &m_lists);
    m_fileAddButton = button(tr("Add..."), QStringLiteral("fileAddButton"));
    m_fileDeleteButton = button(tr("Remove"), QStringLiteral("fileDeleteButton"));
    m_clearAllButton = button(tr("Clear All"), QStringLiteral("clearAllButton"));
    m_popFileSetsButton = new QToolButton;
    m_popFileSetsButton->setObjectName(QStringLiteral("popFileSetsButton"));
    m_popFileSetsButton->setText(tr("File Sets"));
    m_popFileSetsButton->setToolTip(tr("Choose a set with Alt held down to remove it."));
    m_popFileSetsButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_popFileSetsButton);
    // The tag in the data marks the menu's own command. Items of sets carry no data, only the name
    // property, and popFileSetsSelected tells them apart by this.
    menu->addAction(tr("Add File Set..."))->setData(addFileSetTag);
    menu->addSeparator();
    m_popFileSetsButton->setMenu(menu);
    // The panel's constructor appends the stored sets to the menu, so the command and separator
    // must be there first to stay on top. The lambda reads the targets when the sheet asks for
    // them, not now.
    m_addFileSetPanel = new Vx5AddFileSetPanel(
        MultiFileSets(defaults()), menu, [this] { return m_lists.targetFileNamesArray(); }, this);
    // Connected to the menu rather than to single items, so sets added later are handled as well.
    connect(menu, &QMenu::triggered, this, &Vx5MultiFileDrawerView::popFileSetsSelected);
    connect(m_fileAddButton, &QPushButton::clicked, this,
            &Vx5MultiFileDrawerView::fileAddButtonClicked);
    connect(m_fileDeleteButton, &QPushButton::clicked, this,
            &Vx5MultiFileDrawerView::fileDeleteButtonClicked);
    connect(m_clearAllButton, &QPushButton::clicked, this,
            &Vx5MultiFileDrawerView::clearAllButtonClicked);

    auto *sets = new QHBoxLayout;
    sets->addWidget(new QLabel(tr("Search in:")));
    sets->addStretch();
    sets->addWidget(m_popFileSetsButton);
    auto *buttons = new QHBoxLayout;
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_fileAddButton, m_fileDeleteButton, m_clearAllButton})
        buttons->addWidget(widget);
    buttons->addStretch();
    auto *box = new QVBoxLayout(m_multiFileBox);
    box->addLayout(sets);
    box->addWidget(m_fileTable, 2);
    box->addLayout(buttons);
    box->addWidget(buildExtensionLists(), 1);
    return m_multiFileBox;
}

Vx5ExtensionsTableView *Vx5MultiFileDrawerView::makeExtensionsTable(QStringList *list,
                                                                    const QString &key,
                                                                    const QString &name)
{
    auto *table = new Vx5ExtensionsTableView;
    table->setObjectName(name);
    // A child of the table, and deleted with it.
    auto *source = new Vx5ExtensionsDataSource(table);
    source->setDefaultsKeyName(key);
    // Gets a pointer into m_lists, not a copy, so edits in the table reach the list the drawer
    // uses.
    source->setExtensionsArray(list); // sorts it
    table->setDataSource(source);
    return table;
}

QWidget *Vx5MultiFileDrawerView::buildExtensionLists()
{
    m_targetExtensionsTable = makeExtensionsTable(&m_lists.targeExtensionsArray(),
                                                  MultiFileDrawerLists::targetExtensionsKey,
                                                  QStringLiteral("targetExtensionsTable"));
    m_excludeExtensionsTable = makeExtensionsTable(&m_lists.excludeExtensionsArray(),
                                                   MultiFileDrawerLists::excludeExtensionsKey,
                                                   QStringLiteral("excludeExtensionsTable"));
    // Describes one extension list with its two handlers, so a single loop can build both; the
    // order in the array is the order from left to right.
    struct Column
    {
        const char *title;
        Vx5ExtensionsTableView *table;
        void (Vx5MultiFileDrawerView::*add)();
        void (Vx5MultiFileDrawerView::*remove)();
    };
    const Column columns[] = {
        {"Only these:", m_targetExtensionsTable,
         &Vx5MultiFileDrawerView::targetExtensionAddButtonClicked,
         &Vx5MultiFileDrawerView::targetExtensionDeleteButtonClicked},
        {"Leave out:", m_excludeExtensionsTable,
         &Vx5MultiFileDrawerView::excludeExtensionAddButtonClicked,
         &Vx5MultiFileDrawerView::excludeExtensionDeleteButtonClicked},
    };
    auto *lists = new QWidget;
    auto *grid = new QGridLayout(lists);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const Column &column = columns[i];
        auto *add = button(QStringLiteral("+"), column.table->objectName() + "Add");
        auto *remove = button(QStringLiteral("\u2212"), column.table->objectName() + "Delete");
        // Keeps both buttons small, at most four plus signs wide in the current font.
        for (QPushButton *small : {add, remove})
            small->setMaximumWidth(add->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 4);
        connect(add, &QPushButton::clicked, this, column.add);
        connect(remove, &QPushButton::clicked, this, column.remove);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch();
        grid->addWidget(new QLabel(tr(column.title)), 0, i);
        grid->addWidget(column.table, 1, i);
        grid->addLayout(buttons, 2, i);
    }
    lists->setToolTip(tr("Extensions such as txt, or file types in quotes such as 'TEXT'."));
    return lists;
}

QWidget *Vx5MultiFileDrawerView::buildOptions()
{
    auto *options = new QWidget;
    auto *grid = new QGridLayout(options);
    grid->setContentsMargins(0, 0, 0, 0);
    m_currentDocumentsCheckbox = new QCheckBox(tr("Search Open Documents Instead"));
    m_withoutOpenCheckbox = new QCheckBox(tr("Replace Without Opening Files"));
    m_saveBackupCheckbox = new QCheckBox(tr("Keep Backup Files"));
    m_excludeHugeChkBox = new QCheckBox(tr("Skip Files of at Least"));
    m_hugeFileSizeMenu = new QComboBox;
    // The number goes in as item data next to its title, for awakeFromNib to find and
    // hugeFileSizeMenuSelected to store.
    for (int megabytes : kHugeSizes)
        m_hugeFileSizeMenu->addItem(sizeTitle(megabytes), megabytes);
    grid->addWidget(m_currentDocumentsCheckbox, 0, 0, 1, 3);
    grid->addWidget(m_withoutOpenCheckbox, 1, 0, 1, 3);
    // Starts one column in, past the 16 pixel minimum of column 0, to show that it depends on the
    // checkbox above it.
    grid->addWidget(m_saveBackupCheckbox, 2, 1, 1, 2);
    grid->addWidget(m_excludeHugeChkBox, 3, 0, 1, 2);
    grid->addWidget(m_hugeFileSizeMenu, 3, 2);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(3, 1);
    // clicked, and activated for the menu below, fire only on user action. The setChecked and
    // setCurrentIndex calls in awakeFromNib therefore write nothing back to the settings.
    connect(m_currentDocumentsCheckbox, &QCheckBox::clicked, this,
            &Vx5MultiFileDrawerView::currentDocumentsClicked);
    connect(m_withoutOpenCheckbox, &QCheckBox::clicked, this,
            &Vx5MultiFileDrawerView::replaceWithoutOpenClicked);
    connect(m_saveBackupCheckbox, &QCheckBox::clicked, this,
            &Vx5MultiFileDrawerView::saveBackupClicked);
    connect(m_excludeHugeChkBox, &QCheckBox::clicked, this,
            &Vx5MultiFileDrawerView::excludeHugeChkBoxClicked);
    connect(m_hugeFileSizeMenu, &QComboBox::activated, this,
            &Vx5MultiFileDrawerView::hugeFileSizeMenuSelected);
    return options;
}

// Loads the stored settings into the widgets and then brings the two dependent states in line: the
// backup checkbox follows the one for replacing without opening, and the file box is off while
// open documents are searched.
void Vx5MultiFileDrawerView::awakeFromNib()
{
    const platform::UserDefaults &settings = defaults();
    m_withoutOpenCheckbox->setChecked(settings.boolForKey(kWithoutOpenKey));
    m_saveBackupCheckbox->setChecked(settings.boolForKey(kSaveBackupKey));
    m_excludeHugeChkBox->setChecked(settings.boolForKey(kExcludeHugeKey));
    m_currentDocumentsCheckbox->setChecked(settings.boolForKey(kCurrentDocumentsKey));
    m_saveBackupCheckbox->setEnabled(m_withoutOpenCheckbox->isChecked());
    const int limit = int(settings.integerForKey(kHugeSizeKey));
    // A stored 64 is found at index 6. A stored 100 is not in the menu, so "100 MB" is appended at
    // index 11 and selected, and the user's limit is kept.
    int item = m_hugeFileSizeMenu->findData(limit);
    if (item < 0) { // a limit stored by hand: shown as it is
        m_hugeFileSizeMenu->addItem(sizeTitle(limit), limit);
        item = m_hugeFileSizeMenu->count() - 1;
    }
    m_hugeFileSizeMenu->setCurrentIndex(item);
    m_multiFileBox->setEnabled(!m_currentDocumentsCheckbox->isChecked());
}

Vx5MultiFileOpenPanel *Vx5MultiFileDrawerView::openPanel() const
{
    return m_openPanel;
}

void Vx5MultiFileDrawerView::fileAddButtonClicked()
{
    // One panel at a time: a second click does nothing while a panel exists.
    if (m_openPanel)
        return;
    m_openPanel = new Vx5MultiFileOpenPanel(
        [this](const QString &path) { return m_fileListDataSource->shouldShowFilename(path); },
        this);
    m_openPanel->setWindowModality(Qt::WindowModal);
    connect(m_openPanel, &QDialog::finished, this, [this](int result) {
        Vx5MultiFileOpenPanel *panel = m_openPanel;
        // The paths must be read before the panel goes. It is deleted later, not at once, because
        // this runs inside its own finished signal.
        if (result == QDialog::Accepted)
            m_fileListDataSource->addFiles(panel->chosenPaths());
        panel->deleteLater();
    });
    m_openPanel->open();
}

void Vx5MultiFileDrawerView::fileDeleteButtonClicked()
{
    m_fileTable->deleteSelectedRows();
}

void Vx5MultiFileDrawerView::clearAllButtonClicked()
{
    // Goes through the model, which tells the table and stores the empty list.
    m_fileListDataSource->clearAll();
}

void Vx5MultiFileDrawerView::targetExtensionAddButtonClicked()
{
    m_targetExtensionsTable->insertNewRow();
}

void Vx5MultiFileDrawerView::excludeExtensionAddButtonClicked()
{
    m_excludeExtensionsTable->insertNewRow();
}

void Vx5MultiFileDrawerView::targetExtensionDeleteButtonClicked()
{
    m_targetExtensionsTable->deleteSelectedRows();
}

void Vx5MultiFileDrawerView::excludeExtensionDeleteButtonClicked()
{
    m_excludeExtensionsTable->deleteSelectedRows();
}

// The checks go from special to general: the add command first, then items that stand for no set,
// then removal with Alt, and last loading the set.
void Vx5MultiFileDrawerView::popFileSetsSelected(QAction *item)
{
    if (!item)
        return;
    if (item->data().toInt() == addFileSetTag) {
        m_addFileSetPanel->beginSheet(window());
        return;
    }
    const QString name = Vx5AddFileSetPanel::setNameOfItem(item);
    if (name.isEmpty())
        return;
    // Either source counts, the modifiers Qt knows of or the key state read by CheckOptionKey.
    // Removing a set leaves the current targets as they are.
    if ((QApplication::keyboardModifiers() & Qt::AltModifier) || CheckOptionKey()) {
        m_addFileSetPanel->removeSetForKey(name);
        return;
    }
    // Selected row numbers belong to the old list and would mean other files in the new one, so
    // they go before the switch.
    m_fileTable->clearSelection();
    // The model also stores the list, so the chosen set becomes the current targets for good, not
    // just on screen.
    m_fileListDataSource->setTargetFileNamesArray(
        m_addFileSetPanel->fileSetDictionary().pathsOfSet(name));
}

void Vx5MultiFileDrawerView::storeCheckbox(QCheckBox *checkbox, const QString &key)
{
    // Takes the state from the checkbox, which has already changed when clicked is sent.
    Vx5FactoryDefaults::storeSetting(defaults(), key, checkbox->isChecked());
}

void Vx5MultiFileDrawerView::replaceWithoutOpenClicked()
{
    // Only enabled or disabled: its check mark and stored value stay, so the earlier choice is
    // back when the option is turned on again.
    m_saveBackupCheckbox->setEnabled(m_withoutOpenCheckbox->isChecked());
    storeCheckbox(m_withoutOpenCheckbox, kWithoutOpenKey);
}

void Vx5MultiFileDrawerView::saveBackupClicked()
{
    storeCheckbox(m_saveBackupCheckbox, kSaveBackupKey);
}

void Vx5MultiFileDrawerView::currentDocumentsClicked()
{
    storeCheckbox(m_currentDocumentsCheckbox, kCurrentDocumentsKey);
    // Reads the setting back, so it must come after the store above; the box then follows the
    // stored value rather than the click.
    m_multiFileBox->setEnabled(!defaults().boolForKey(kCurrentDocumentsKey));
}

void Vx5MultiFileDrawerView::excludeHugeChkBoxClicked()
{
    defaults().setBool(kExcludeHugeKey, m_excludeHugeChkBox->isChecked());
}

void Vx5MultiFileDrawerView::hugeFileSizeMenuSelected()
{
    // The number comes from the item data, since the title is localized text. It is stored in
    // megabytes, the unit awakeFromNib looks up.
    defaults().setInteger(kHugeSizeKey, m_hugeFileSizeMenu->currentData().toInt());
}

void Vx5MultiFileDrawerView::keyPressEvent(QKeyEvent *event)
{
    // Paste is answered with a beep and stops here: a key event arrives accepted, so returning
    // keeps it from the parent widget. Other keys go to QWidget, which ignores those it doesn't
    // use and so lets them travel on.
    if (event->matches(QKeySequence::Paste)) {
        platform::Alert::beep();
        return;
    }
    QWidget::keyPressEvent(event);
}
