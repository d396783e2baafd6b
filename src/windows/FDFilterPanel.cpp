/*
 * Builds a window-modal dialog around two string lists that belong to the caller. makeTable ties
 * each list and its defaults key to a table, and the constructor finishes with reloadFromDefaults,
 * which fills the lists and sets the checkbox from the stored values. The same method can be
 * called later to bring an existing panel up to date.
 */
#include "windows/FDFilterPanel.h"

#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5ExtensionsTableView.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "windows/FDListingFilter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using platform::localized;

// Both list pointers are kept without ownership and written through in reloadFromDefaults, so they
// must be non-null and remain valid for as long as the panel uses them.
FDFilterPanel::FDFilterPanel(QStringList *targetExtensions, QStringList *excludeExtensions,
                             QWidget *parent)
    : QDialog(parent), m_targetExtensions(targetExtensions), m_excludeExtensions(excludeExtensions)
{
    setObjectName(QStringLiteral("filterPanel"));
    setWindowTitle(localized("Filter"));
    setWindowModality(Qt::WindowModal);
    m_targetTable = makeTable(targetExtensions, FDListingFilter::targetKey);
    m_excludeTable = makeTable(excludeExtensions, FDListingFilter::excludeKey);
    // The names have to be set before the button loop, which derives the buttons' names from them,
    // such as "targetExtensionsTableAdd".
    m_targetTable->setObjectName(QStringLiteral("targetExtensionsTable"));
    m_excludeTable->setObjectName(QStringLiteral("excludeExtensionsTable"));
    m_showHidden = new QCheckBox(localized("Show hidden files"), this);
    m_showHidden->setObjectName(QStringLiteral("showHiddenCheckbox"));
    connect(m_showHidden, &QCheckBox::toggled, this, [](bool on) {
        platform::UserDefaults::standard().setBool(FDListingFilter::showHiddenKey, on);
    });

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(localized("List only these extensions:"), this), 0, 0);
    layout->addWidget(new QLabel(localized("Never list these extensions:"), this), 0, 1);
    layout->addWidget(m_targetTable, 1, 0);
    layout->addWidget(m_excludeTable, 1, 1);
    int column = 0;
    // The order here must match the grid columns above: target in column 0, exclude in column 1.
    // Otherwise the buttons would sit under the wrong table.
    for (Vx5ExtensionsTableView *table : {m_targetTable, m_excludeTable}) {
        auto *buttons = new QHBoxLayout;
        auto *add = new QPushButton(QStringLiteral("+"), this);
        auto *remove = new QPushButton(QStringLiteral("-"), this);
        add->setObjectName(table->objectName() + QStringLiteral("Add"));
        remove->setObjectName(table->objectName() + QStringLiteral("Delete"));
        connect(add, &QPushButton::clicked, table, &Vx5ExtensionsTableView::insertNewRow);
        connect(remove, &QPushButton::clicked, table, &Vx5ExtensionsTableView::deleteSelectedRows);
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch();
        layout->addLayout(buttons, 2, column++);
    }
    layout->addWidget(m_showHidden, 3, 0, 1, 2);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so it arrives as rejected.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Hooking finished rather than the button means that Escape, which also rejects the dialog,
    // emits closeFilterPanel too.
    connect(this, &QDialog::finished, this, &FDFilterPanel::closeFilterPanel);
    layout->addWidget(box, 4, 0, 1, 2);
    // Comes last because it needs both tables with their data sources, and the checkbox.
    reloadFromDefaults();
}

Vx5ExtensionsTableView *FDFilterPanel::makeTable(QStringList *list, const QString &key)
{
    auto *table = new Vx5ExtensionsTableView(this);
    auto *source = new Vx5ExtensionsDataSource(table);
    source->setDefaultsKeyName(key);
    // The source is given the caller's list by pointer, the same one reloadFromDefaults fills.
    source->setExtensionsArray(list);
    table->setDataSource(source);
    return table;
}

void FDFilterPanel::reloadFromDefaults()
{
    *m_targetExtensions = FDListingFilter::storedList(FDListingFilter::targetKey);
    *m_excludeExtensions = FDListingFilter::storedList(FDListingFilter::excludeKey);
    // The pointers are the same as before but the lists behind them have new contents, so they are
    // handed over again.
    m_targetTable->dataSource()->setExtensionsArray(m_targetExtensions);
    m_excludeTable->dataSource()->setExtensionsArray(m_excludeExtensions);
    // Without the blocker, a changed state would emit toggled and write the value just read
    // straight back to the defaults.
    const QSignalBlocker blocker(m_showHidden);
    m_showHidden->setChecked(
        platform::UserDefaults::standard().boolForKey(FDListingFilter::showHiddenKey));
}
