// The search field at the top of the Help menu: Return triggers the item, whose command looks
// the field's word up in the manual.
#pragma once

#include <QWidgetAction>

class QLineEdit;
class QMenu;

class Vx5HelpSearch : public QWidgetAction
{
    Q_OBJECT
public:
    explicit Vx5HelpSearch(QObject *parent);

    // Puts the field before the first item of the Help menu.
    static Vx5HelpSearch *installInHelpMenu(QMenu *helpMenu);
    QString searchString() const;

protected:
    QWidget *createWidget(QWidget *parent) override;
};
