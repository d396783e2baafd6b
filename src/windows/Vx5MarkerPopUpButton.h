// The toolbar's marker pop-up: six marker colours and "Clear", which removes the marker.
#pragma once

#include "windows/Vx6ToolbarPopupButton.h"

#include <QPointer>

class Vx6WindowController;

class Vx5MarkerPopUpButton : public Vx6ToolbarPopupButton
{
    Q_OBJECT
public:
    explicit Vx5MarkerPopUpButton(Vx6WindowController *windowController, QWidget *parent = nullptr);

    static constexpr int kColorCount = 7;
    static constexpr int kClearTag = 6;
    static QColor nthColor(int index);
    static QString nthColorName(int index);

    void setupMenuItems();
    void colorMenuSelected(QAction *entry);

private:
    QPointer<Vx6WindowController> m_windowController;
};
