/*
 * Builds the pane for the line-breaking character sets and stores each edit as it is finished.
 * Four text fields and a check box each have their own setting and a small handler that stores it.
 * The preset popup has no setting: choosing an entry fills the four fields from the string table
 * and then runs the same four handlers. Showing stored values puts the popup back on its first
 * entry, so it does not tell which preset was used.
 */
#include "prefs/Vx5WordwrapPrefView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefPaneRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

namespace {

platform::UserDefaults &wordwrapDefaults()
{
    return platform::UserDefaults::standard();
}

// The string-table keys of each preset's sets: top, end, hanging, not separated.
struct Preset
{
    const char *top;
    const char *end;
    const char *hanging;
    const char *unseparated;
};
// The rows must stay in the order of the popup's entries after "Choose a preset", since
// kinsokuMenuSelected() finds a row by position.
constexpr Preset kPresets[] = {
    {"SimpleTopKinsokuChars", "SimpleEndKinsokuChars", "SimpleBurasagariChars",
     "SimpleBunrikinshiChars"},
    {"StandardTopKinsokuChars", "StandardEndKinsokuChars", "StandardBurasagariChars",
     "StandardBunrikinshiChars"},
    {"StrictTopKinsokuChars", "StrictEndKinsokuChars", "StrictBurasagariChars",
     "StrictBunrikinshiChars"},
};

} // namespace

// No parent is passed, so the receiver must take ownership of the pane.
Vx6PrefPaneView *makeWordwrapPrefView(Vx6PrefController *prefController)
{
    return new Vx5WordwrapPrefView(prefController);
}

Vx5WordwrapPrefView::Vx5WordwrapPrefView(Vx6PrefController *prefController, QWidget *parent)
    : Vx6PrefPaneView(prefController, parent)
{
    setObjectName(QStringLiteral("wordwrapPrefView"));
    m_popKinsokuPreset = new QComboBox;
    m_popKinsokuPreset->setObjectName(QStringLiteral("popKinsokuPreset"));
    m_popKinsokuPreset->addItems({localized("Choose a preset"), localized("Simple"),
                                  localized("Standard"), localized("Strict")});
    // The activated signal comes from the user's choice alone. With currentIndexChanged, the
    // setCurrentIndex(0) in dispCurrentStates() could start a round of storing.
    connect(m_popKinsokuPreset, &QComboBox::activated, this,
            [this] { kinsokuMenuSelected(m_popKinsokuPreset); });

    m_fieldTopKinsokuChars =
        makeField("fieldTopKinsokuChars", &Vx5WordwrapPrefView::topKinsokuChanged);
    m_fieldEndKinsokuChars =
        makeField("fieldEndKinsokuChars", &Vx5WordwrapPrefView::endKinsokuChanged);
    m_fieldBurasagariChars =
        makeField("fieldBurasagariChars", &Vx5WordwrapPrefView::burasagariChanged);
    m_fieldBunriKinshiChars =
        makeField("fieldBunriKinshiChars", &Vx5WordwrapPrefView::bunriKinshiChanged);
    m_chkboxEndOption = new QCheckBox(localized("Pull the next character onto the line instead of "
                                                "moving a character that may not end it down"));
    m_chkboxEndOption->setObjectName(QStringLiteral("chkboxEndOption"));
    connect(m_chkboxEndOption, &QCheckBox::clicked, this,
            [this] { endOptionChanged(m_chkboxEndOption); });

    auto *form = new QFormLayout;
    form->addRow(localized("Preset:"), m_popKinsokuPreset);
    form->addRow(localized("Not at the start of a line:"), m_fieldTopKinsokuChars);
    form->addRow(localized("Not at the end of a line:"), m_fieldEndKinsokuChars);
    form->addRow(QString(), m_chkboxEndOption);
    form->addRow(localized("May hang past the line end:"), m_fieldBurasagariChars);
    form->addRow(localized("Not to be separated:"), m_fieldBunriKinshiChars);
    auto *note = new QLabel(localized("NextDocAlert"));
    note->setWordWrap(true);
    auto *revert = new QPushButton(localized("Revert to Defaults"));
    revert->setObjectName(QStringLiteral("revertButton"));
    connect(revert, &QPushButton::clicked, this, [this, revert] { reverToDefaultSetting(revert); });

    // The controls were created without a parent; they become children of the pane through this
    // layout.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(revert, 0, Qt::AlignRight);
    layout->addStretch();
    // Must come after all controls exist, because it uses every one of them without a null test.
    dispCurrentStates();
}

// The action is a pointer to a member function, so one connection serves four different handlers.
// The field goes along as the sender, though the handlers read their member field instead.
QLineEdit *Vx5WordwrapPrefView::makeField(const char *name,
                                          void (Vx5WordwrapPrefView::*action)(QObject *))
{
    auto *field = new QLineEdit;
    field->setObjectName(QString::fromUtf8(name));
    field->setMinimumWidth(360);
    // The editingFinished signal comes on Return or loss of focus, so a half-typed set is not
    // stored at each keystroke. Calling setText() does not send it.
    connect(field, &QLineEdit::editingFinished, this,
            [this, field, action] { (this->*action)(field); });
    return field;
}

// Nothing is stored from here: setText() and setChecked() do not send the signals this pane
// listens to.
void Vx5WordwrapPrefView::dispCurrentStates()
{
    m_fieldTopKinsokuChars->setText(
        wordwrapDefaults().stringForKey(settingskey::topKinsokuCharacters));
    m_fieldEndKinsokuChars->setText(
        wordwrapDefaults().stringForKey(settingskey::endKinsokuCharacters));
    m_fieldBurasagariChars->setText(
        wordwrapDefaults().stringForKey(settingskey::burasagariCharacters));
    m_fieldBunriKinshiChars->setText(
        wordwrapDefaults().stringForKey(settingskey::bunriKinshiCharacters));
    m_chkboxEndOption->setChecked(wordwrapDefaults().boolForKey(settingskey::endKinsokuOption));
    m_popKinsokuPreset->setCurrentIndex(0);
}

// The text is passed on exactly as typed, with no sorting or removal of duplicates, and an empty
// field passes an empty string. The other three field handlers work the same way.
void Vx5WordwrapPrefView::topKinsokuChanged(QObject *)
{
    storeSetting(settingskey::topKinsokuCharacters, m_fieldTopKinsokuChars->text());
}

void Vx5WordwrapPrefView::endKinsokuChanged(QObject *)
{
    storeSetting(settingskey::endKinsokuCharacters, m_fieldEndKinsokuChars->text());
}

void Vx5WordwrapPrefView::burasagariChanged(QObject *)
{
    storeSetting(settingskey::burasagariCharacters, m_fieldBurasagariChars->text());
}

void Vx5WordwrapPrefView::bunriKinshiChanged(QObject *)
{
    storeSetting(settingskey::bunriKinshiCharacters, m_fieldBunriKinshiChars->text());
}

void Vx5WordwrapPrefView::endOptionChanged(QObject *)
{
    storeSetting(settingskey::endKinsokuOption, m_chkboxEndOption->isChecked());
}

// Entry 0 is the prompt and has no row, so the index is shifted by one: "Standard" is entry 2 and
// uses kPresets[1]. For entry 0 the fields keep their text, which is then stored as it stands. The
// check box is not part of a preset and stays as it is.
void Vx5WordwrapPrefView::kinsokuMenuSelected(QObject *)
{
    const int index = m_popKinsokuPreset->currentIndex();
    if (index >= 1 && index <= int(std::size(kPresets))) {
        const Preset &preset = kPresets[index - 1];
        // The lookup turns the table's key into the actual characters, so the sets come from the
        // string table.
        m_fieldTopKinsokuChars->setText(localized(preset.top));
        m_fieldEndKinsokuChars->setText(localized(preset.end));
        m_fieldBurasagariChars->setText(localized(preset.hanging));
        m_fieldBunriKinshiChars->setText(localized(preset.unseparated));
    }
    // Filling the fields from code sends no editingFinished, so without these calls a preset would
    // be seen but not stored.
    topKinsokuChanged(m_fieldTopKinsokuChars);
    endKinsokuChanged(m_fieldEndKinsokuChars);
    burasagariChanged(m_fieldBurasagariChars);
    bunriKinshiChanged(m_fieldBunriKinshiChars);
}

// Must name each setting the pane stores; the popup has none to add.
QStringList Vx5WordwrapPrefView::revertKeys() const
{
    return {settingskey::topKinsokuCharacters, settingskey::endKinsokuCharacters,
            settingskey::burasagariCharacters, settingskey::bunriKinshiCharacters,
            settingskey::endKinsokuOption};
}
