/*
 * Builds the labelled and named widgets that a preferences tab is put together from. Each builder
 * creates its widget under the parent it is given, so Qt's parent deletes it and the caller keeps
 * only a plain pointer. Object names are set from the caller's text unchanged, while titles given
 * as plain C strings go through localization first.
 */
#include "prefs/NewDocPrefControls.h"

#include "document/SheetFields.h"
#include "platform/Localization.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace newdocprefcontrols {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QCheckBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox *popUp(QWidget *parent, const char *name, const QStringList &items)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(QString::fromLatin1(name));
    popup->addItems(items);
    return popup;
}

QLineEdit *numberField(QWidget *parent, const char *name)
{
    QLineEdit *field = sheetfields::makeNumberField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(90);
    return field;
}

QLineEdit *readOnlyField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFrame(false);
    return field;
}

QButtonGroup *radioGroup(QWidget *parent, const char *name, const QStringList &titles,
                         const QList<int> &ids, QGridLayout *grid, int row, int columns)
{
    auto *group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name));
    // Buttons fill the grid row by row. With row 3 and 2 columns, the button at i = 3 lands in row
    // 3 + 3 / 2 = 4, column 3 % 2 = 1. The ids list must be at least as long as the titles, and
    // columns must not be zero.
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QRadioButton(titles[i], parent);
        button->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(name)).arg(ids[i]));
        group->addButton(button, ids[i]);
        grid->addWidget(button, row + i / columns, i % columns);
    }
    return group;
}

QString fontDescription(const QFont &font)
{
    // The size has one decimal, so 12 points in Courier reads "Courier - 12.0". A font sized in
    // pixels has no point size, and Qt then answers -1.
    return QStringLiteral("%1 - %2").arg(font.family()).arg(font.pointSizeF(), 3, 'f', 1);
}

QPushButton *pushButton(QWidget *parent, const char *name, const char *title)
{
    auto *push = new QPushButton(platform::localized(title), parent);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

QLabel *label(QWidget *parent, const char *title)
{
    return new QLabel(platform::localized(title), parent);
}

void addRevertButton(QGridLayout *grid, QWidget *tab, const char *name,
                     const std::function<void(QObject *sender)> &revert)
{
    QPushButton *revertButton = pushButton(tab, name, "Revert to Defaults");
    QObject::connect(revertButton, &QPushButton::clicked, tab,
                     [revert, revertButton] { revert(revertButton); });
    // The row count is taken before anything is added: with 5 rows, the empty row 5 takes the
    // spare height and the button goes to row 6, across the full width. Call this after the tab's
    // other controls are in the grid, or they would not be counted.
    const int row = grid->rowCount();
    grid->setRowStretch(row, 1);
    grid->addWidget(revertButton, row + 1, 0, 1, -1, Qt::AlignRight);
}

} // namespace newdocprefcontrols
