/*
 * Edits the quoting prefix and its placement, and moves them between the controls and the user
 * defaults. The constructor loads no stored values, so dispCurrentStates() has to run before the
 * sheet is shown. setClicked() writes the controls back through getCurrentStates() and ends with
 * 1, while cancelClicked() ends with 0 and writes nothing. The default prefix is a second stored
 * value that its two buttons change at once, so Cancel does not undo them.
 */
#include "document/Vx5PrefixSheet.h"

#include "document/SheetFields.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>

using platform::localized;

namespace {
platform::UserDefaults &prefixSheetDefaults()
{
    return platform::UserDefaults::standard();
}
} // namespace

Vx5PrefixTextView::Vx5PrefixTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    QTextOption option = document()->defaultTextOption();
    // The new flags are added to those already set, so other text options of the document survive.
    option.setFlags(option.flags() | QTextOption::ShowTabsAndSpaces |
                    QTextOption::ShowLineAndParagraphSeparators);
    document()->setDefaultTextOption(option);
    QFont font(prefixSheetDefaults().stringForKey(settingskey::plainFontName));
    // A stored size of zero or less is no valid point size; the font then keeps the size it was
    // created with.
    if (const double size = prefixSheetDefaults().doubleForKey(settingskey::plainFontSize);
        size > 0)
        font.setPointSizeF(size);
    setFont(font);
    setUndoRedoEnabled(prefixSheetDefaults().boolForKey(settingskey::undoEnabled));
    // Tab enters a tab character, which a prefix may contain, instead of moving to the next
    // control.
    setTabChangesFocus(false);
    // Three lines and 8 pixels for the frame: a line spacing of 16 gives 56. It is measured after
    // setFont(), because the height depends on the font.
    setFixedHeight(fontMetrics().lineSpacing() * 3 + 8);
}

void Vx5PrefixTextView::setStringValue(const QString &value)
{
    setPlainText(value);
    selectAll();
}

void Vx5PrefixTextView::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Return and Enter are left unhandled so that they travel up to the dialog; with Alt
    // held they fall through to the line break below.
    if (isReturn && !(event->modifiers() & Qt::AltModifier)) {
        event->ignore(); // the dialog's default button answers it
        return;
    }
    if (isReturn) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Vx5PrefixTextView::focusInEvent(QFocusEvent *event)
{
    // The whole prefix is selected on entry, so typing replaces it.
    selectAll();
    QPlainTextEdit::focusInEvent(event);
}

void Vx5PrefixTextView::focusOutEvent(QFocusEvent *event)
{
    // Moving the cursor without keeping its anchor also drops the selection, so no highlight
    // remains in a field that has lost the focus.
    QTextCursor cursor = textCursor();
    cursor.setPosition(0);
    setTextCursor(cursor);
    QPlainTextEdit::focusOutEvent(event);
}

Vx5PrefixSheet::Vx5PrefixSheet(QWidget *parent)
    : QDialog(parent), m_fieldPrefix(new Vx5PrefixTextView(this)),
      m_chkboxAfterIndent(new QCheckBox(localized("Put the prefix after the indent"), this))
{
    setObjectName(QStringLiteral("prefixSheet"));
    setWindowTitle(localized("Prefix"));
    m_fieldPrefix->setObjectName(QStringLiteral("fieldPrefix"));
    m_chkboxAfterIndent->setObjectName(QStringLiteral("chkboxAfterIndent"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized("Prefix:"), this));
    layout->addWidget(m_fieldPrefix);
    layout->addWidget(m_chkboxAfterIndent);
    auto *defaultsRow = new QHBoxLayout;
    auto *setToDefault = new QPushButton(localized("Set to Default"), this);
    setToDefault->setObjectName(QStringLiteral("setToDefaultButton"));
    // Push buttons in a dialog are auto-default at first and take over Return while focused.
    // Turning that off here and for the revert button keeps Return with the sheet's default
    // button.
    setToDefault->setAutoDefault(false);
    auto *revertToDefault = new QPushButton(localized("Revert to Default"), this);
    revertToDefault->setObjectName(QStringLiteral("revertToDefaultButton"));
    revertToDefault->setAutoDefault(false);
    defaultsRow->addWidget(setToDefault);
    defaultsRow->addWidget(revertToDefault);
    defaultsRow->addStretch(1);
    layout->addLayout(defaultsRow);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *set = sheetfields::addButton(this, buttons, localized("Set"), true);
    set->setObjectName(QStringLiteral("setButton"));
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5PrefixSheet::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5PrefixSheet::setClicked);
    connect(setToDefault, &QPushButton::clicked, this, &Vx5PrefixSheet::setToDefaultClicked);
    connect(revertToDefault, &QPushButton::clicked, this, &Vx5PrefixSheet::revertToDefaultClicked);
}

void Vx5PrefixSheet::dispCurrentStates()
{
    m_fieldPrefix->setStringValue(prefixSheetDefaults().stringForKey(settingskey::prefixString));
    m_chkboxAfterIndent->setChecked(
        prefixSheetDefaults().boolForKey(settingskey::prefixAfterIndent));
}

void Vx5PrefixSheet::getCurrentStates()
{
    // Each write keeps only what differs from the factory value.
    prefixSheetDefaults().setString(settingskey::prefixString, m_fieldPrefix->stringValue());
    prefixSheetDefaults().setBool(settingskey::prefixAfterIndent, m_chkboxAfterIndent->isChecked());
}

// The values are stored before the sheet closes, so code that reacts to the result 1 already reads
// the new prefix.
void Vx5PrefixSheet::setClicked()
{
    getCurrentStates();
    done(1);
}

void Vx5PrefixSheet::cancelClicked()
{
    done(0);
}

// Only the offered default changes here; the prefix in use stays as stored until Set is clicked.
void Vx5PrefixSheet::setToDefaultClicked()
{
    prefixSheetDefaults().setString(settingskey::prefixDefault, m_fieldPrefix->stringValue());
}

void Vx5PrefixSheet::revertToDefaultClicked()
{
    m_fieldPrefix->setStringValue(prefixSheetDefaults().stringForKey(settingskey::prefixDefault));
    prefixSheetDefaults().removeObject(settingskey::prefixDefault);
    m_chkboxAfterIndent->setChecked(
        prefixSheetDefaults().boolForKey(settingskey::prefixAfterIndent));
}
