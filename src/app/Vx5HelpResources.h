// The help documents shipped beside the program: "help/VelloxXHelp.rtf" next to the
// executable (the build copies the folder there). Tests point the folder elsewhere.
#pragma once

#include <QString>

namespace Vx5HelpResources {
QString folder();
void setFolder(const QString &folder);
// The path of a help document, or an empty text when it is not there.
QString pathOf(const QString &fileName);
inline const QString kManual = QStringLiteral("VelloxXHelp.rtf");
} // namespace Vx5HelpResources
