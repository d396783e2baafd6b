// The toolbar's text-colour pop-up: sixteen named colours with swatches and "Other Color",
// which opens the shared colour panel on the current document's first text view.
#pragma once

#include "windows/Vx6ToolbarPopupButton.h"

#include <QPointer>

class Vx6WindowController;

class Vx5ColorPopUpButton : public Vx6ToolbarPopupButton
{
    Q_OBJECT
public:
    explicit Vx5ColorPopUpButton(Vx6WindowController *windowController, QWidget *parent = nullptr);

    static constexpr int kColorCount = 16;
    static QColor nthColor(int index);
    static QString nthColorName(int index);
    // A 20 × 12 swatch outlined in black.
    static QIcon swatch(const QColor &color);

    void setupMenuItems();
    void colorMenuSelected(QAction *entry);
    void otherColorSelected();

private:
    QPointer<Vx6WindowController> m_windowController;
};
