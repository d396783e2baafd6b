// Runs a menu command named by its title, as scripts ask: the first item of that title
// decides (a disabled one answers false even when a later item of the same title is enabled).
#pragma once

#include <QString>

class QMenuBar;
class Vx5Document;
class Vx6WindowController;

namespace Vx5MenuCommandRunner {

// With a document, a command the document answers runs on it, whichever document is in front.
bool executeMenuItem(QMenuBar *menuBar, Vx6WindowController *windowController, const QString &title,
                     Vx5Document *document);
// The same on the menu bar of the document's window, or of the front window without one.
bool executeMenuItem(const QString &title, Vx5Document *document);

} // namespace Vx5MenuCommandRunner
