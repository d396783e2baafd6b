/*
 * Asks for a name, stores the current targets under it and keeps one menu item for each set. The
 * constructor fills the menu from the stored names; after that OK adds an item only for a name the
 * menu lacks, and removeSetForKey takes set and item away together. Items are found by the name
 * kept in a property, since their titles are altered for display.
 */
#include "find/multifile/Vx5AddFileSetPanel.h"

#include "find/FindPanelText.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kSetNameProperty = "fileSetName";

} // namespace

Vx5AddFileSetPanel::Vx5AddFileSetPanel(MultiFileSets sets, QMenu *fileSetsMenu,
                                       TargetsSource targets, QWidget *parent)
    : QDialog(parent), m_sets(std::move(sets)), m_menu(fileSetsMenu), m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("addFileSetPanel"));
    setWindowTitle(tr("Add File Set"));
    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("nameField"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    connect(m_okButton, &QPushButton::clicked, this, &Vx5AddFileSetPanel::okButtonClicked);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &Vx5AddFileSetPanel::cancelButtonClicked);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Name of the file set:")));
    layout->addWidget(m_nameField);
    layout->addWidget(buttons);
    for (const QString &name : m_sets.names())
        addMenuItem(name);
}

void Vx5AddFileSetPanel::beginSheet(QWidget *window)
{
    m_nameField->clear();
    setWindowModality(Qt::WindowModal);
    // Becomes null if the window is destroyed while the sheet is up, and the handler then does
    // nothing.
    QPointer<QWidget> carrier = window;
    // The same sheet is shown again and again, so the handler of the last showing has to go or
    // they would pile up. This drops every connection to finished, whoever made it.
    disconnect(this, &QDialog::finished, nullptr, nullptr);
    connect(this, &QDialog::finished, this, [carrier] {
        if (carrier) {
            carrier->raise();
            carrier->activateWindow();
        }
    });
    open();
}

void Vx5AddFileSetPanel::okButtonClicked()
{
    const QString name = m_nameField->text();
    if (name.isEmpty()) {
        platform::Alert::beep();
    } else {
        if (!menuItemOfSet(name))
            addMenuItem(name);
        // The targets are asked for now, at OK, so the set holds the list as it stands at this
        // moment.
        m_sets.setSet(name, m_targets ? m_targets() : QStringList());
    }
    done(1);
}

void Vx5AddFileSetPanel::cancelButtonClicked()
{
    done(0);
}

void Vx5AddFileSetPanel::removeSetForKey(const QString &name)
{
    m_sets.removeSetForKey(name);
    if (QAction *item = menuItemOfSet(name)) {
        m_menu->removeAction(item);
        // Deleted later because the removal can run inside the menu's triggered signal for this
        // very item.
        item->deleteLater();
    }
}

QString Vx5AddFileSetPanel::setNameOfItem(const QAction *item)
{
    return item ? item->property(kSetNameProperty).toString() : QString();
}

void Vx5AddFileSetPanel::addMenuItem(const QString &name)
{
    if (!m_menu)
        return;
    QString title = name;
    // A menu takes a single & as a shortcut mark, so "R&D" becomes "R&&D" in the title; the
    // property below keeps the plain name.
    QAction *item = m_menu->addAction(title.replace(QLatin1Char('&'), QLatin1String("&&")));
    item->setProperty(kSetNameProperty, name);
}

QAction *Vx5AddFileSetPanel::menuItemOfSet(const QString &name) const
{
    if (!m_menu)
        return nullptr;
    for (QAction *item : m_menu->actions()) {
        // The menu's own items answer an empty name here, so an empty name would match them;
        // okButtonClicked turns it away before asking.
        if (setNameOfItem(item) == name)
            return item;
    }
    return nullptr;
}
