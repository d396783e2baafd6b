/*
 * Fills a combo box from the scale factor table so that item index and table index are the same
 * number, and turns a chosen index back into a factor through that table. A choice by the user is
 * passed on as a signal carrying the factor, while selecting from code emits none.
 */
#include "views/ScalePopUpButton.h"

#include "views/ScaleFactorTable.h"

using views::ScaleFactorTable;

ScalePopUpButton::ScalePopUpButton(QWidget *parent) : QComboBox(parent)
{
    QFont labelFont = font();
    labelFont.setPointSizeF(10);
    setFont(labelFont);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    for (int item = 0; item < ScaleFactorTable::count(); ++item)
        addItem(ScaleFactorTable::titleAt(item), ScaleFactorTable::factorAt(item));
    connect(this, &QComboBox::activated, this,
            [this](int item) { emit scaleMenuSelected(ScaleFactorTable::factorAt(item)); });
}

void ScalePopUpButton::selectItemWithFactor(float factor)
{
    const int item = ScaleFactorTable::itemForFactor(factor);
    if (item >= 0)
        setCurrentIndex(item);
}

float ScalePopUpButton::selectedScaleFactor() const
{
    // With nothing selected the index is -1, so 1.0 stands in for a table lookup.
    return currentIndex() < 0 ? 1.0f : ScaleFactorTable::factorAt(currentIndex());
}

float ScalePopUpButton::adjustScaleFactor(float factor)
{
    return ScaleFactorTable::adjustScaleFactor(factor);
}
