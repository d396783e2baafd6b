// Enabling a grouping box as a whole: every control inside it, at any depth, is enabled or
// disabled, and its labels take the text colour of enabled or disabled controls.
#pragma once

class QWidget;

namespace platform {

void SetEnabledSubviews(QWidget *view, bool flag);
// The box itself keeps its own state; only what it holds changes.
void setBoxEnabled(QWidget *box, bool flag);

} // namespace platform
