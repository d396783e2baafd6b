// The images of the preferences toolbar and overview, by their image names. A name with no
// image gives a null icon.
#pragma once

#include <QIcon>
#include <QString>

namespace Vx6PrefIcons {

QIcon imageNamed(const QString &name);

} // namespace Vx6PrefIcons
