// The toolbar's index pop-up: every place the auto-index rows find in the window's current
// document, in text order; choosing one selects it. The items are built again whenever the
// menu opens after the document, its text or its rows changed.
#pragma once

#include "windows/Vx6ToolbarPopupButton.h"

#include <QPointer>
#include <QVariantList>

class Vx5Document;
class Vx6WindowController;

class Vx6AutoIndexPopupButton : public Vx6ToolbarPopupButton
{
    Q_OBJECT
public:
    explicit Vx6AutoIndexPopupButton(Vx6WindowController *windowController,
                                     QWidget *parent = nullptr);

    // Builds the items when needed; false when there are none.
    bool menuNeedsUpdate();
    void indexMenuItemSelected(QAction *item);
    // A beep and the question whether to open the auto-index preferences.
    void noItemsAlert();

private:
    void rebuildItems();

    Vx6WindowController *m_windowController;
    QPointer<Vx5Document> m_document;
    qsizetype m_lastDocSize = -1;
    int m_lastChangeCount = -1;
    QVariantList m_rows;
    bool m_hasItems = false;
};
