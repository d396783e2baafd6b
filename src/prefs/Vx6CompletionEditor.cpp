/*
 * Edits a copy of one completion dictionary and hands it to the save callback. The switches write
 * into m_dictionary when clicked, while the words and the key pattern live in their widgets until
 * saveDictionary gathers them. Adding, deleting and importing rebuild the word list through
 * setWords, which raises no change signal, so those changes reach m_dictionary only with the next
 * edit of a word or when the panel closes. Every way of closing passes through done, which saves
 * first.
 */
#include "prefs/Vx6CompletionEditor.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "prefs/Vx6ListEditButtons.h"
#include "prefs/Vx6SampleFilesMenu.h"
#include "prefs/Vx6TextListFilePanel.h"
#include "tools/Vx6CompletionWords.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::localized;

namespace {
// Compared with the name stored in the dictionary, so it is not localized.
const char commonDictionaryName[] = "Common Dictionary";

bool editorFlag(const QVariantMap &dictionary, const char *key)
{
    return dictionary.value(QString::fromLatin1(key)).toBool();
}
} // namespace

Vx6CompletionEditor::Vx6CompletionEditor(const QVariantMap &dictionary, Save save, QWidget *parent)
    : QDialog(parent), m_dictionary(dictionary), m_save(std::move(save))
{
    setObjectName(QStringLiteral("completionEditor"));
    setWindowTitle(localized("Completion Dictionary"));
    setModal(true);
    m_name = new QLabel(this);
    m_count = new QLabel(this);
    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("itemTableView"));
    m_items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Raised when a word has been edited in place. setWords blocks it while it fills the list.
    connect(m_items, &QListWidget::itemChanged, this, [this] { saveDictionary(); });

    m_useDefault = new QCheckBox(localized("Include the system's words"), this);
    m_useGeneral = new QCheckBox(localized("Include the common dictionary"), this);
    m_autoLearning = new QCheckBox(localized("Learn words of the document"), this);
    m_saveResults = new QCheckBox(localized("Keep learned words when saving"), this);
    m_keywordPattern = new QLineEdit(this);
    m_keywordPattern->setObjectName(QStringLiteral("keywordPattern"));
    // clicked comes only from the user, so the setChecked calls in dispStatus do not write back
    // into the dictionary.
    connect(m_useDefault, &QCheckBox::clicked, this,
            [this](bool on) { storeSwitch("Vx6CompletionUseDefaultDic", on); });
    connect(m_useGeneral, &QCheckBox::clicked, this, [this](bool on) {
        storeSwitch("Vx6CompletionUseGeneralDic", on);
        dispUseDefaultsState();
    });
    connect(m_autoLearning, &QCheckBox::clicked, this, [this](bool on) {
        storeSwitch("Vx6CompletionAutoLearn", on);
        m_learningBox->setEnabled(on);
    });
    connect(m_saveResults, &QCheckBox::clicked, this,
            [this](bool on) { storeSwitch("Vx6CompletionSaveResults", on); });

    // Holds the pattern and the save switch in one widget, so that both can be enabled or disabled
    // together.
    m_learningBox = new QWidget(this);
    auto *learning = new QFormLayout(m_learningBox);
    learning->addRow(localized("Pattern:"), m_keywordPattern);
    learning->addRow(m_saveResults);

    auto *samples = new Vx6SampleFilesMenu(
        QStringLiteral("Completion Dictionaries"),
        [this](const QString &title, const QString &text) { importSample(title, text); }, this);
    QHBoxLayout *buttons =
        makeListEditButtons(this,
                            {[this] { addItem(); }, [this] { deleteSelectedItems(); },
                             [this] { importWords(); }, [this] { exportWords(); }},
                            samples);
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button reports as rejected. reject leads to done, so closing this way saves as
    // well.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_items);
    layout->addWidget(m_count);
    layout->addLayout(buttons);
    layout->addWidget(m_useDefault);
    layout->addWidget(m_useGeneral);
    layout->addWidget(m_autoLearning);
    layout->addWidget(m_learningBox);
    layout->addWidget(close);
    dispStatus();
}

QStringList Vx6CompletionEditor::words() const
{
    QStringList list;
    for (int row = 0; row < m_items->count(); ++row)
        list.append(m_items->item(row)->text());
    return list;
}

void Vx6CompletionEditor::setWords(const QStringList &words)
{
    // Setting the flags of an item already in the list raises itemChanged, which would save the
    // dictionary with only the words added so far.
    const QSignalBlocker quiet(m_items);
    m_items->clear();
    for (const QString &word : words) {
        auto *item = new QListWidgetItem(word, m_items);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_count->setText(QString::number(words.size()));
}

void Vx6CompletionEditor::dispStatus()
{
    const QString name = m_dictionary.value(QStringLiteral("Vx6CompletionSetNameKey")).toString();
    m_name->setText(platform::localizedString(QStringLiteral("PrefToolBar"), name));
    setWords(Vx6CompletionWords::wordsOf(m_dictionary));
    m_useDefault->setChecked(editorFlag(m_dictionary, "Vx6CompletionUseDefaultDic"));
    m_useGeneral->setChecked(editorFlag(m_dictionary, "Vx6CompletionUseGeneralDic"));
    m_autoLearning->setChecked(editorFlag(m_dictionary, "Vx6CompletionAutoLearn"));
    m_saveResults->setChecked(editorFlag(m_dictionary, "Vx6CompletionSaveResults"));
    // A missing pattern shows the default one, but a stored empty pattern is valid and stays
    // empty.
    const QVariant pattern = m_dictionary.value(QStringLiteral("Vx6CompletionKeyPattern"));
    m_keywordPattern->setText(pattern.isValid() ? pattern.toString()
                                                : Vx6CompletionWords::defaultKeyPattern());
    m_learningBox->setEnabled(m_autoLearning->isChecked());
    // Must follow the setChecked calls, as it reads the boxes and not the dictionary.
    dispUseDefaultsState();
}

// A dictionary with any other name can learn whatever the common switch says. The boxes are only
// disabled here; their check marks and the stored values stay.
void Vx6CompletionEditor::dispUseDefaultsState()
{
    // The common dictionary learns only while it is in use.
    const bool learns = m_useGeneral->isChecked() ||
                        m_dictionary.value(QStringLiteral("Vx6CompletionSetNameKey")).toString() !=
                            QLatin1String(commonDictionaryName);
    m_autoLearning->setEnabled(learns);
    m_learningBox->setEnabled(learns && m_autoLearning->isChecked());
}

void Vx6CompletionEditor::storeSwitch(const char *key, bool on)
{
    m_dictionary.insert(QString::fromLatin1(key), on);
}

void Vx6CompletionEditor::addItem()
{
    const QList<QListWidgetItem *> selected = m_items->selectedItems();
    // The new word goes below the lowest selected one: rows 2 and 5 selected give 6. With no
    // selection it goes to the top. The row is worked out first because setWords deletes the
    // selected items.
    int at = 0;
    for (QListWidgetItem *item : selected)
        at = std::max(at, m_items->row(item) + 1);
    QStringList list = words();
    list.insert(at, QStringLiteral("???"));
    setWords(list);
    m_items->setCurrentRow(at);
    // Opens the placeholder for typing at once. Finishing that edit with a new text saves the
    // dictionary through itemChanged.
    m_items->editItem(m_items->item(at));
}

void Vx6CompletionEditor::deleteSelectedItems()
{
    QList<int> rows;
    for (QListWidgetItem *item : m_items->selectedItems())
        rows.append(m_items->row(item));
    // Going from the highest row down keeps the remaining row numbers valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QStringList list = words();
    for (int row : rows)
        list.removeAt(row);
    setWords(list);
}

void Vx6CompletionEditor::importWords()
{
    Vx6TextListFilePanel::begin({}, this, [this](const Vx6TextListFileAnswer &answer) {
        if (answer.path.isEmpty())
            return;
        const std::optional<QString> text = Vx6TextListFilePanel::readUtf8(answer.path);
        if (!text) {
            Vx6TextListFilePanel::showNotUtf8Alert(this);
            return;
        }
        importFrom(*text, answer.merge);
    });
}

void Vx6CompletionEditor::importFrom(const QString &text, bool merge)
{
    // A last line without a line feed is a word too.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    // Words already in the list pass through the same sorting and filtering when merging, so a
    // one-character word among them is dropped too.
    QStringList list = merge ? words() : QStringList();
    list.append(lines);
    Vx6CompletionWords::sortForDisplay(list);
    QStringList kept;
    // Each word is compared only with the last one kept, which relies on the sort putting equal
    // words side by side. For example a, ab, ab, cd leaves ab and cd: a is too short and the
    // second ab repeats the first.
    for (const QString &word : list) {
        if (word.size() >= 2 && (kept.isEmpty() || kept.last() != word))
            kept.append(word);
    }
    setWords(kept);
}

void Vx6CompletionEditor::importSample(const QString &title, const QString &text)
{
    platform::AlertSpec spec;
    spec.title = title;
    spec.message = localized("How to import this dictionary?");
    spec.buttons = {localized("Merge"), localized("Cancel"), localized("Replace")};
    spec.window = this;
    const int answer = platform::Alert::runModal(spec);
    // The answer follows the button order: 0 merges, 1 cancels and 2 replaces.
    if (answer != 1)
        importFrom(text, answer == 0);
}

void Vx6CompletionEditor::exportWords()
{
    Vx6TextListFileRequest request;
    request.saving = true;
    request.fileName =
        QStringLiteral("Completion Dict for %1.txt")
            .arg(m_dictionary.value(QStringLiteral("Vx6CompletionSetNameKey")).toString());
    // Words shorter than two characters are left out, as importFrom would drop them anyway. The
    // text is complete before the panel opens and does not follow later edits.
    QString text;
    for (const QString &word : words()) {
        if (word.size() >= 2)
            text += word + u'\n';
    }
    Vx6TextListFilePanel::begin(request, this, [this, text](const Vx6TextListFileAnswer &answer) {
        if (!answer.path.isEmpty())
            Vx6TextListFilePanel::writeUtf8(answer.path, text, this);
    });
}

void Vx6CompletionEditor::saveDictionary()
{
    // The switches are already in m_dictionary; only the pattern and the words still have to be
    // fetched from their widgets.
    m_dictionary.insert(QStringLiteral("Vx6CompletionKeyPattern"), m_keywordPattern->text());
    m_dictionary = Vx6CompletionWords::withWords(m_dictionary, words());
    m_count->setText(QString::number(m_items->count()));
    // The callback may be empty. The edited dictionary can then still be read with
    // completionDictionary.
    if (m_save)
        m_save(m_dictionary);
}

void Vx6CompletionEditor::done(int result)
{
    // Runs for every result, so there is no way to close the panel and discard the edits.
    saveDictionary();
    QDialog::done(result);
}

void Vx6CompletionEditor::keyPressEvent(QKeyEvent *event)
{
    // Keys the word table leaves unused come here; text fields use Delete themselves.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        !m_items->selectedItems().isEmpty()) {
        deleteSelectedItems();
        return;
    }
    // Escape must reach QDialog, which closes the panel through reject and so through done.
    QDialog::keyPressEvent(event);
}
