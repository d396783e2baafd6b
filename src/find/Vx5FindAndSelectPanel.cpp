/*
 * Builds a floating tool window with the controls for a find-and-select run. The constructor
 * creates and names the controls, puts the two scope buttons in one group, then nests rows of
 * layouts into a single column. It connects no signals and fills neither the history nor the
 * pattern pop-up; that is left to the code that uses the accessors.
 */
#include "find/Vx5FindAndSelectPanel.h"

#include "find/Vx5FindTextView.h"
#include "platform/Localization.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::localized;

namespace {
// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}
} // namespace

Vx5FindAndSelectPanel::Vx5FindAndSelectPanel(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FindAndSelect"));
    setWindowTitle(localized("Find and Select"));
    // The widgets start without a parent and get the panel as theirs once their layouts are joined
    // to the top one at the end. One left out of the layouts would not be deleted with the panel.
    m_findTextField = named(new Vx5FindTextView, "findTextField");
    m_findTextField->setMinimumSize(320, 48);
    m_popFindHistory = named(new QComboBox, "popFindHistory");
    m_popFindPatterns = named(new QComboBox, "popFindPatterns");
    m_regExpHelp = named(new QToolButton, "regExpHelpButton");
    m_regExpHelp->setText(QStringLiteral("?"));
    m_regExpHelp->setToolTip(localized("Regular Expression Help"));
    m_ignoreCase = named(new QCheckBox(localized("Ignore Case")), "ignoreCaseChkbox");
    m_regularExp = named(new QCheckBox(localized("Regular Expression")), "regularExpChkbox");
    m_findOption = named(new QComboBox, "findOptionMenu");
    m_findOption->addItems(
        {localized("Contains"), localized("Starts With"), localized("Whole Word")});
    // A button group is not a widget and no layout adopts it, so it gets its parent here.
    m_scope = new QButtonGroup(this);
    auto *wholeText = named(new QRadioButton(localized("Entire Document")), "scopeWholeText");
    auto *selection = named(new QRadioButton(localized("Selection")), "scopeSelection");
    // checkedId() gives 42 for the whole text, 0 for the selection and -1 while neither is
    // checked, which is how both start.
    m_scope->addButton(wholeText, kWholeTextTag);
    m_scope->addButton(selection, 0);
    m_selectionType = named(new QComboBox, "selectionTypeMenu");
    // The order has to follow Vx5FindAndSelectSearch::SelectionType, whose values are these item
    // indexes: item 2 is MatchParagraphs.
    m_selectionType->addItems({localized("Matches"), localized("Between Matches"),
                               localized("Paragraphs with Matches"),
                               localized("Paragraphs without Matches")});
    m_message = named(new QLabel, "messageTextField");
    m_findAndSelect = named(new QPushButton(localized("Select")), "findAndSelectButton");
    m_findAndSelect->setDefault(true);

    auto *options = new QHBoxLayout;
    options->addWidget(m_ignoreCase);
    options->addWidget(m_regularExp);
    options->addWidget(m_regExpHelp);
    options->addWidget(m_findOption);
    options->addStretch();
    auto *scope = new QHBoxLayout;
    scope->addWidget(wholeText);
    scope->addWidget(selection);
    scope->addStretch();
    auto *form = new QFormLayout;
    form->addRow(localized("History:"), m_popFindHistory);
    form->addRow(localized("Patterns:"), m_popFindPatterns);
    form->addRow(localized("Search in:"), scope);
    form->addRow(localized("Select:"), m_selectionType);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 1);
    bottom->addWidget(m_findAndSelect);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_findTextField);
    layout->addLayout(options);
    layout->addLayout(form);
    layout->addLayout(bottom);
}
