/*
 * Builds the tab's widgets and lays them out: the pairs table on top, one row of buttons below. No
 * button is connected here, and the Load menu starts empty, so whoever owns the tab reaches the
 * controls through the accessors to fill and connect them.
 */
#include "find/Vx5MultiReplaceTab.h"

#include "find/FindPanelText.h"
#include "find/Vx5MultiReplaceTableView.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *smallButton(const QString &title, const char *name, const QString &tip)
{
    auto *button = new QToolButton;
    button->setText(title);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // Without focus of its own, a click on the button leaves the keyboard focus in the table.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

Vx5MultiReplaceTab::Vx5MultiReplaceTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiReplaceTab"));
    m_tableView = new Vx5MultiReplaceTableView;
    m_plus = smallButton(QStringLiteral("+"), "plusButton", tr("Insert a row"));
    m_minus = smallButton(QString(QChar(0x2212)), "minusButton", tr("Delete the selected rows"));
    m_loadPullDown = smallButton(tr("Load"), "multiReplaceLoadPullDown", tr("Load a pairs file"));
    // A press opens the menu at once; the button has no separate click action.
    m_loadPullDown->setPopupMode(QToolButton::InstantPopup);
    m_loadPullDown->setMenu(new QMenu(m_loadPullDown));
    m_save = new QPushButton(tr("Save..."));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_clear = new QPushButton(tr("Clear"));
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_replace = new QPushButton(tr("Replace"));
    m_replace->setObjectName(QStringLiteral("multiReplaceButton"));

    auto *rows = new QHBoxLayout;
    rows->addWidget(m_plus);
    rows->addWidget(m_minus);
    rows->addSpacing(12);
    rows->addWidget(m_loadPullDown);
    rows->addWidget(m_save);
    rows->addWidget(m_clear);
    rows->addStretch();
    rows->addWidget(m_replace);
    // Setting the layout on the tab makes it the parent of the widgets created above without one,
    // so they are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tableView, 1);
    layout->addLayout(rows);
}
