// The encodings panel and the encoding pop-ups driven as the user drives them.
#pragma once

#include "document/Vx5EncodingsPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace encodingdriving {

// The panel's row of the encoding; nullptr when it has none.
inline QListWidgetItem *panelRow(platform::StringEncoding encoding)
{
    QListWidget *list = Vx5EncodingsPanel::sharedPanel()->checklist();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).value<quint32>() == platform::numberOf(encoding))
            return list->item(i);
    }
    return nullptr;
}

// Chooses an item from the pop-up's open list with the mouse.
inline void chooseItem(QComboBox *popUp, int index)
{
    popUp->showPopup();
    QAbstractItemView *view = popUp->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QPoint centre = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace encodingdriving
