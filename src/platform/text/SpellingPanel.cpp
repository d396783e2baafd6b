/*
 * Shows one misspelled word with its guesses and passes the user's decision to a text view. The
 * view is set and the word shown from outside; picking a guess fills the field, and each change of
 * the field updates the buttons. The actions send the stored word, and for a change also the
 * field's text, back to the view. The view is held weakly, so every action tests it before use.
 */
#include "platform/text/SpellingPanel.h"

#include "platform/Localization.h"
#include "platform/text/TextViewBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace platform {

namespace {
// The weak pointer turns null if the panel is deleted, so shared() then makes a new one instead of
// returning a dangling pointer.
QPointer<SpellingPanel> &sharedPanel()
{
    static QPointer<SpellingPanel> panel;
    return panel;
}
} // namespace

SpellingPanel *SpellingPanel::shared()
{
    QPointer<SpellingPanel> &panel = sharedPanel();
    if (!panel)
        panel = new SpellingPanel;
    return panel;
}

SpellingPanel *SpellingPanel::existing()
{
    return sharedPanel();
}

SpellingPanel::SpellingPanel(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(localized("Spelling"));
    // Closing only hides the panel, which keeps its widgets and state for the next use.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_status = new QLabel(this);
    m_field = new QLineEdit(this);
    m_guesses = new QListWidget(this);
    m_change = new QPushButton(localized("Change"), this);
    m_findNext = new QPushButton(localized("Find Next"), this);
    m_ignore = new QPushButton(localized("Ignore"), this);
    m_learn = new QPushButton(localized("Learn"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_status, 0, 0, 1, 2);
    grid->addWidget(m_field, 1, 0);
    grid->addWidget(m_change, 1, 1);
    // The list spans rows 2 to 5 beside three buttons in rows 2 to 4; the stretch on row 5 takes
    // the spare height and keeps the buttons together at the top.
    grid->addWidget(m_guesses, 2, 0, 4, 1);
    grid->addWidget(m_findNext, 2, 1);
    grid->addWidget(m_ignore, 3, 1);
    grid->addWidget(m_learn, 4, 1);
    grid->setRowStretch(5, 1);
    connect(m_guesses, &QListWidget::currentTextChanged, m_field, &QLineEdit::setText);
    connect(m_guesses, &QListWidget::itemDoubleClicked, this, &SpellingPanel::change);
    connect(m_field, &QLineEdit::textChanged, this, &SpellingPanel::updateButtons);
    connect(m_change, &QPushButton::clicked, this, &SpellingPanel::change);
    connect(m_findNext, &QPushButton::clicked, this, &SpellingPanel::findNext);
    connect(m_ignore, &QPushButton::clicked, this, &SpellingPanel::ignore);
    connect(m_learn, &QPushButton::clicked, this, &SpellingPanel::learn);
    // Runs last because it needs the widgets above to exist; with an empty word it leaves Change,
    // Ignore and Learn disabled.
    showWord(QString(), {});
}

void SpellingPanel::setTextView(TextViewBase *view)
{
    m_view = view;
}

void SpellingPanel::showWord(const QString &word, const QStringList &guesses)
{
    // Set before the field, whose textChanged signal leads to updateButtons(), which reads this
    // word.
    m_word = word;
    m_status->setText(word.isEmpty() ? localized("No misspelled words found.")
                                     : localized("Not in the dictionary: \"%1\"").arg(word));
    m_guesses->clear();
    m_guesses->addItems(guesses);
    // Without guesses the field offers the word itself for editing by hand.
    m_field->setText(guesses.isEmpty() ? word : guesses.first());
    if (!guesses.isEmpty())
        m_guesses->setCurrentRow(0);
    // Called directly too, as setText() sends no signal when the text stays the same, for example
    // when two words in a row share their first guess.
    updateButtons();
}

QString SpellingPanel::correction() const
{
    return m_field->text();
}

QStringList SpellingPanel::guesses() const
{
    // The list widget is the only place the guesses are kept.
    QStringList result;
    for (int i = 0; i < m_guesses->count(); ++i)
        result.append(m_guesses->item(i)->text());
    return result;
}

void SpellingPanel::updateButtons()
{
    const bool hasWord = !m_word.isEmpty();
    // An emptied field disables Change, so the button cannot be used to delete the word.
    m_change->setEnabled(hasWord && !m_field->text().isEmpty());
    m_ignore->setEnabled(hasWord);
    m_learn->setEnabled(hasWord);
}

void SpellingPanel::change()
{
    // A double click on a guess arrives here without passing the button's enabled state, so the
    // word is tested again.
    if (m_view && !m_word.isEmpty())
        m_view->changeSpelling(m_word, correction());
}

void SpellingPanel::findNext()
{
    // Needs no current word, so searching can go on after nothing was found.
    if (m_view)
        m_view->checkSpelling(nullptr);
}

void SpellingPanel::ignore()
{
    if (m_view && !m_word.isEmpty())
        m_view->ignoreSpelling(m_word);
}

void SpellingPanel::learn()
{
    if (m_view && !m_word.isEmpty())
        m_view->learnSpelling(m_word);
}

} // namespace platform
