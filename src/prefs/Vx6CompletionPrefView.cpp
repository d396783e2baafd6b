/*
 * Shows the completion switches, the start length, the delay and a table with one line for each
 * dictionary. Controls store their setting at once, and dispCurrentStates reads everything back
 * from the defaults. A double click on a table row opens the modal editor for that dictionary,
 * with a callback that stores it where it came from and posts a notification. Table rows stand for
 * dictionaries by position: row 0 is the common one and row n is language set n - 1, an order that
 * filling and editing must share.
 */
#include "prefs/Vx6CompletionPrefView.h"

#include "coloring/Vx6LanguageSetData.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6CompletionEditor.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "tools/Vx6CompletionWords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using platform::localized;

namespace {
// The pane observes the first name and redraws itself; it posts the second after storing a
// dictionary.
const QString completionPrefNeedsUpdate = QStringLiteral("Vx5NeedsUpdateCompletionPref");
const QString completionDictionarySaved = QStringLiteral("Vx6CompletionDictionaryDidSave");

platform::UserDefaults &completionPaneSettings()
{
    return platform::UserDefaults::standard();
}

// The overview's cells for one dictionary; the common one shows "-" while it is not in use.
QStringList dictionaryOverviewCells(const QString &name,
                                    const std::optional<QVariantMap> &dictionary, bool common)
{
    // A set without a dictionary shows only its name. The five cells come in the order of the
    // table's header labels.
    if (!dictionary)
        return {name, QString(), QString(), QString(), QString()};
    const Vx6CompletionWords::DictionaryOptions options =
        Vx6CompletionWords::optionsOf(*dictionary);
    // Only the common dictionary can be unused. Its learning and word count then both show "-",
    // while the system column still shows its own option.
    const bool unused = common && !options.useGeneral;
    // The save option shows only together with learning; without learning the cell is empty.
    const QString learn = !options.autoLearn    ? QString()
                          : options.saveResults ? localized("CheckMark(Save)")
                                                : localized("CheckMark");
    const QString include = localized("Include");
    return {name, unused ? QStringLiteral("-") : learn,
            unused ? QStringLiteral("-")
                   : QString::number(Vx6CompletionWords::wordsOf(*dictionary).size()),
            options.useDefaults ? include : QString(), options.useGeneral ? include : QString()};
}
} // namespace

Vx6PrefPaneView *makeCompletionPrefView(Vx6PrefController *prefController)
{
    return new Vx6CompletionPrefView(prefController);
}

Vx6CompletionPrefView::Vx6CompletionPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    auto *layout = new QVBoxLayout(this);
    const struct
    {
        const char *key;
        const char *title;
        const char *name;
    } rows[] = {
        {settingskey::autoCompletion, "Automatic completion", "chkboxAutoCompletion"},
        {settingskey::completionIgnoreCase, "Ignore case", "chkboxIgnoreCase"},
        {settingskey::completionCapitalize, "Capitalize after a capital", "chkboxCapitalize"},
        {settingskey::inlineCompletion, "Inline completion", "chkboxInline"},
        {settingskey::completionByWord, "Complete the whole word", "chkboxByWord"},
    };
    for (const auto &row : rows) {
        auto *box = new QCheckBox(localized(row.title), this);
        box->setObjectName(QString::fromLatin1(row.name));
        // The key is copied into the handler because the rows array is gone once the constructor
        // returns.
        const QString key = QString::fromLatin1(row.key);
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
            storeSetting(key, on);
            // Reading everything back also enables or disables the start length and the delay when
            // automatic completion is switched.
            dispCurrentStates();
        });
        m_switches.push_back({row.key, box});
        layout->addWidget(box);
    }
    m_startLength = new QComboBox(this);
    m_startLength->setObjectName(QStringLiteral("popupStartCharNumber"));
    // The number is kept as item data as well, so that dispCurrentStates can find the stored
    // length by value.
    for (int length = 1; length <= 5; ++length)
        m_startLength->addItem(QString::number(length), length);
    connect(m_startLength, &QComboBox::activated, this, [this] {
        storeSetting(QString::fromLatin1(settingskey::completionStartLen),
                     m_startLength->currentData().toLongLong());
    });
    m_delay = new QComboBox(this);
    m_delay->setObjectName(QStringLiteral("popupCompletionDelay"));
    // Each text has one decimal, the same form that dispCurrentStates gives the stored delay.
    // Another form, such as "1", would be stored but not found again.
    for (const char *delay : {"0.1", "0.2", "0.3", "0.5", "0.8", "1.0", "1.5", "2.0", "3.0"})
        m_delay->addItem(QString::fromLatin1(delay));
    connect(m_delay, &QComboBox::activated, this, [this] {
        storeSetting(QString::fromLatin1(settingskey::completionDelay),
                     m_delay->currentText().toDouble());
    });
    auto *form = new QFormLayout;
    form->addRow(localized("Start after (characters):"), m_startLength);
    form->addRow(localized("Delay (seconds):"), m_delay);
    layout->addLayout(form);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("dictionaryTable"));
    m_table->setHorizontalHeaderLabels({localized("Dictionary"), localized("Learn"),
                                        localized("Words"), localized("System"),
                                        localized("Common")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { editDictionaryOfRow(row); });
    layout->addWidget(m_table);

    // Lets other code ask for a redraw when the settings change outside this pane.
    platform::NotificationCenter::defaultCenter().addObserver(
        completionPrefNeedsUpdate, this,
        [this](const platform::Notification &) { dispCurrentStates(); });
    dispCurrentStates();
}

Vx6CompletionPrefView::~Vx6CompletionPrefView()
{
    // The observer's handler calls into this pane, so it is withdrawn before the pane goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void Vx6CompletionPrefView::dispCurrentStates()
{
    for (const Switch &row : m_switches)
        row.box->setChecked(completionPaneSettings().boolForKey(QString::fromLatin1(row.key)));
    const bool automatic = completionPaneSettings().boolForKey(settingskey::autoCompletion);
    // A stored length outside 1 to 5 is not found, and the index -1 leaves the pop-up without a
    // choice.
    m_startLength->setCurrentIndex(m_startLength->findData(
        completionPaneSettings().integerForKey(settingskey::completionStartLen)));
    // The delay is found by its text: 2 becomes "2.0" and matches, while 0.7 matches no item and
    // shows an empty choice.
    m_delay->setCurrentIndex(m_delay->findText(
        QString::asprintf("%2.1f",
                          completionPaneSettings().doubleForKey(settingskey::completionDelay))
            .trimmed()));
    // Both values only matter for automatic completion, so they are disabled without it. Their
    // stored values are kept.
    m_startLength->setEnabled(automatic);
    m_delay->setEnabled(automatic);
    fillDictionaryTable();
}

void Vx6CompletionPrefView::fillDictionaryTable()
{
    QList<QStringList> rows;
    // The common dictionary must stay first, because editDictionaryOfRow takes row 0 for it.
    rows.append(dictionaryOverviewCells(
        localized("General Documents"),
        completionPaneSettings().dictionaryForKey(settingskey::commonCompletionDict), true));
    for (const QString &name : Vx6LanguageSetData::setNames())
        rows.append(
            dictionaryOverviewCells(name, Vx6LanguageSetData::completionDictionary(name), false));
    // Rows left over from a longer list are dropped here, and setItem deletes the item it
    // replaces, so the table can be refilled at will.
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows.at(row).size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(rows.at(row).at(column)));
}

void Vx6CompletionPrefView::editDictionaryOfRow(int row)
{
    // exec runs an event loop of its own, so this method could be entered again while a panel is
    // open. m_editor stops a second one.
    if (row < 0 || m_editor)
        return;
    QVariantMap dictionary;
    Vx6CompletionEditor::Save save;
    if (row == 0) {
        dictionary = completionPaneSettings().dictionaryForKey(settingskey::commonCompletionDict);
        save = [this](const QVariantMap &edited) { saveCommonDictionary(edited); };
    } else {
        const QStringList names = Vx6LanguageSetData::setNames();
        // The names are read again here, so a row beyond the present list opens nothing. Row 1
        // stands for name 0.
        if (row - 1 >= names.size())
            return;
        const QString name = names.at(row - 1);
        // A set without a dictionary starts with one that holds its name and no words. It is
        // stored only once the editor saves.
        dictionary = Vx6LanguageSetData::completionDictionary(name).value_or(QVariantMap{
            {"Vx6CompletionSetNameKey", name}, {"Vx6CompletionSetWordsKey", QVariantList()}});
        // The set's name is copied, so each save goes to that set even if the order of the sets
        // changes meanwhile.
        save = [name](const QVariantMap &edited) {
            Vx6LanguageSetData::saveCompletionDictionary(name, edited);
            platform::NotificationCenter::defaultCenter().post(completionDictionarySaved);
        };
    }
    m_editor = new Vx6CompletionEditor(dictionary, save, this);
    // Returns once the panel is closed. The save callback has run by then, at least once from done
    // and possibly earlier after word edits.
    m_editor->exec();
    delete m_editor;
    m_editor = nullptr;
    // The options and the word count may have changed, so the table is filled again.
    fillDictionaryTable();
}

void Vx6CompletionPrefView::saveCommonDictionary(const QVariantMap &dictionary)
{
    // Stored before the post, so that an observer reading the defaults finds the new dictionary.
    completionPaneSettings().setDictionary(settingskey::commonCompletionDict, dictionary);
    platform::NotificationCenter::defaultCenter().post(completionDictionarySaved);
}
