// The key-state tests of views, commands and long loops. Command is Ctrl and Option is Alt here.
#pragma once

bool CheckShiftKey();
bool CheckControlKey(); // the Meta key (Control of the original keyboard layout)
bool CheckOptionKey();
bool CheckCommandKey();
// Ctrl+period held down: long loops poll it to let the user stop them.
bool CheckStopKey();
