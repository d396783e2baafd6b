// Writes the values typed into a pane and not yet confirmed: every editable line edit the user
// typed into and every spin box under a view, at any depth and on every tab page, gets its
// editing-finished signal, which the pane's fields answer by storing their value.
#pragma once

class QWidget;

namespace Vx6PrefCommitWalk {

void commitEditingFields(QWidget *view);

} // namespace Vx6PrefCommitWalk
