// The one spelling panel of the application: the misspelled word, its guesses and the buttons
// Change, Find Next, Ignore and Learn. It works on the text view that last showed it.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

class TextViewBase;

class SpellingPanel : public QDialog
{
    Q_OBJECT
public:
    // Made on first use; nullptr from exists() until then.
    static SpellingPanel *shared();
    static SpellingPanel *existing();

    TextViewBase *textView() const { return m_view; }
    void setTextView(TextViewBase *view);
    // Shows a word and its guesses; an empty word says nothing more was found.
    void showWord(const QString &word, const QStringList &guesses);
    QString word() const { return m_word; }
    // What Change puts in the word's place: the edited field.
    QString correction() const;
    QStringList guesses() const;

    QPushButton *changeButton() const { return m_change; }
    QPushButton *findNextButton() const { return m_findNext; }
    QPushButton *ignoreButton() const { return m_ignore; }
    QPushButton *learnButton() const { return m_learn; }

private:
    explicit SpellingPanel(QWidget *parent = nullptr);
    void change();
    void findNext();
    void ignore();
    void learn();
    void updateButtons();

    QPointer<TextViewBase> m_view;
    QString m_word;
    QLabel *m_status = nullptr;
    QLineEdit *m_field = nullptr;
    QListWidget *m_guesses = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_ignore = nullptr;
    QPushButton *m_learn = nullptr;
};

} // namespace platform
