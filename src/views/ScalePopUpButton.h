// The zoom pop-up: one item per zoom factor of the table, titled with its percentage.
#pragma once

#include <QComboBox>

class ScalePopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit ScalePopUpButton(QWidget *parent = nullptr);

    // Selects the item of factor f (within one per cent); no match leaves the selection alone.
    void selectItemWithFactor(float factor);
    float selectedScaleFactor() const;
    // The first table factor not greater than f; the smallest factor for any f below them all.
    static float adjustScaleFactor(float factor);

signals:
    // The user chose an item.
    void scaleMenuSelected(float factor);
};
