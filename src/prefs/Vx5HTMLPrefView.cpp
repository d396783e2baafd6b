/*
 * Builds the HTML pane and connects its controls to the handlers that store their settings. The
 * constructor creates, connects and lays out the widgets, then lets dispCurrentStates fill them
 * from the user defaults. In the other direction, a click or a choice calls a handler that reads
 * the control and passes its value to an inherited store method. The browser table works on
 * Vx5HTMLBrowsersDataSource, which stores its own changes and reports a new row through
 * rowInserted so that its name can be edited. Shortcuts are entered in a separate sheet whose
 * answer comes back through a callback.
 */
#include "prefs/Vx5HTMLPrefView.h"

#include "document/EncodingPopUpButton.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5HTMLBrowsersDataSource.h"
#include "prefs/Vx5ShortcutPanelController.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::localized;

namespace {

// The function-local static is one chooser shared by all panes. It starts empty, which stands for
// the file dialog.
Vx5HTMLPrefView::ApplicationChooser &applicationChooser()
{
    static Vx5HTMLPrefView::ApplicationChooser chooser;
    return chooser;
}

QString chooseApplication(QWidget *parent)
{
    // The chooser is looked up at each call, so replacing it also affects panes that already
    // exist. A cancelled dialog gives an empty path, which addBrowserButton ignores.
    if (applicationChooser())
        return applicationChooser()(parent);
    return QFileDialog::getOpenFileName(parent, localized("Add Browser"),
                                        QStringLiteral("/usr/share/applications"),
                                        localized("Applications (*.desktop);;All Files (*)"));
}

platform::UserDefaults &htmlDefaults()
{
    return platform::UserDefaults::standard();
}

// The button has no parent yet; it gets one when the layout holding it is installed on the pane.
QPushButton *paneButton(const QString &title, const char *name)
{
    auto *button = new QPushButton(title);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// No parent is passed, so the pane belongs to the caller until it is placed in a widget.
Vx6PrefPaneView *makeHTMLPrefView(Vx6PrefController *prefController)
{
    return new Vx5HTMLPrefView(prefController);
}

void Vx5HTMLPrefView::setApplicationChooser(ApplicationChooser chooser)
{
    applicationChooser() = std::move(chooser);
}

// The data source is a child of the pane from the start. The widgets are made without a parent and
// receive one from the layouts further down.
Vx5HTMLPrefView::Vx5HTMLPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent), m_dataSource(new Vx5HTMLBrowsersDataSource(this)),
      m_browsersTableView(new QTableView),
      m_checkboxTempFileForBrowsing(
          new QCheckBox(localized("Preview a temporary copy instead of saving the document"))),
      m_checkboxBackgroundBrowsing(
          new QCheckBox(localized("Keep the editor in front while a browser opens the file"))),
      m_groupBoxHTMLSaveing(new QGroupBox(localized("Rich text saved as HTML"))),
      m_popDocumentType(new QComboBox), m_popEncoding(new HTMLEncodingPopUpButton),
      m_popStyling(new QComboBox),
      m_checkboxSpacing(new QCheckBox(localized("Keep spaces, tabs and line breaks as typed")))
{
    setObjectName(QStringLiteral("htmlPrefView"));
    m_browsersTableView->setObjectName(QStringLiteral("browsersTableView"));
    m_browsersTableView->setModel(m_dataSource);
    m_browsersTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_browsersTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both directions are needed: rows are dragged inside the table and files come in from other
    // programs, which InternalMove would refuse.
    m_browsersTableView->setDragDropMode(QAbstractItemView::DragDrop);
    // The model also supports copying, which a drag of a row would otherwise propose by default.
    m_browsersTableView->setDefaultDropAction(Qt::MoveAction);
    // A QTableView overwrites cells by default; with that off, drops can land between rows.
    m_browsersTableView->setDragDropOverwriteMode(false);
    m_browsersTableView->setDropIndicatorShown(true);
    m_browsersTableView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed);
    m_browsersTableView->verticalHeader()->hide();
    m_browsersTableView->setIconSize(QSize(16, 16));
    QHeaderView *header = m_browsersTableView->horizontalHeader();
    header->setSectionResizeMode(Vx5HTMLBrowsersDataSource::IconColumn,
                                 QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Vx5HTMLBrowsersDataSource::ShortcutColumn,
                                 QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Vx5HTMLBrowsersDataSource::PathColumn, QHeaderView::Stretch);
    m_browsersTableView->setColumnWidth(Vx5HTMLBrowsersDataSource::NameColumn, 140);
    m_browsersTableView->setMinimumSize(520, 150);
    // The model makes just the name column editable, so a double click on a shortcut starts no
    // inline editor and can open the sheet instead.
    connect(m_browsersTableView, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) {
                if (index.column() == Vx5HTMLBrowsersDataSource::ShortcutColumn)
                    editShortcutOfRow(index.row());
            });
    // The signal is sent from within insertFile, which may be running inside the view's own drop
    // handling. Queuing it opens the name editor after that has finished.
    connect(m_dataSource, &Vx5HTMLBrowsersDataSource::rowInserted, this,
            &Vx5HTMLPrefView::selectAndEditName, Qt::QueuedConnection);

    auto *add = paneButton(localized("Add..."), "addBrowserButton");
    auto *remove = paneButton(localized("Remove"), "removeBrowserButton");
    connect(add, &QPushButton::clicked, this, [this, add] { addBrowserButton(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeBrowserButton(remove); });
    auto *tableButtons = new QHBoxLayout;
    tableButtons->addWidget(add);
    tableButtons->addWidget(remove);
    tableButtons->addStretch();

    m_checkboxTempFileForBrowsing->setObjectName(QStringLiteral("checkboxTempFileForBrowsing"));
    m_checkboxBackgroundBrowsing->setObjectName(QStringLiteral("checkboxBackgroundBrowsing"));
    // clicked, unlike toggled, is not sent by setChecked, so dispCurrentStates can fill the boxes
    // without storing the values again. The pop-ups use activated for the same reason.
    connect(m_checkboxTempFileForBrowsing, &QCheckBox::clicked, this,
            [this] { checkboxTempFileForBrowsingClicked(m_checkboxTempFileForBrowsing); });
    connect(m_checkboxBackgroundBrowsing, &QCheckBox::clicked, this,
            [this] { checkboxBackgroundBrowsingClicked(m_checkboxBackgroundBrowsing); });

    m_popDocumentType->setObjectName(QStringLiteral("popDocumentType"));
    // The position of an item is the value stored: 0 is HTML 4.01 Strict and 3 is XHTML 1.0
    // Transitional. Reordering the items, or inserting one before the end, would change the
    // meaning of settings already stored.
    m_popDocumentType->addItems({localized("HTML 4.01 Strict"), localized("HTML 4.01 Transitional"),
                                 localized("XHTML 1.0 Strict"),
                                 localized("XHTML 1.0 Transitional")});
    m_popStyling->setObjectName(QStringLiteral("popStyling"));
    // Positions are stored here too: 0 for embedded, 1 for inline and 2 for no CSS.
    m_popStyling->addItems(
        {localized("Embedded CSS"), localized("Inline CSS"), localized("No CSS")});
    m_popEncoding->setObjectName(QStringLiteral("popEncoding"));
    m_checkboxSpacing->setObjectName(QStringLiteral("checkboxSpacing"));
    connect(m_popDocumentType, &QComboBox::activated, this,
            [this] { popDocumentTypeSelected(m_popDocumentType); });
    connect(m_popStyling, &QComboBox::activated, this,
            [this] { popStylingSelected(m_popStyling); });
    connect(m_popEncoding, &QComboBox::activated, this,
            [this] { popEncodingSelected(m_popEncoding); });
    connect(m_checkboxSpacing, &QCheckBox::clicked, this,
            [this] { checkboxSpacingtClicked(m_checkboxSpacing); });
    // Adding the rows makes the controls children of the group box, so disabling or hiding the box
    // would take them along.
    auto *saveOptions = new QFormLayout(m_groupBoxHTMLSaveing);
    saveOptions->addRow(localized("Document type:"), m_popDocumentType);
    saveOptions->addRow(localized("Styling:"), m_popStyling);
    saveOptions->addRow(localized("Encoding:"), m_popEncoding);
    saveOptions->addRow(QString(), m_checkboxSpacing);

    auto *revert = paneButton(localized("Revert to Defaults"), "revertButton");
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browsersTableView);
    layout->addLayout(tableButtons);
    layout->addWidget(m_checkboxTempFileForBrowsing);
    layout->addWidget(m_checkboxBackgroundBrowsing);
    layout->addWidget(m_groupBoxHTMLSaveing);
    layout->addWidget(revert, 0, Qt::AlignRight);
    layout->addStretch();
    // This comes last because it touches the controls made above. Inside a constructor the virtual
    // call reaches this class's version, not one in a subclass.
    dispCurrentStates();
}

void Vx5HTMLPrefView::dispCurrentStates()
{
    // The reload resets the model, so the table loses its selection whenever the pane is
    // refreshed.
    m_dataSource->reload();
    m_checkboxTempFileForBrowsing->setChecked(
        htmlDefaults().boolForKey(settingskey::useTempFileForBrowsing));
    m_checkboxBackgroundBrowsing->setChecked(
        htmlDefaults().boolForKey(settingskey::backgroundBrowsing));
    // The stored number is used directly as the position; one outside 0 to 3 leaves the pop-up
    // with no item chosen.
    m_popDocumentType->setCurrentIndex(
        int(htmlDefaults().integerForKey(settingskey::saveHtmlDocumentType)));
    m_popStyling->setCurrentIndex(
        int(htmlDefaults().integerForKey(settingskey::saveHtmlStylingType)));
    m_checkboxSpacing->setChecked(htmlDefaults().boolForKey(settingskey::saveHtmlSpacingType));
    m_popEncoding->setupMenuItems();
}

void Vx5HTMLPrefView::selectAndEditName(int row)
{
    m_browsersTableView->clearSelection();
    const QModelIndex name = m_dataSource->index(row, Vx5HTMLBrowsersDataSource::NameColumn);
    m_browsersTableView->selectRow(row);
    // Selecting the row alone does not make the name cell current, so this is done separately
    // before the editor opens on it.
    m_browsersTableView->setCurrentIndex(name);
    m_browsersTableView->edit(name);
}

void Vx5HTMLPrefView::addBrowserButton(QObject *)
{
    const QModelIndexList selected = m_browsersTableView->selectionModel()->selectedRows();
    // With 4 rows and none selected this is 3, so the new row goes in at 4, the end; with row 1
    // selected it goes in at 2. The selection is read before the dialog opens, which fixes the
    // place at the time of the click.
    const int after = selected.isEmpty() ? m_dataSource->rowCount() - 1 : selected.first().row();
    const QString path = chooseApplication(window());
    if (!path.isEmpty())
        m_dataSource->insertFile(path, after + 1);
}

void Vx5HTMLPrefView::removeBrowserButton(QObject *)
{
    const QModelIndexList selected = m_browsersTableView->selectionModel()->selectedRows();
    // Without a selection nothing happens, not even a beep; keeping the last remaining row is left
    // to removeBrowserRow.
    if (!selected.isEmpty())
        m_dataSource->removeBrowserRow(selected.first().row());
}

// Answers the opened sheet, or nullptr for a row outside the list. The row's name, key and mask
// are handed over as the sheet's starting values.
Vx5ShortcutPanelController *Vx5HTMLPrefView::editShortcutOfRow(int row)
{
    const QVector<Vx5HTMLBrowserRow> rows = m_dataSource->browserRows();
    if (row < 0 || row >= rows.size())
        return nullptr;
    // The answer goes to this row, whatever is selected when it comes.
    QPointer<Vx5HTMLBrowsersDataSource> source = m_dataSource;
    // The path is remembered with the row number because the list can change while the sheet is
    // open.
    const QString path = rows.at(row).applicationPath;
    auto *sheet = new Vx5ShortcutPanelController(
        window(), rows.at(row).name, rows.at(row).key, rows.at(row).modifierMask,
        [source, row, path](const QString &key, quint32 mask) {
            // source turns null if the model is deleted first. If row 1 was removed meanwhile and
            // another application's row moved up into its place, the paths differ and the answer
            // is dropped instead of going to the wrong browser.
            if (source && row < source->rowCount() &&
                source->browserRows().at(row).applicationPath == path)
                source->setShortcut(row, key, mask);
        });
    sheet->open();
    return sheet;
}

// This handler and those after it ignore their sender and read the control itself, so they can
// also be called directly.
void Vx5HTMLPrefView::checkboxTempFileForBrowsingClicked(QObject *)
{
    storeSetting(settingskey::useTempFileForBrowsing, m_checkboxTempFileForBrowsing->isChecked());
}

void Vx5HTMLPrefView::checkboxBackgroundBrowsingClicked(QObject *)
{
    storeSetting(settingskey::backgroundBrowsing, m_checkboxBackgroundBrowsing->isChecked());
}

void Vx5HTMLPrefView::popDocumentTypeSelected(QObject *)
{
    storeIntegerSetting(settingskey::saveHtmlDocumentType, m_popDocumentType->currentIndex());
}

void Vx5HTMLPrefView::popStylingSelected(QObject *)
{
    storeIntegerSetting(settingskey::saveHtmlStylingType, m_popStyling->currentIndex());
}

void Vx5HTMLPrefView::popEncodingSelected(QObject *)
{
    // The customize item is a command in the menu rather than an encoding, so choosing it must not
    // overwrite the stored one.
    if (m_popEncoding->currentIndex() == m_popEncoding->customizeItemIndex())
        return;
    // Unlike the other two pop-ups, this one stores the number of the encoding instead of the
    // item's position, so the setting does not depend on the order of the menu.
    storeIntegerSetting(settingskey::saveHtmlEncoding,
                        qint64(platform::numberOf(m_popEncoding->selectedNSStringEncoding())));
}

void Vx5HTMLPrefView::checkboxSpacingtClicked(QObject *)
{
    storeSetting(settingskey::saveHtmlSpacingType, m_checkboxSpacing->isChecked());
}

// Lists the key of each setting the pane edits, the browser list included; a control added to the
// pane needs its key here as well to take part in the revert.
QStringList Vx5HTMLPrefView::revertKeys() const
{
    // The toolbar's current browser stays as the user chose it.
    return {settingskey::htmlBrowsers,         settingskey::useTempFileForBrowsing,
            settingskey::backgroundBrowsing,   settingskey::saveHtmlSpacingType,
            settingskey::saveHtmlDocumentType, settingskey::saveHtmlEncoding,
            settingskey::saveHtmlStylingType};
}
