// The completion editor: a modal panel that edits one completion dictionary (its words, the
// system and common lists it joins, learning and its key pattern) and imports and exports word
// lists. Closing it stores the dictionary where it came from.
#pragma once

#include <QDialog>
#include <QVariantMap>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

class Vx6CompletionEditor : public QDialog
{
    Q_OBJECT
public:
    // save stores the edited dictionary; it runs when the panel closes and after a word edit.
    using Save = std::function<void(const QVariantMap &dictionary)>;
    Vx6CompletionEditor(const QVariantMap &dictionary, Save save, QWidget *parent = nullptr);

    QVariantMap completionDictionary() const { return m_dictionary; }
    QStringList words() const;

    void dispStatus();
    void addItem();
    void deleteSelectedItems();
    void importWords();
    void exportWords();
    // Merge keeps the list; replace empties it first. Words shorter than two characters and
    // repeats are dropped.
    void importFrom(const QString &text, bool merge);
    // A sample dictionary of our resources, merged or in place of the list as the user answers.
    void importSample(const QString &title, const QString &text);
    void saveDictionary();

    QListWidget *itemTable() const { return m_items; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setWords(const QStringList &words);
    void storeSwitch(const char *key, bool on);
    void dispUseDefaultsState();

    QVariantMap m_dictionary;
    Save m_save;
    QLabel *m_name = nullptr;
    QLabel *m_count = nullptr;
    QListWidget *m_items = nullptr;
    QCheckBox *m_useDefault = nullptr;
    QCheckBox *m_useGeneral = nullptr;
    QCheckBox *m_autoLearning = nullptr;
    QCheckBox *m_saveResults = nullptr;
    QLineEdit *m_keywordPattern = nullptr;
    QWidget *m_learningBox = nullptr;
};
