/*
 * Builds the Find submenu from a table of commands and connects them to the shared text finder. A
 * chosen item loads the finder's interface, then either brings up the find panel or sends the
 * named command. Each time the submenu is about to show, its items are enabled or disabled by
 * asking whether the finder has a method of that name and whether it validates the item. The
 * selector stored as a property on each item links the two paths.
 */
#include "app/Vx5MainMenu_Find.h"

#include "find/Vx5FindPanelController.h"
#include "find/Vx5TextFinder.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QMenuBar>

namespace {
// One row of the submenu. A null title makes a separator, and the other fields are then ignored.
struct FindCommand
{
    const char *title;
    const char *selector; // the find model's command; nullptr for the panel
    int tag;              // 0: none
    QKeySequence shortcut;
};

// Finds the Edit menu by object name or by its localized title without the mnemonic mark, so a
// menu built elsewhere is reused and not doubled. If neither matches, it makes one.
QMenu *editMenuOf(QMenuBar *bar)
{
    for (QAction *action : bar->actions()) {
        QMenu *menu = action->menu();
        if (menu && (menu->objectName() == QLatin1String("editMenu") ||
                     menu->title().remove(u'&') == platform::localized("Edit")))
            return menu;
    }
    auto *edit = new QMenu(platform::localized("&Edit"), bar);
    edit->setObjectName(QStringLiteral("editMenu"));
    // With File and View present, Edit goes before View and becomes the second menu. With one menu
    // or none, the nullptr makes insertMenu append.
    const QList<QAction *> menus = bar->actions();
    // After the File menu, where the desktop puts it.
    bar->insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, edit);
    return edit;
}

// Looks the command up in the finder's meta-object: "findNext" becomes "findNext(QAction*)". Only
// methods known to Qt's meta-object system are found, so a plain C++ method counts as missing.
bool finderAnswers(const char *selector)
{
    const QMetaObject *meta = Vx5TextFinder::sharedInstance()->metaObject();
    return meta->indexOfMethod(QMetaObject::normalizedSignature(
               (QByteArray(selector) + "(QAction*)").constData())) >= 0;
}

void runCommand(const char *selector, QAction *sender)
{
    // The panel loader is installed before loadUI, and both run on every command, so a command
    // also works when the panel was never opened.
    Vx5FindPanelController::installPanelLoader();
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    if (!selector)
        Vx5FindPanelController::orderFrontFindPanel(finder);
    else if (!Vx5FindPanelController::performCommand(finder, selector, sender))
        platform::Alert::beep();
}
} // namespace

namespace Vx5MainMenu {

QMenu *installFindMenu(QMenuBar *bar)
{
    QMenu *find = editMenuOf(bar)->addMenu(platform::localized("Find"));
    find->setObjectName(QStringLiteral("findMenu"));
    // Selectors are matched by exact spelling, including case, as in "findAllinDocument". Changing
    // one here without the finder's method leaves its item disabled.
    const FindCommand commands[] = {
        {"Find...", nullptr, menutag::find::findPanel, QKeySequence::Find},
        {"Find Next", "findNext", menutag::find::findNext, QKeySequence(QStringLiteral("Ctrl+G"))},
        {"Find Previous", "findPrevious", menutag::find::findPrevious,
         QKeySequence(QStringLiteral("Ctrl+Shift+G"))},
        {"Use Selection for Find", "takeFindStringFromSelection", 0,
         QKeySequence(QStringLiteral("Ctrl+E"))},
        {"Use Selection for Replace", "takeReplaceStringFromSelection", 0,
         QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {nullptr, nullptr, 0, {}},
        {"Find All in Entire Document", "findAllinDocument", menutag::find::findAllInDocument, {}},
        {"Find All in Selection", "findAllinSelection", menutag::find::findAllInSelection, {}},
        {nullptr, nullptr, 0, {}},
        {"Replace", "replace", menutag::find::replace, {}},
        {"Replace and Find", "replaceAndFind", menutag::find::replaceAndFind, {}},
        {"Replace All in Entire Document",
         "replaceAllinDocument",
         menutag::find::replaceAllInDocument,
         {}},
        {"Replace All in Selection",
         "replaceAllinSelection",
         menutag::find::replaceAllInSelection,
         {}},
    };
    for (const FindCommand &command : commands) {
        if (!command.title) {
            find->addSeparator();
            continue;
        }
        QAction *action = find->addAction(platform::localized(command.title));
        action->setShortcut(command.shortcut);
        if (command.tag)
            action->setData(command.tag);
        action->setProperty("selector", command.selector ? QByteArray(command.selector)
                                                         : QByteArray("orderFrontFindPanel"));
        // Points to a string literal, so it stays valid in the lambda after the local table is
        // gone.
        const char *selector = command.selector;
        QObject::connect(action, &QAction::triggered, action,
                         [selector, action] { runCommand(selector, action); });
    }
    // Commands the model does not answer yet are shown disabled.
    QObject::connect(find, &QMenu::aboutToShow, find, [find] {
        Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
        for (QAction *action : find->actions()) {
            if (action->isSeparator())
                continue;
            const QByteArray selector = action->property("selector").toByteArray();
            const bool answered =
                selector == "orderFrontFindPanel" || finderAnswers(selector.constData());
            // The finder validates only commands it answers; for the others the && stops before
            // the call.
            action->setEnabled(answered && finder->validateMenuItem(action));
        }
    });
    return find;
}

} // namespace Vx5MainMenu
