#include "app/Vx5MainMenu_Recent.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5DocumentController.h"
#include "names/Vx5MenuTags.h"
#include "platform/Localization.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

using platform::localized;

namespace {
Vx5DocumentController *controller()
{
    return Vx5DocumentController::sharedDocumentController();
}

// Fixed items carry a tag other than 0; the generated ones go after the anchors 100 and 200.
QAction *addSeparator(QMenu *menu, int tag)
{
    QAction *separator = menu->addSeparator();
    separator->setData(tag);
    return separator;
}

// Alt held while choosing removes an item; a menu would otherwise close when Alt goes down.
class AltKeepsMenuOpen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return key && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt;
    }
};

QMenu *makeOpenRecentMenu(QMenu *fileMenu)
{
    QMenu *recent = fileMenu->addMenu(localized("Open Recent"));
    recent->setObjectName(QStringLiteral("openRecentMenu"));
    recent->installEventFilter(new AltKeepsMenuOpen(recent));
    addSeparator(recent, menutag::file::recentLocalAnchor);
    addSeparator(recent, menutag::file::recentRemoteAnchor);
    addSeparator(recent, menutag::file::recentClearAnchor);
    QAction *clear = recent->addAction(localized("Clear Menu"));
    clear->setObjectName(QStringLiteral("clearRecentDocuments"));
    clear->setData(menutag::file::recentClear);
    QObject::connect(clear, &QAction::triggered, clear,
                     [clear] { controller()->clearRecentDocuments(clear); });
    // Files deleted meanwhile leave the menu before it shows.
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, clear] {
        controller()->updateRecentMenu();
        const bool empty =
            controller()->recentLocalUrls().isEmpty() && controller()->recentRemoteUrls().isEmpty();
        clear->setEnabled(!empty);
    });
    controller()->registerRecentMenu(recent);
    return recent;
}
// The items belong beside Open...; they were appended, so move them there when it exists.
void placeAfterOpenItem(QMenu *fileMenu, const QList<QAction *> &items)
{
    const QList<QAction *> actions = fileMenu->actions();
    qsizetype open = 0;
    while (open < actions.size() && actions.at(open)->data() != QVariant(menutag::file::open))
        ++open;
    if (open + 1 >= actions.size() - items.size())
        return;
    QAction *before = actions.at(open + 1);
    for (QAction *item : items) {
        fileMenu->removeAction(item);
        fileMenu->insertAction(before, item);
    }
}
} // namespace

namespace Vx5MainMenu {

void installRecentItems(QMenu *fileMenu)
{
    makeOpenRecentMenu(fileMenu);
    QMenu *templates = fileMenu->addMenu(localized("New from Template"));
    templates->setObjectName(QStringLiteral("templatesMenu"));
    controller()->registerTemplatesMenu(templates);
    QAction *location = fileMenu->addAction(localized("Open Location..."));
    location->setObjectName(QStringLiteral("orderFrontLocationPanel"));
    // Named for validation too, which otherwise disables an item that answers to no command.
    Vx5CommandForwarding::setSelector(location, "orderFrontLocationPanel");
    QObject::connect(location, &QAction::triggered, location,
                     [location] { controller()->orderFrontLocationPanel(location); });
    placeAfterOpenItem(fileMenu, {fileMenu->actions().mid(fileMenu->actions().size() - 3)});
}

} // namespace Vx5MainMenu
