#include "prefs/Vx6PrefCommitWalk.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace Vx6PrefCommitWalk {

namespace {

void walkChildren(QWidget *view);

void commitOne(QWidget *child)
{
    if (auto *field = qobject_cast<QLineEdit *>(child)) {
        // Only what the user typed: a value shown rounded or in another unit stays unstored.
        if (!field->isReadOnly() && field->isModified())
            emit field->editingFinished();
        return;
    }
    if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(child)) {
        if (!spinBox->isReadOnly()) {
            spinBox->interpretText();
            emit spinBox->editingFinished();
        }
        return;
    }
    if (qobject_cast<QComboBox *>(child))
        return; // its line edit is no field of the pane's own
    if (auto *tabs = qobject_cast<QTabWidget *>(child)) {
        for (int i = 0; i < tabs->count(); ++i)
            commitEditingFields(tabs->widget(i));
        return;
    }
    walkChildren(child);
}

void walkChildren(QWidget *view)
{
    const QList<QWidget *> children =
        view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        commitOne(child);
}

} // namespace

void commitEditingFields(QWidget *view)
{
    if (view)
        walkChildren(view);
}

} // namespace Vx6PrefCommitWalk
