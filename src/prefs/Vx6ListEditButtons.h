// The row of buttons under a list that a pane edits: add, delete, a samples pull-down, import
// and export. The buttons are named for tests ("addButton", "delButton", "importButton",
// "exportButton") and never take Return from the dialog they sit in.
#pragma once

#include <functional>

class QHBoxLayout;
class QWidget;

struct Vx6ListEditActions
{
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> importList;
    std::function<void()> exportList;
};

QHBoxLayout *makeListEditButtons(QWidget *owner, const Vx6ListEditActions &actions,
                                 QWidget *samples);
