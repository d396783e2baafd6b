// The settings toggles as menu commands: each takes the menu item that sent it.
#include "document/Vx5Document.h"

#include "document/MenuItemTag.h"

// Connects menu actions to the document's own setting methods. Most slots ignore the item that
// sent them and forward to an overload without arguments, or pass a fixed number for the mode or
// unit. Only toggleShowsInvisible reads something from the item.
void Vx5Document::toggleAutoIndent(QAction *)
{
    toggleAutoIndent();
}
void Vx5Document::toggleHyphenation(QAction *)
{
    toggleHyphenation();
}
void Vx5Document::toggleEditable(QAction *)
{
    toggleEditable();
}
void Vx5Document::toggleShowsControlCharacters(QAction *)
{
    toggleShowsControlCharacters();
}
void Vx5Document::toggleShowsInvisible(QAction *sender)
{
    // The item's tag is the argument here, so an action wired to this slot needs its tag set.
    toggleShowsInvisible(menuItemTag(sender));
}
void Vx5Document::toggleInvisibles(QAction *)
{
    toggleInvisibles();
}
void Vx5Document::toggleNumberVisible(QAction *)
{
    toggleNumberVisible();
}
void Vx5Document::hideLineNumbers(QAction *)
{
    hideLineNumbers();
}
void Vx5Document::showNumbersInWide(QAction *)
{
    showNumbersInWide();
}
void Vx5Document::showNumbersInNarrow(QAction *)
{
    showNumbersInNarrow();
}
void Vx5Document::lineUnitToLine(QAction *)
{
    setLineNumberMode(0);
}
void Vx5Document::lineUnitToPara(QAction *)
{
    setLineNumberMode(1);
}
void Vx5Document::rulerButtonClicked(QAction *)
{
    rulerButtonClicked();
}
void Vx5Document::hideRuler(QAction *)
{
    // Runs the same call as the ruler button, so both commands have one effect.
    rulerButtonClicked();
}
void Vx5Document::rulerToPoint(QAction *)
{
    rulerToUnit(0);
}
void Vx5Document::rulerToCm(QAction *)
{
    rulerToUnit(1);
}
void Vx5Document::rulerToInch(QAction *)
{
    rulerToUnit(2);
}
void Vx5Document::rulerToChar(QAction *)
{
    rulerToUnit(3);
}
