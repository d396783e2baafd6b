/*
 * Edits the list of index rows for one choice in a pop-up: the general rows, kept in the user
 * defaults, or those of a language set. m_rows is the working copy. The buttons and imports change
 * it, refill the table from it and store it, while an edit in a cell goes the other way, from
 * table to m_rows to storage. Rows are stored under the pop-up's current choice, so after that
 * choice changes updateIndexTable must run before anything is saved.
 */
#include "prefs/Vx6AutoIndexPrefView.h"

#include "coloring/Vx6LanguageSetData.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6ListEditButtons.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "prefs/Vx6SampleFilesMenu.h"
#include "prefs/Vx6TextListFilePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::localized;

namespace {
// The order matches the header labels set in the constructor, and the table is made with exactly
// these three columns.
enum AutoIndexColumn { IndexPatternColumn, IndexTitleColumn, IndexBoldColumn };

QString generalDocumentsTitle()
{
    return localized("General Documents");
}
} // namespace

// The pane is made without a parent, so the caller has to take it over.
Vx6PrefPaneView *makeAutoIndexPrefView(Vx6PrefController *prefController)
{
    return new Vx6AutoIndexPrefView(prefController);
}

Vx6AutoIndexPrefView::Vx6AutoIndexPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    m_indexPopup = new QComboBox(this);
    m_indexPopup->setObjectName(QStringLiteral("indexPopupButton"));
    // activated comes only from the user's choice. Code that calls setCurrentIndex has to call
    // updateIndexTable itself.
    connect(m_indexPopup, &QComboBox::activated, this, [this] { updateIndexTable(); });

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("indexTable"));
    m_table->setHorizontalHeaderLabels(
        {localized("Search Pattern"), localized("Menu Title"), localized("Bold")});
    m_table->horizontalHeader()->setSectionResizeMode(IndexPatternColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(IndexTitleColumn, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A cell edit or a click on a check box ends here and is stored at once. The changes fillTable
    // makes raise the same signal and are held off by m_filling.
    connect(m_table, &QTableWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        readTable();
        saveIndexTable();
    });

    // Sample files are always merged, so choosing one adds to the rows and never clears them.
    auto *samples = new Vx6SampleFilesMenu(
        QStringLiteral("Smart Indexes"),
        [this](const QString &, const QString &text) { importFrom(text, true); }, this);
    QHBoxLayout *buttons =
        makeListEditButtons(this,
                            {[this] { addRow(); }, [this] { deleteSelectedRows(); },
                             [this] { importRows(); }, [this] { exportRows(); }},
                            samples);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_indexPopup);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    // Comes last because it fills both the pop-up and the table, which must exist by then.
    dispCurrentStates();
}

void Vx6AutoIndexPrefView::dispCurrentStates()
{
    // The title is kept before the pop-up is rebuilt, since clearing it loses the choice. A title
    // that is gone gives -1 from findText, which max turns into 0, the general rows. On the first
    // call the pop-up is still empty and stays at item 0.
    const QString shown = m_indexPopup->currentText();
    setupIndexPopupButton();
    if (!shown.isEmpty())
        m_indexPopup->setCurrentIndex(std::max(0, m_indexPopup->findText(shown)));
    updateIndexTable();
}

void Vx6AutoIndexPrefView::setupIndexPopupButton()
{
    m_indexPopup->clear();
    m_indexPopup->addItem(generalDocumentsTitle());
    // The separator takes index 1, so the set names start at index 2.
    m_indexPopup->insertSeparator(1);
    m_indexPopup->addItems(Vx6LanguageSetData::setNames());
    m_indexPopup->setCurrentIndex(0);
}

bool Vx6AutoIndexPrefView::showsGeneralRows() const
{
    // An empty pop-up has index -1 and counts as general too.
    return m_indexPopup->currentIndex() <= 0;
}

void Vx6AutoIndexPrefView::updateIndexTable()
{
    if (showsGeneralRows()) {
        m_rows = Vx6AutoIndex::rowsFrom(
            platform::UserDefaults::standard().arrayForKey(settingskey::generalAutoIndexArray));
    } else {
        const QString name = m_indexPopup->currentText();
        // Only a title that names a current set is looked up. A set that has no stored rows gives
        // an empty table.
        if (!Vx6LanguageSetData::setNames().contains(name))
            return;
        m_rows = Vx6AutoIndex::rowsFrom(
            Vx6LanguageSetData::autoIndexRows(name).value_or(QVariantList()));
    }
    fillTable();
}

void Vx6AutoIndexPrefView::selectIndexPopupWithTitle(const QString &title)
{
    // An unknown title leaves the choice as it is; the table is refilled either way.
    const int index = m_indexPopup->findText(title);
    if (index >= 0)
        m_indexPopup->setCurrentIndex(index);
    updateIndexTable();
}

void Vx6AutoIndexPrefView::saveIndexTable()
{
    // The pop-up decides where the rows go: general rows through storeSetting, the others into the
    // language set with the shown name.
    const QVariantList stored = Vx6AutoIndex::storedRows(m_rows);
    if (showsGeneralRows())
        storeSetting(QString::fromLatin1(settingskey::generalAutoIndexArray), stored);
    else
        Vx6LanguageSetData::saveAutoIndexRows(m_indexPopup->currentText(), stored);
}

void Vx6AutoIndexPrefView::fillTable()
{
    // Each setItem raises itemChanged. Without this flag the handler would read a half-filled
    // table back into m_rows, store it, and replace the list that the loop's reference points
    // into.
    m_filling = true;
    m_table->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const Vx6AutoIndex::Row &each = m_rows.at(row);
        m_table->setItem(row, IndexPatternColumn, new QTableWidgetItem(each.pattern));
        m_table->setItem(row, IndexTitleColumn, new QTableWidgetItem(each.titleTemplate));
        auto *bold = new QTableWidgetItem;
        // The flags leave out editing, so the bold cell takes only a check mark and no text.
        bold->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        bold->setCheckState(each.bold ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, IndexBoldColumn, bold);
    }
    m_filling = false;
}

void Vx6AutoIndexPrefView::readTable()
{
    // Builds the whole list anew from the table, so row numbers in m_rows and in the table stay
    // the same. A cell without an item reads as empty text or as not bold.
    QList<Vx6AutoIndex::Row> rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            return item ? item->text() : QString();
        };
        const QTableWidgetItem *bold = m_table->item(row, IndexBoldColumn);
        rows.append({text(IndexPatternColumn), text(IndexTitleColumn),
                     bold && bold->checkState() == Qt::Checked});
    }
    m_rows = rows;
}

void Vx6AutoIndexPrefView::addRow()
{
    const QList<QTableWidgetSelectionRange> selected = m_table->selectedRanges();
    // The new row goes below the last selected range: with rows 2 to 3 selected it becomes row 4.
    // Without a selection it goes at the end.
    const int at = selected.isEmpty() ? int(m_rows.size()) : selected.last().bottomRow() + 1;
    m_rows.insert(at, Vx6AutoIndex::Row{});
    fillTable();
    m_table->selectRow(at);
    saveIndexTable();
}

void Vx6AutoIndexPrefView::deleteSelectedRows()
{
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : m_table->selectedRanges())
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows.append(row);
    // Rows are removed from the highest number down, so that the numbers still to come stay valid.
    // For rows 1 and 3, removing 1 first would move the old row 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_rows.removeAt(row);
    fillTable();
    saveIndexTable();
}

void Vx6AutoIndexPrefView::exportRows()
{
    Vx6TextListFileRequest request;
    request.saving = true;
    request.fileName = QStringLiteral("SmartIndexData for %1.txt").arg(m_indexPopup->currentText());
    // The text is made before the panel opens and copied into the callback, so the file holds the
    // rows as they were when export was chosen.
    const QString text = Vx6AutoIndex::textOfRows(m_rows);
    Vx6TextListFilePanel::begin(
        request, window(), [this, text](const Vx6TextListFileAnswer &answer) {
            if (!answer.path.isEmpty())
                Vx6TextListFilePanel::writeUtf8(answer.path, text, window());
        });
}

void Vx6AutoIndexPrefView::importRows()
{
    Vx6TextListFilePanel::begin({}, window(), [this](const Vx6TextListFileAnswer &answer) {
        // An empty path means no file was chosen, and nothing changes.
        if (answer.path.isEmpty())
            return;
        const std::optional<QString> text = Vx6TextListFilePanel::readUtf8(answer.path);
        if (!text) {
            Vx6TextListFilePanel::showNotUtf8Alert(window());
            return;
        }
        importFrom(*text, answer.merge);
    });
}

void Vx6AutoIndexPrefView::importFrom(const QString &text, bool merge)
{
    const QList<Vx6AutoIndex::Row> rows = Vx6AutoIndex::rowsFromText(text);
    // A text that yields no rows leaves the list alone, even when it was meant to replace it.
    if (rows.isEmpty())
        return;
    if (!merge)
        m_rows.clear();
    m_rows.append(rows);
    fillTable();
    saveIndexTable();
}

void Vx6AutoIndexPrefView::keyPressEvent(QKeyEvent *event)
{
    // Keys the table leaves unused come here; text fields use Delete themselves.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        !m_table->selectedRanges().isEmpty()) {
        deleteSelectedRows();
        return;
    }
    // Without a selected row, Delete and Backspace go on to the base class like other keys.
    Vx6PrefPaneView::keyPressEvent(event);
}
