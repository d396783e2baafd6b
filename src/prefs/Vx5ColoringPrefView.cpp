/*
 * Lets the user pick, rename, add, delete, import and export coloring sets and edit the rules of
 * the one shown. m_shownSet names that set and is the target of the pane's commands; it is empty
 * when no set can be shown. Changes to a set go to the editing functions, after which
 * updateSetMenu refills the menu and selectColoringSetOfName loads the name, fields and table
 * together. Changes to rules go through the data source, which saves them and refreshes the table.
 * The color panel reports later, so its choice is tied to a rule's identity and not to a row.
 */
#include "prefs/Vx5ColoringPrefView.h"

#include "coloring/Vx5ColoringSetEditing.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/ArchivedColor.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5ColoringDataSource.h"
#include "prefs/Vx5KeyBindFilePanel.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "views/Vx5ColorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using platform::localized;
namespace editing = Vx5ColoringSetEditing;

namespace {
Vx5SyntaxColoringStore &coloringPaneStore()
{
    return Vx5SyntaxColoringStore::sharedInstance();
}

// A button that opens another pane stays disabled, and says so, while that pane has no view.
QPushButton *withPaneAvailability(QPushButton *button, const char *identifier)
{
    const std::vector<Vx6PrefPaneRow> &rows = builtInPrefPanes();
    // A pane that is listed but has no makeView counts as absent, just like one that is not
    // listed.
    const bool present = std::any_of(rows.begin(), rows.end(), [identifier](const auto &row) {
        return qstrcmp(row.identifier, identifier) == 0 && row.makeView;
    });
    if (!present) {
        button->setEnabled(false);
        button->setToolTip(
            localized("The %1 pane is not available.").arg(QLatin1String(identifier)));
    }
    return button;
}
} // namespace

Vx6PrefPaneView *makeColoringPrefView(Vx6PrefController *prefController)
{
    return new Vx5ColoringPrefView(prefController);
}

Vx5ColoringPrefView::Vx5ColoringPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent), m_popSetMenu(new QComboBox(this)),
      m_fieldTargetFile(new QLineEdit(this)),
      m_chkboxContinuosColoring(new QCheckBox(localized("Color while typing"), this)),
      m_chkboxPrintColoring(new QCheckBox(localized("Print with syntax colors"), this)),
      m_ruleTable(new QTableView(this)), m_dataSource(new Vx5ColoringDataSource(this))
{
    setObjectName(QStringLiteral("Coloring"));
    m_popSetMenu->setObjectName(QStringLiteral("popSetMenu"));
    m_popSetMenu->setEditable(true);
    // The combo box must not add typed text as an item of its own: typing a name means renaming
    // the set, which popColoringSetChanged does.
    m_popSetMenu->setInsertPolicy(QComboBox::NoInsert);
    m_fieldTargetFile->setObjectName(QStringLiteral("fieldTargetFile"));
    m_chkboxContinuosColoring->setObjectName(QStringLiteral("chkboxContinuosColoring"));
    m_chkboxPrintColoring->setObjectName(QStringLiteral("chkboxPrintColoring"));
    m_ruleTable->setObjectName(QStringLiteral("ruleTable"));
    m_ruleTable->setModel(m_dataSource);
    m_ruleTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ruleTable->setDragDropMode(QAbstractItemView::DragDrop);
    // With overwriting off, rows are dropped between others instead of onto the cells of an
    // existing rule.
    m_ruleTable->setDragDropOverwriteMode(false);
    m_ruleTable->setDefaultDropAction(Qt::MoveAction);
    m_ruleTable->setDropIndicatorShown(true);
    m_ruleTable->setWordWrap(false);
    m_ruleTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ruleTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_ruleTable->horizontalHeader()->setStretchLastSection(true);
    // The filter sees the table's key presses first, which is how Backspace and Delete remove a
    // rule.
    m_ruleTable->installEventFilter(this);

    // activated comes only from a choice by the user. The setCurrentIndex calls in this class do
    // not raise it, so loading a set does not start another load.
    connect(m_popSetMenu, &QComboBox::activated, this,
            [this](int index) { selectColoringSetOfName(m_popSetMenu->itemText(index)); });
    // Return is the pane's own: the combo box would otherwise pick an item of the typed name.
    m_popSetMenu->lineEdit()->installEventFilter(this);
    connect(m_fieldTargetFile, &QLineEdit::editingFinished, this,
            &Vx5ColoringPrefView::targetFileChanged);
    // clicked is not sent by setChecked, so showing a set's state in the box does not write it
    // back to the store.
    connect(m_chkboxContinuosColoring, &QCheckBox::clicked, this,
            &Vx5ColoringPrefView::continuosColoringClicked);
    connect(m_chkboxPrintColoring, &QCheckBox::clicked, this,
            &Vx5ColoringPrefView::printColoringClicked);
    // A color cell has no text to edit in place; a click on it opens the color panel instead.
    connect(m_ruleTable, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == Vx5ColoringDataSource::Color)
            colorClick(index.row());
    });
    connect(m_dataSource, &Vx5ColoringDataSource::rulesDropped, this,
            &Vx5ColoringPrefView::selectRows);

    auto *setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(localized("Coloring set:"), this));
    setRow->addWidget(m_popSetMenu, 1);
    setRow->addWidget(addButton("newSet", "New Set...", &Vx5ColoringPrefView::newSetClicked));
    setRow->addWidget(
        addButton("deleteSet", "Delete Set...", &Vx5ColoringPrefView::deleteSetClicked));
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(localized("Target files (regular expression):"), this));
    targetRow->addWidget(m_fieldTargetFile, 1);
    targetRow->addWidget(m_chkboxContinuosColoring);
    auto *ruleButtons = new QHBoxLayout;
    ruleButtons->addWidget(addButton("newRule", "New Rule", &Vx5ColoringPrefView::newRuleClicked));
    m_buttonDeleteRule =
        addButton("buttonDeleteRule", "Delete Rule", &Vx5ColoringPrefView::deleteRuleClicked);
    ruleButtons->addWidget(m_buttonDeleteRule);
    ruleButtons->addStretch(1);
    ruleButtons->addWidget(
        withPaneAvailability(addButton("editCompletion", "Edit Completion...",
                                       &Vx5ColoringPrefView::editCompletionClicked),
                             "Completion"));
    ruleButtons->addWidget(
        withPaneAvailability(addButton("editAutoIndex", "Edit Auto Index...",
                                       &Vx5ColoringPrefView::editAutoIndexClicked),
                             "AutoIndex"));
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(m_chkboxPrintColoring);
    fileButtons->addStretch(1);
    fileButtons->addWidget(
        addButton("import", "Import...", &Vx5ColoringPrefView::inportButtonClicked));
    fileButtons->addWidget(
        addButton("export", "Export...", &Vx5ColoringPrefView::exportButtonClicked));
    fileButtons->addWidget(addButton("revertToDefaultSettings", "Revert to Default...",
                                     &Vx5ColoringPrefView::revertToDefaultSettings));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(setRow);
    layout->addLayout(targetRow);
    layout->addWidget(m_ruleTable, 1);
    layout->addLayout(ruleButtons);
    layout->addLayout(fileButtons);

    // The connections to the selection model below must come after setModel, which gives the view
    // a new selection model.
    buildNewSetSheet();
    connect(m_ruleTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Vx5ColoringPrefView::updateDeleteRuleButton);
    // A reset clears the selection without a selectionChanged signal, so the button has to be
    // brought up to date here as well, for instance when another set is shown.
    connect(m_dataSource, &QAbstractItemModel::modelReset, this,
            &Vx5ColoringPrefView::updateDeleteRuleButton);
    // The menu is filled first, because dispCurrentStates shows the set that is current in it.
    updateSetMenu();
    dispCurrentStates();
}

QPushButton *Vx5ColoringPrefView::addButton(const char *name, const char *title,
                                            void (Vx5ColoringPrefView::*action)())
{
    auto *button = new QPushButton(localized(title), this);
    button->setObjectName(QLatin1String(name));
    // In a dialog a push button is an auto-default button unless told otherwise, and Return typed
    // in a field could then press it.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void Vx5ColoringPrefView::buildNewSetSheet()
{
    m_newColoringNameSheet = new QDialog(this);
    m_newColoringNameSheet->setObjectName(QStringLiteral("newColoringNameSheet"));
    m_newColoringNameSheet->setWindowTitle(localized("New Coloring Set"));
    m_newColoringNamefield = new QLineEdit(m_newColoringNameSheet);
    m_newColoringNamefield->setObjectName(QStringLiteral("newColoringNamefield"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         m_newColoringNameSheet);
    // OK leads to the pane's own check and not to the dialog's accept, so the sheet can stay open
    // when the name is empty or a replacement is refused. The sheet is built once and opened again
    // for each new set.
    connect(buttons, &QDialogButtonBox::accepted, this, &Vx5ColoringPrefView::newSetOKClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &Vx5ColoringPrefView::newSetCancelClicked);
    auto *layout = new QVBoxLayout(m_newColoringNameSheet);
    layout->addWidget(
        new QLabel(localized("Name of the new coloring set:"), m_newColoringNameSheet));
    layout->addWidget(m_newColoringNamefield);
    layout->addWidget(buttons);
}

void Vx5ColoringPrefView::updateSetMenu()
{
    // Clearing and refilling would otherwise send index and text changes for names that are only
    // passing through.
    const QSignalBlocker blocker(m_popSetMenu);
    m_popSetMenu->clear();
    const QStringList names = coloringPaneStore().setNames();
    m_popSetMenu->addItems(names);
    // The list is as long as the number of sets, so it opens without scrolling, and is never set
    // below one row.
    m_popSetMenu->setMaxVisibleItems(std::max<int>(1, int(names.size())));
    // The first set becomes current, whatever was shown before. A caller that wants another one
    // must select it by name afterwards.
    m_popSetMenu->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void Vx5ColoringPrefView::dispCurrentStates()
{
    // Reads the text of the current item and not the edit field, so a name typed but not entered
    // does not count.
    const QString selected = m_popSetMenu->currentIndex() >= 0
                                 ? m_popSetMenu->itemText(m_popSetMenu->currentIndex())
                                 : QString();
    if (!selected.isEmpty() && coloringPaneStore().hasSet(selected)) {
        selectColoringSetOfName(selected);
    } else {
        // No set can be shown. The empty name makes the commands for rules, deletion and export
        // return at once, and the data source empties the table for it.
        m_shownSet.clear();
        m_fieldTargetFile->clear();
        m_chkboxContinuosColoring->setChecked(false);
        m_dataSource->setSetName(QString());
    }
    // Printing with colors is one setting for the application and not part of a set, so it is
    // shown in both cases.
    m_chkboxPrintColoring->setChecked(
        platform::UserDefaults::standard().boolForKey(settingskey::printSyntaxColoring));
}

void Vx5ColoringPrefView::selectColoringSetOfName(const QString &name)
{
    // An unknown name leaves the pane on the set it was showing.
    if (!coloringPaneStore().hasSet(name))
        return;
    m_shownSet = name;
    const int index = m_popSetMenu->findText(name, Qt::MatchExactly);
    if (index >= 0)
        m_popSetMenu->setCurrentIndex(index);
    m_fieldTargetFile->setText(coloringPaneStore()
                                   .syntaxSet(name)
                                   .value(QLatin1String(languageset::targetFiles))
                                   .toString());
    // These values are put in by code, and neither setText nor setChecked raises the signals the
    // pane saves on, so loading a set changes nothing in the store.
    m_chkboxContinuosColoring->setChecked(coloringPaneStore().isContinous(name));
    m_dataSource->setSetName(name);
}

void Vx5ColoringPrefView::popColoringSetChanged()
{
    const QString typed = m_popSetMenu->currentText();
    // Runs when Return is pressed in the name field. With HTML shown, typing HTML again only
    // redisplays it, an empty name asks to delete it, a free name such as XHTML renames it, and
    // the name of another set asks before replacing that one.
    if (m_shownSet.isEmpty() || typed == m_shownSet) {
        dispCurrentStates();
        return;
    }
    if (typed.isEmpty()) {
        deleteSetClicked();
        return;
    }
    // The question is put only when the name is taken. A refusal puts the old name back in the
    // field, and no set is changed.
    if (coloringPaneStore().hasSet(typed) && !duplicateSetAlert(typed)) {
        m_popSetMenu->setEditText(m_shownSet);
        return;
    }
    editing::renameSet(m_shownSet, typed);
    // Refilling the menu leaves the first set current, so the renamed one is selected after it.
    updateSetMenu();
    selectColoringSetOfName(typed);
}

void Vx5ColoringPrefView::newSetClicked()
{
    m_newColoringNamefield->clear();
    m_newColoringNameSheet->open();
}

void Vx5ColoringPrefView::newSetOKClicked()
{
    const QString name = m_newColoringNamefield->text();
    // An empty name only beeps and leaves the sheet open for another try, as does a refused
    // replacement below.
    if (name.isEmpty()) {
        platform::Alert::beep();
        return;
    }
    if (coloringPaneStore().hasSet(name) && !duplicateSetAlert(name))
        return;
    addNewColoringSetofName(name);
    // The sheet closes only after the set exists and is shown, since the earlier returns skip this
    // line.
    m_newColoringNameSheet->done(1);
}

void Vx5ColoringPrefView::newSetCancelClicked()
{
    m_newColoringNameSheet->done(0);
}

void Vx5ColoringPrefView::addNewColoringSetofName(const QString &name)
{
    editing::addNewColoringSet(name);
    updateSetMenu();
    selectColoringSetOfName(name);
}

void Vx5ColoringPrefView::deleteSetClicked()
{
    if (m_shownSet.isEmpty())
        return;
    const int answer =
        platform::Alert::runModal({localized("Delete this Coloring Setting?"),
                                   localized("Deleting will lose this coloring setting you made."),
                                   {localized("OK"), localized("Cancel")},
                                   window()});
    // The answer is the position of the button, so 0 is OK. On a cancel the name is written back,
    // because this may have been started by emptying the name field.
    if (answer != 0) {
        m_popSetMenu->setEditText(m_shownSet);
        return;
    }
    editing::deleteSet(m_shownSet);
    // The refilled menu makes the first remaining set current and dispCurrentStates then shows it;
    // with none left it clears the pane. This order matters, since m_shownSet still holds the
    // deleted name until then.
    updateSetMenu();
    dispCurrentStates();
}

bool Vx5ColoringPrefView::duplicateSetAlert(const QString &name)
{
    const int answer =
        platform::Alert::runModal({localized("The Coloring Set '%1' already exists.").arg(name),
                                   localized("Do you want to replace it to new one?"),
                                   {localized("OK"), localized("Cancel")},
                                   window()});
    // True means replace. Renaming, the new set sheet and the import all ask through this method.
    return answer == 0;
}

int Vx5ColoringPrefView::selectedRow() const
{
    // selectedRows lists the rows selected in every column, which whole-row selection provides.
    // With no selection the answer is -1, which callers treat as no row.
    const QModelIndexList rows = m_ruleTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void Vx5ColoringPrefView::selectRows(int first, int count)
{
    m_ruleTable->clearSelection();
    // The range includes its last row, hence the minus one: first 2 and count 3 select rows 2 to
    // 4. It spans all columns so that selectedRow finds these rows.
    const QItemSelection rows(
        m_dataSource->index(first, 0),
        m_dataSource->index(first + count - 1, Vx5ColoringDataSource::ColumnCount - 1));
    m_ruleTable->selectionModel()->select(rows, QItemSelectionModel::Select);
}

void Vx5ColoringPrefView::updateDeleteRuleButton()
{
    m_buttonDeleteRule->setEnabled(m_ruleTable->selectionModel()->hasSelection());
}

void Vx5ColoringPrefView::newRuleClicked()
{
    if (m_shownSet.isEmpty())
        return;
    // The row selected before the insert is handed over, or -1 for none. The new rule is then
    // selected at the row the data source answers, ready for editing.
    selectRows(m_dataSource->insertNewRule(selectedRow()), 1);
}

void Vx5ColoringPrefView::deleteRuleClicked()
{
    // Reached from the button and from the delete keys; with nothing selected the row is -1 and
    // nothing happens.
    const int row = selectedRow();
    if (row >= 0)
        m_dataSource->deleteRule(row);
}

void Vx5ColoringPrefView::targetFileChanged()
{
    // Saved when editing ends, that is on Return or when the field loses the focus, and not with
    // each key.
    editing::setSetValue(m_shownSet, QLatin1String(languageset::targetFiles),
                         m_fieldTargetFile->text());
}

void Vx5ColoringPrefView::continuosColoringClicked()
{
    editing::setSetValue(m_shownSet, QLatin1String(languageset::continuousColoring),
                         m_chkboxContinuosColoring->isChecked());
}

void Vx5ColoringPrefView::printColoringClicked()
{
    // Stored as an application setting, unlike the box for coloring while typing, which is saved
    // in the shown set.
    storeSetting(settingskey::printSyntaxColoring, m_chkboxPrintColoring->isChecked());
}

void Vx5ColoringPrefView::colorClick(int row)
{
    if (!gColorPanel || row < 0 || row >= m_dataSource->rowCount())
        return;
    // The choice belongs to this rule: after it moved, or while another set is shown, it still
    // reaches it; once the rule is gone, the choice is dropped.
    const quint64 rule = m_dataSource->identityOfRow(row);
    gColorPanel->setWindowTitle(localized("Color"));
    gColorPanel->setOption(QColorDialog::ShowAlphaChannel);
    gColorPanel->setBackColorFlag(true);
    const QVariant current = m_dataSource->data(
        m_dataSource->index(row, Vx5ColoringDataSource::Color), Qt::DecorationRole);
    // The target is replaced before the color is set, so that a rule clicked earlier cannot
    // receive this rule's color. A rule with no color skips this, and the panel keeps the color it
    // had.
    if (current.isValid()) {
        gColorPanel->setTarget(this, [](const QColor &) {}); // showing it is no choice
        gColorPanel->setCurrentColor(current.value<QColor>());
    }
    // The place is looked up at each choice. If the rule was clicked in row 2 and then dragged to
    // row 5, the color is written to row 5; if it now sits in a hidden set, the place carries that
    // set's name.
    gColorPanel->setTarget(this, [this, rule](const QColor &color) {
        const auto place = m_dataSource->placeOfIdentity(rule);
        if (!place)
            return;
        // The color is stored as archived bytes, one of the two forms the table can read. The
        // reload then shows it when the rule is in the visible set.
        editing::setRuleValue(place->setName, place->row, QLatin1String(languageset::color),
                              platform::ArchivedColor::archive(color));
        m_dataSource->reload();
    });
    gColorPanel->orderFront();
}

void Vx5ColoringPrefView::revertToDefaultSettings()
{
    const int answer =
        platform::Alert::runModal({localized("Revert to default Coloring Setting?"),
                                   localized("Reverting will lose all coloring settings you made."),
                                   {localized("OK"), localized("Cancel")},
                                   window()});
    // Only OK, the first button, reverts. The names that come back are passed on to refresh the
    // menu and the pane.
    if (answer == 0)
        showTakenSets(editing::revertToDefaultSets());
}

void Vx5ColoringPrefView::showTakenSets(const QStringList &taken)
{
    // An empty list means no set was taken in, so the menu and the shown set stay as they are.
    // Otherwise the last one is shown: after CSS and HTML, that is HTML.
    if (taken.isEmpty())
        return;
    updateSetMenu();
    selectColoringSetOfName(taken.last());
}

void Vx5ColoringPrefView::reportFailure(const QString &title, const QString &reason)
{
    platform::Alert::runModal({title, reason, {localized("OK")}, window()});
}

void Vx5ColoringPrefView::exportButtonClicked()
{
    if (m_shownSet.isEmpty())
        return;
    Vx5KeyBindFileRequest request;
    request.saving = true;
    request.directory = QDir::homePath();
    request.fileName = editing::exportFileName(m_shownSet);
    request.title = localized("Export Coloring Set");
    // The name is copied into the callback, so the export concerns the set the panel was opened
    // for even if another one is shown when the path arrives.
    const QString setName = m_shownSet;
    Vx5KeyBindFilePanel::begin(request, window(), [this, setName](const QString &path) {
        // An empty path means no file was chosen, which is no failure and needs no message.
        if (path.isEmpty())
            return;
        // A value here is the reason for a failure; no value means the set was written.
        if (const std::optional<QString> failure = editing::exportSet(setName, path))
            reportFailure(localized("The coloring set could not be exported."), *failure);
    });
}

void Vx5ColoringPrefView::inportButtonClicked()
{
    Vx5KeyBindFileRequest request;
    request.directory = QDir::homePath();
    request.title = localized("Import Coloring Sets");
    Vx5KeyBindFilePanel::begin(request, window(), [this](const QString &path) {
        if (path.isEmpty())
            return;
        const editing::ImportedSets imported = editing::readSetsFile(path);
        // A file that cannot be read is reported before anything is added, so the sets stay
        // unchanged.
        if (!imported.error.isEmpty()) {
            reportFailure(localized("The file could not be imported."), imported.error);
            return;
        }
        // The question about replacing a set is passed in as a callback. The names answered decide
        // what is shown next, and an empty list leaves the pane alone.
        showTakenSets(editing::addColoringSets(
            imported.root, [this](const QString &name) { return duplicateSetAlert(name); }));
    });
}

void Vx5ColoringPrefView::editCompletionClicked()
{
    // The buttons open the other pane only while a set is shown here and the view has a
    // controller. The same label text is used for the availability check at construction.
    if (!m_shownSet.isEmpty() && prefController())
        prefController()->selectPrefItemByLabel(QStringLiteral("Completion"));
}

void Vx5ColoringPrefView::editAutoIndexClicked()
{
    if (!m_shownSet.isEmpty() && prefController())
        prefController()->selectPrefItemByLabel(QStringLiteral("AutoIndex"));
}

bool Vx5ColoringPrefView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popSetMenu->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the one on the number pad count. Answering true ends the
        // event here, so the line edit, and with it the combo box, does not act on the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            popColoringSetChanged();
            return true;
        }
    }
    // Keys typed while a cell is edited go to its editor, not to the table.
    if (watched == m_ruleTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key is taken only when a row is selected; otherwise it goes on to the base class
        // like other keys.
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && selectedRow() >= 0) {
            deleteRuleClicked();
            return true;
        }
    }
    return Vx6PrefPaneView::eventFilter(watched, event);
}
