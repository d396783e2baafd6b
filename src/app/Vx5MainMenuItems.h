// The rows of the menu bar: title, tag, the command sent by name, shortcuts, submenus. Tags
// are fixed: validation and key bindings recognise items by them.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

struct Vx5MenuRow
{
    const char *title = nullptr; // nullptr: a separator
    int tag = 0;
    QByteArray selector;
    QList<QKeySequence> shortcuts;
    bool checkable = false;
    QColor swatch; // invalid: no swatch
    std::vector<Vx5MenuRow> submenu;

    bool isSeparator() const { return !title; }
    bool isSubmenu() const { return !submenu.empty(); }
};

struct Vx5MenuTable
{
    const char *title;
    int tag;
    std::vector<Vx5MenuRow> rows;
};

namespace Vx5MainMenuItems {
Vx5MenuTable fileMenu();
// The Edit menu in two parts: the Find submenu goes between them.
Vx5MenuTable editMenu();
std::vector<Vx5MenuRow> editMenuAfterFind();
Vx5MenuTable viewMenu();
Vx5MenuTable formatMenu();
Vx5MenuTable windowMenu();
Vx5MenuTable helpMenu();

// The text and marker colours of the colour items, by tag (invalid outside their ranges).
QColor menuColorForTag(int tag);
// Their English names, the keys of the "colorNameTable" strings.
QString menuColorNameForTag(int tag);
} // namespace Vx5MainMenuItems
