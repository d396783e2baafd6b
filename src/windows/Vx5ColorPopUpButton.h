// The toolbar's text-colour pop-up: sixteen named colours with swatches and "Other Color",
// which opens the shared colour panel on the current document's first text view.
#pragma once

#include "windows/Vx6ToolbarPopupButton.h"

#include <QPointer>

#include <functional>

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
    // One entry a colour (tag = index), titled from "colorNameTable", each choice to chosen.
    static void addColorEntries(Vx6ToolbarPopupButton *button, int count, QColor (*colorOf)(int),
                                QString (*nameOf)(int),
                                const std::function<void(QAction *)> &chosen);

    void setupMenuItems();
    void colorMenuSelected(QAction *entry);
    void otherColorSelected();

private:
    QPointer<Vx6WindowController> m_windowController;
};
