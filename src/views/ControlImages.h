// The small images of the panes' controls, by name ("OpenRuler", "SplitButton", …): the
// resource ":/images/<name>.png" when present, else a plain drawing.
#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;

namespace views {
QIcon controlImage(const QString &name);
// Gives the button the image and remembers its name in the property "imageName".
void setControlImage(QAbstractButton *button, const QString &name);
} // namespace views
