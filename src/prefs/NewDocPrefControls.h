// Small builders for the controls of the New Document pane: each control carries the name the
// pane's settings know it by, so a test or a script finds it as the user sees it.
#pragma once

#include "platform/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFont;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace newdocprefcontrols {

// The settings the pane edits.
using platform::defaults;

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &title);
QComboBox *popUp(QWidget *parent, const char *name, const QStringList &items);
QLineEdit *numberField(QWidget *parent, const char *name);
// A shown-only field.
QLineEdit *readOnlyField(QWidget *parent, const char *name);
// Radio buttons laid into a grid from the given row, in the given number of columns; the
// ids are the given ones.
QButtonGroup *radioGroup(QWidget *parent, const char *name, const QStringList &titles,
                         const QList<int> &ids, QGridLayout *grid, int row, int columns);

// "name - size" of a font, as the font fields show it.
QString fontDescription(const QFont &font);
QPushButton *pushButton(QWidget *parent, const char *name, const char *title);
// A localized label.
QLabel *label(QWidget *parent, const char *title);
// A revert button at the foot of a tab; the action gets the button as its sender.
void addRevertButton(QGridLayout *grid, QWidget *tab, const char *name,
                     const std::function<void(QObject *sender)> &revert);

} // namespace newdocprefcontrols
