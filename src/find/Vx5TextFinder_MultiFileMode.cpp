// Multi-file mode: the box turns the panel's Find All and Replace All to the drawer's files.
#include "find/Vx5TextFinder.h"

#include "find/Vx5FindPanelControls.h"

void Vx5TextFinder::setMultiFileMode(bool on)
{
    loadUI();
    if (!m_panel)
        return;
    m_panel->showMultiFileMode(on);
    // The titles and the scope row follow the box.
    changeFindOptions(optionWordFromPanel());
}

void Vx5TextFinder::multiFileChkBoxClicked(bool checked)
{
    setMultiFileMode(checked);
}

void Vx5TextFinder::drawerDidClose()
{
    // Titles and Return go back with the box, so a button never names a run it would not start.
    setMultiFileMode(false);
}
