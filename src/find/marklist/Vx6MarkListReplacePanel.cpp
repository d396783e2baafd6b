/*
 * Builds the replace dialog and translates between its controls and the finder's option word.
 * syncFindConditions() loads the controls from a finder, and findOptions(), findString() and
 * replaceString() read them back for whoever runs the replacement. The panel replaces nothing
 * itself: a click on Replace with a find string closes it and then calls the stored handler. The
 * scope goes out with the option word but is not read from one.
 */
#include "find/marklist/Vx6MarkListReplacePanel.h"

#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Vx6MarkListReplacePanel::Vx6MarkListReplacePanel(QWidget *parent)
    : QDialog(parent), m_findField(new Vx5SearchField(this)),
      m_replaceField(new Vx5SearchField(this)),
      m_ignoreCase(new QCheckBox(platform::localized("Ignore Case"), this)),
      m_regularExpression(new QCheckBox(platform::localized("Regular Expression"), this)),
      m_wordMode(new QComboBox(this)),
      m_allMarks(new QRadioButton(platform::localized("All Marks"), this)),
      m_selectedMarks(new QRadioButton(platform::localized("Selected Marks"), this))
{
    setObjectName(QStringLiteral("markListReplacePanel"));
    setWindowTitle(platform::localized("Replace in Marks"));
    m_findField->setObjectName(QStringLiteral("findTextField"));
    m_replaceField->setObjectName(QStringLiteral("replaceTextField"));
    // The panel's fields mirror every other find and replace field of the application.
    m_findField->setNotificationString(Vx5FindNotifications::findStringDidChange);
    m_findField->setObserverFor(Vx5FindNotifications::findStringDidChange);
    m_replaceField->setNotificationString(Vx5FindNotifications::replaceStringDidChange);
    m_replaceField->setObserverFor(Vx5FindNotifications::replaceStringDidChange);
    // The positions of these entries carry meaning: setFindOptions() and findOptions() use 0, 1
    // and 2 for them, so a new order has to be made in all three places.
    m_wordMode->addItems({platform::localized("Any Match"), platform::localized("Starts Word"),
                          platform::localized("Whole Word")});
    // Both radio buttons share this dialog as parent, which makes them exclusive, so checking one
    // clears the other.
    m_selectedMarks->setChecked(true);
    auto *form = new QFormLayout(this);
    form->addRow(platform::localized("Find:"), m_findField);
    form->addRow(platform::localized("Replace:"), m_replaceField);
    auto *options = new QHBoxLayout;
    options->addWidget(m_ignoreCase);
    options->addWidget(m_regularExpression);
    options->addWidget(m_wordMode);
    form->addRow(options);
    auto *scope = new QHBoxLayout;
    scope->addWidget(m_allMarks);
    scope->addWidget(m_selectedMarks);
    form->addRow(scope);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *replace =
        buttons->addButton(platform::localized("Replace"), QDialogButtonBox::AcceptRole);
    replace->setDefault(true);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The click is connected instead of the button box's accepted signal, so that
    // replaceButtonClicked() can keep the dialog open when the find string is empty.
    connect(replace, &QPushButton::clicked, this, &Vx6MarkListReplacePanel::replaceButtonClicked);
    connect(m_regularExpression, &QCheckBox::toggled, this,
            &Vx6MarkListReplacePanel::regExpressionButtonClicked);
}

void Vx6MarkListReplacePanel::syncFindConditions(Vx5TextFinder &finder)
{
    finder.loadUI();
    // The finder gathers its conditions before they are read; the two calls below depend on that
    // order.
    finder.getFindConditions();
    setFindOptions(finder.findOptions());
    setStrings(finder.findString(), finder.replaceString());
}

void Vx6MarkListReplacePanel::setFindOptions(unsigned word)
{
    m_ignoreCase->setChecked(word & FindOption::IgnoreCase);
    m_regularExpression->setChecked(word & FindOption::RegularExpression);
    // Word start wins if both word bits are set, so such a word comes back from findOptions() with
    // word start alone.
    m_wordMode->setCurrentIndex(word & FindOption::WordStart   ? 1
                                : word & FindOption::WholeWord ? 2
                                                               : 0);
    // The toggled signal fires only on a change. This direct call brings the word mode's enabled
    // state in line even when the check box already had the right value.
    regExpressionButtonClicked();
}

unsigned Vx6MarkListReplacePanel::findOptions() const
{
    unsigned word = 0;
    if (m_ignoreCase->isChecked())
        word |= FindOption::IgnoreCase;
    if (m_regularExpression->isChecked())
        word |= FindOption::RegularExpression;
    if (m_wordMode->currentIndex() == 1)
        word |= FindOption::WordStart;
    else if (m_wordMode->currentIndex() == 2)
        word |= FindOption::WholeWord;
    // setFindOptions() ignores this bit, so the word read back can differ from the word set: one
    // set without it returns with it while All Marks is checked.
    if (m_allMarks->isChecked())
        word |= FindOption::WholeText;
    return word;
}

QString Vx6MarkListReplacePanel::findString() const
{
    return m_findField->text();
}

QString Vx6MarkListReplacePanel::replaceString() const
{
    return m_replaceField->text();
}

void Vx6MarkListReplacePanel::setStrings(const QString &findString, const QString &replaceString)
{
    m_findField->setText(findString);
    m_replaceField->setText(replaceString);
}

// The wanted button is checked rather than the other one unchecked, because an exclusive group
// does not let its checked button be cleared directly.
void Vx6MarkListReplacePanel::setAllMarksScope(bool allMarks)
{
    (allMarks ? m_allMarks : m_selectedMarks)->setChecked(true);
}

void Vx6MarkListReplacePanel::regExpressionButtonClicked()
{
    m_wordMode->setEnabled(!m_regularExpression->isChecked());
}

// An empty find string leaves the dialog open and the handler uncalled. Otherwise the dialog
// closes first, so the handler runs with it out of the way and can still read the fields. Without
// a handler the click just closes it.
void Vx6MarkListReplacePanel::replaceButtonClicked()
{
    if (m_findField->text().isEmpty())
        return;
    accept();
    if (m_replaceHandler)
        m_replaceHandler();
}
