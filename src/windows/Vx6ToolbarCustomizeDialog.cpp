/*
 * Edits the shared toolbar configuration through two lists, the allowed items and the current
 * ones. An editing button reads the identifiers back from the current rows, passes them through a
 * static step of Vx6ToolbarConfiguration and hands the result to store, which writes it, rebuilds
 * both lists and selects a row again. The default set and the size box write to the configuration
 * directly. Since each step is stored at once, closing the dialog has nothing left to commit.
 */
#include "windows/Vx6ToolbarCustomizeDialog.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "windows/DocToolbarText.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6ToolbarItem.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::defaults;

namespace {
// The identifier travels in its own role because the visible text of a row is usually the item's
// label.
constexpr int kIdentifierRole = Qt::UserRole + 1;

} // namespace

Vx6ToolbarCustomizeDialog::Vx6ToolbarCustomizeDialog(Vx6WindowController *controller,
                                                     QWidget *parent)
    : QDialog(parent), m_controller(controller), m_palette(new QListWidget(this)),
      m_current(new QListWidget(this)),
      m_smallSize(new QCheckBox(docToolbarText("Use Small Size"), this))
{
    setWindowTitle(docToolbarText("Customize Toolbar"));
    for (QListWidget *list : {m_palette, m_current}) {
        list->setIconSize(QSize(24, 24));
        list->setMinimumWidth(230);
    }
    auto *add = new QPushButton(docToolbarText("Add"), this);
    auto *remove = new QPushButton(docToolbarText("Remove"), this);
    auto *up = new QPushButton(docToolbarText("Move Up"), this);
    auto *down = new QPushButton(docToolbarText("Move Down"), this);
    auto *defaultSet = new QPushButton(docToolbarText("Default Set"), this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, remove, up, down, defaultSet})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(docToolbarText("Done"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(docToolbarText("Available items"), this), 0, 0);
    grid->addWidget(new QLabel(docToolbarText("Toolbar"), this), 0, 2);
    grid->addWidget(m_palette, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addWidget(m_smallSize, 2, 0, 1, 2);
    grid->addWidget(box, 2, 2);

    connect(add, &QPushButton::clicked, this, &Vx6ToolbarCustomizeDialog::addSelectedPaletteItem);
    connect(m_palette, &QListWidget::itemDoubleClicked, this,
            &Vx6ToolbarCustomizeDialog::addSelectedPaletteItem);
    connect(remove, &QPushButton::clicked, this, &Vx6ToolbarCustomizeDialog::removeSelectedItem);
    connect(up, &QPushButton::clicked, this, [this] { moveSelectedItem(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelectedItem(1); });
    connect(defaultSet, &QPushButton::clicked, this, &Vx6ToolbarCustomizeDialog::useDefaultSet);
    // This writes on every toggle, including one made by code, which is why reload blocks the
    // box's signals.
    connect(m_smallSize, &QCheckBox::toggled, this,
            [](bool small) { Vx6ToolbarConfiguration(defaults()).setSizeMode(small ? 2 : 1); });
    // The Close button has the reject role, so its click arrives as rejected.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::close);
    reload();
}

void Vx6ToolbarCustomizeDialog::reload()
{
    const Vx6ToolbarConfiguration configuration(defaults());
    auto fill = [this](QListWidget *list, const QStringList &identifiers) {
        // Clearing deletes the rows and loses the selection; whoever needs a selected row sets it
        // after reload.
        list->clear();
        for (const QString &identifier : identifiers) {
            Vx6ToolbarItem *copy =
                m_controller ? m_controller->itemForItemIdentifier(identifier, false, list)
                             : nullptr;
            auto *row = new QListWidgetItem(list);
            // Without a controller or an item for the identifier, the row still appears, with the
            // bare identifier and no icon.
            row->setText(copy ? copy->paletteLabel() : identifier);
            row->setIcon(copy ? copy->image() : QIcon());
            row->setToolTip(copy ? copy->toolTip() : QString());
            row->setData(kIdentifierRole, identifier);
        }
    };
    fill(m_palette, Vx6ToolbarConfiguration::allowedItemIdentifiers());
    fill(m_current, configuration.itemIdentifiers());
    // With nothing stored the size reads as small, so checking the box would emit toggled and
    // store a configuration merely because the dialog was opened, or again right after a reset.
    const QSignalBlocker quiet(m_smallSize);
    m_smallSize->setChecked(configuration.sizeMode() == 2);
}

// Reads the rows and not the defaults, so that a row number always fits the list being edited.
QStringList Vx6ToolbarCustomizeDialog::currentIdentifiers() const
{
    QStringList list;
    for (int i = 0; i < m_current->count(); ++i)
        list.append(m_current->item(i)->data(kIdentifierRole).toString());
    return list;
}

void Vx6ToolbarCustomizeDialog::store(const QStringList &identifiers, int selectRow)
{
    Vx6ToolbarConfiguration(defaults()).setItemIdentifiers(identifiers);
    reload();
    // Removing the last of three rows asks for row 2 with two left, so row 1 is selected; an
    // emptied list gives -1, which is no selection.
    m_current->setCurrentRow(std::min(selectRow, m_current->count() - 1));
}

void Vx6ToolbarCustomizeDialog::addSelectedPaletteItem()
{
    QListWidgetItem *chosen = m_palette->currentItem();
    if (!chosen)
        return;
    // A new item goes right after the selected row, or to the end when none is selected.
    const int at = m_current->currentRow() >= 0 ? m_current->currentRow() + 1 : m_current->count();
    // Copied out now because store reloads the palette, which deletes the chosen row.
    const QString identifier = chosen->data(kIdentifierRole).toString();
    const QStringList list =
        Vx6ToolbarConfiguration::inserted(currentIdentifiers(), identifier, at);
    // Searching from near the insertion point finds the new Space and not an earlier one. It
    // begins one before it because an item taken from further left can land there: adding Font to
    // Font, Size with no selection has at 2, but Font ends up at 1.
    store(list, int(list.indexOf(identifier, std::max(0, at - 1))));
}

void Vx6ToolbarCustomizeDialog::removeSelectedItem()
{
    const int row = m_current->currentRow();
    if (row >= 0)
        store(Vx6ToolbarConfiguration::removed(currentIdentifiers(), row), row);
}

void Vx6ToolbarCustomizeDialog::moveSelectedItem(int by)
{
    const int row = m_current->currentRow();
    // Moving the last of three rows down asks for row 3; moved clamps that to 2 and store selects
    // row 2, so the list stays as it was.
    if (row >= 0)
        store(Vx6ToolbarConfiguration::moved(currentIdentifiers(), row, row + by), row + by);
}

void Vx6ToolbarCustomizeDialog::useDefaultSet()
{
    Vx6ToolbarConfiguration(defaults()).reset();
    reload();
}
