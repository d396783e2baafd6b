/*
 * Fills a grid with one tool button per pane, either as a single sorted block or as one block per
 * category. showPanes empties the grid and then calls addGroup for each block; m_nextRow carries
 * the first free row from one block to the next. A click leaves as paneClicked with the pane's
 * identifier.
 */
#include "prefs/Vx6PrefOverview.h"

#include "platform/Localization.h"
#include "prefs/Vx6PrefPane.h"

#include <QCollator>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

Vx6PrefOverview::Vx6PrefOverview(QWidget *parent) : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(16, 12, 16, 16);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(2);
}

void Vx6PrefOverview::showPanes(const std::vector<const Vx6PrefPane *> &panes, bool byCategory)
{
    clear();
    if (!byCategory) {
        std::vector<const Vx6PrefPane *> sorted = panes;
        QCollator collator;
        // The stable sort keeps panes with equal labels in registration order.
        std::stable_sort(sorted.begin(), sorted.end(), [&](auto *a, auto *b) {
            return collator.compare(a->label(), b->label()) < 0;
        });
        addGroup(QString(), sorted);
        return;
    }
    // Categories appear in the order of their first pane: panes of A, B, A give group A with two
    // panes, then B.
    QStringList categories;
    for (const Vx6PrefPane *pane : panes) {
        if (!categories.contains(pane->category()))
            categories.append(pane->category());
    }
    for (const QString &category : categories) {
        std::vector<const Vx6PrefPane *> group;
        std::copy_if(panes.begin(), panes.end(), std::back_inserter(group),
                     [&](auto *pane) { return pane->category() == category; });
        addGroup(platform::localizedString(QStringLiteral("PrefToolBar"), category), group);
    }
}

void Vx6PrefOverview::clear()
{
    // A layout item does not own its widget, so both are deleted.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_nextRow = 0;
}

void Vx6PrefOverview::addGroup(const QString &title, const std::vector<const Vx6PrefPane *> &panes)
{
    // A separator goes before each block except the first.
    if (m_nextRow > 0) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        m_grid->addWidget(line, m_nextRow++, 0, 1, kColumns);
    }
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, this);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        m_grid->addWidget(heading, m_nextRow++, 0, 1, kColumns);
    }
    int column = 0;
    for (const Vx6PrefPane *pane : panes) {
        m_grid->addWidget(buttonFor(pane), m_nextRow, column);
        if (++column == kColumns) {
            column = 0;
            ++m_nextRow;
        }
    }
    // Steps past a partly filled row only. Eight panes starting at row 1 fill it, put two in row 2
    // and end at 3; six end at 2, because the loop has already moved on.
    if (column != 0)
        ++m_nextRow;
    // Shown now, not on the next pass of the event loop, so the window sizes itself to them.
    for (int i = 0; i < m_grid->count(); ++i) {
        if (QWidget *widget = m_grid->itemAt(i)->widget())
            widget->show();
    }
}

QWidget *Vx6PrefOverview::buttonFor(const Vx6PrefPane *pane)
{
    auto *button = new QToolButton(this);
    button->setObjectName(pane->identifier());
    button->setText(pane->label());
    button->setIcon(pane->icon());
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedWidth(96);
    button->setEnabled(pane->mainView() != nullptr);
    // Copied so that the click handler does not depend on the pane still existing.
    const QString identifier = pane->identifier();
    connect(button, &QToolButton::clicked, this,
            [this, identifier] { emit paneClicked(identifier); });
    return button;
}
