// The named images of the toolbar items and controls, drawn once and kept.
#pragma once

#include <QIcon>
#include <QString>

namespace Vx6ToolbarImages {
// An empty icon for an unknown name.
QIcon image(const QString &name);
} // namespace Vx6ToolbarImages
