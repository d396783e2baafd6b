/*
 * Holds the format pop-up for the accessories derived from it, which supply the items and decide
 * in formatChanged() what a choice means for the panel. Choices are carried as tags, so items can
 * be removed without changing what the others stand for.
 */
#include "document/Vx5SaveFormatAccessory.h"

#include "document/Vx5SavePanel.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QFormLayout>

Vx5SaveFormatAccessory::Vx5SaveFormatAccessory(const QList<Item> &items, const QString &popupName,
                                               QWidget *parent)
    : QWidget(parent), m_popup(new QComboBox(this))
{
    m_popup->setObjectName(popupName);
    for (const auto &[title, tag] : items)
        m_popup->addItem(title, tag);
    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(platform::localized("Format:"), m_popup);
    // The activated signal comes from the user's choice only, so a preselection through
    // selectTag() does not alter the panel's extension.
    connect(m_popup, &QComboBox::activated, this, [this] { formatChanged(); });
}

int Vx5SaveFormatAccessory::selectedTag() const
{
    return m_popup->currentData().toInt();
}

// Items are found by tag, never by position.
void Vx5SaveFormatAccessory::selectTag(int tag)
{
    const int index = m_popup->findData(tag);
    if (index >= 0)
        m_popup->setCurrentIndex(index);
}

void Vx5SaveFormatAccessory::keepOnlyTags(const QList<int> &tags)
{
    if (tags.isEmpty())
        return;
    // Runs backwards because a removal shifts the later items down: after removing 4, the old 5
    // sits at 4 and has already been checked.
    for (int index = m_popup->count() - 1; index >= 0; --index) {
        if (!tags.contains(m_popup->itemData(index).toInt()))
            m_popup->removeItem(index);
    }
}

void Vx5SaveFormatAccessory::setPanel(Vx5SavePanel *panel)
{
    m_panel = panel;
}

Vx5SavePanel *Vx5SaveFormatAccessory::panel() const
{
    return m_panel;
}
