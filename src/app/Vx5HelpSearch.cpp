/*
 * Puts a line edit into a menu as an action and gives it the focus when the menu opens. Return
 * triggers the action, and its handler can then read the text through searchString().
 */
#include "app/Vx5HelpSearch.h"

#include "platform/Localization.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

Vx5HelpSearch::Vx5HelpSearch(QObject *parent) : QWidgetAction(parent)
{
    setText(platform::localized("Vellox Help Search Field"));
    setObjectName(QStringLiteral("velloxHelpSearchField"));
}

Vx5HelpSearch *Vx5HelpSearch::installInHelpMenu(QMenu *helpMenu)
{
    auto *search = new Vx5HelpSearch(helpMenu);
    const QList<QAction *> items = helpMenu->actions();
    // With a null position insertAction() appends, which covers an empty menu.
    helpMenu->insertAction(items.isEmpty() ? nullptr : items.first(), search);
    // Typing goes into the field as soon as the menu is open.
    connect(helpMenu, &QMenu::aboutToShow, search, [helpMenu, search] {
        // The zero delay puts this off until the event loop runs again, after the menu has been
        // shown.
        QTimer::singleShot(0, search, [helpMenu, search] {
            helpMenu->setActiveAction(search);
            if (QWidget *field = helpMenu->findChild<QLineEdit *>())
                field->setFocus(Qt::PopupFocusReason);
        });
    });
    return search;
}

QWidget *Vx5HelpSearch::createWidget(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(platform::localized("Search Help"));
    field->setClearButtonEnabled(true);
    field->setMinimumWidth(180);
    connect(field, &QLineEdit::returnPressed, this, &QAction::trigger);
    return field;
}

QString Vx5HelpSearch::searchString() const
{
    // Reads the first field created, should the action sit in several places; with none the result
    // is empty.
    const QList<QWidget *> fields = createdWidgets();
    auto *field = fields.isEmpty() ? nullptr : qobject_cast<QLineEdit *>(fields.first());
    return field ? field->text() : QString();
}
