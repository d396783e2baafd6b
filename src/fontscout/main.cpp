// Fontscout: shows the font, size and colour of styled text on the clipboard and tries
// installed fonts on a sample text.
#include "fontscout/FontscoutWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fontscout"));
    QApplication::setDesktopFileName(QStringLiteral("org.vellox.Fontscout"));
    FontscoutWindow window;
    // The font list is filled before the window first shows.
    window.start();
    window.show();
    return QApplication::exec();
}
