/*
 * Fills and serves the pop-up menus of the toolbar's search and replace fields. A click on a
 * field's icon pops up its menu, whose aboutToShow signal rebuilds the entries; a chosen entry
 * then calls a handler with either a command tag or a history index. Command handlers first copy
 * the field texts into the shared finder, run the command there and, except for showing the panel,
 * return the focus to the document a little later. History handlers fill the fields instead and
 * search or replace at once only if the setting asks for it. The finder and its history are
 * shared, while the controller supplies this window's menu titles and current document.
 */
#include "windows/Vx6ToolbarFieldMenus.h"

#include "document/Vx5Document.h"
#include "find/FindPanelText.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/MenuItems.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {
// Only marks the entry as data; its click runs a lambda of its own, so the tag switches never
// receive this value.
constexpr int kClearHistoryTag = 9999;

// Looks the history up afresh on each call, loading the finder's panel on the way. The result is
// null when the finder has no panel controller, so callers test it.
Vx5FindHistory *history()
{
    Vx5FindPanelController *panel =
        Vx5FindPanelController::of(Vx6ToolbarFieldMenus::loadedFinder());
    return panel ? panel->history() : nullptr;
}

bool directToolbarFind()
{
    // Read at each use, so a changed setting counts from the next chosen entry.
    return platform::UserDefaults::standard().boolForKey(settingskey::directToolbarFind);
}

void showMenuUnder(QMenu *menu, QWidget *field)
{
    // The point (0, height) is the field's lower left corner, turned into screen coordinates as
    // popup expects. The call does not wait for a choice; the entries' own connections handle it.
    menu->popup(field->mapToGlobal(QPoint(0, field->height())));
}
} // namespace

Vx5TextFinder *Vx6ToolbarFieldMenus::loadedFinder()
{
    // The loader is installed before loadUI so that it is in place when the panel is asked for.
    // Both run on every call, so they must bear being repeated.
    Vx5FindPanelController::installPanelLoader();
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    return finder;
}

Vx6ToolbarFieldMenus::Vx6ToolbarFieldMenus(Vx6WindowController *controller,
                                           Vx5SearchField *searchField,
                                           Vx5SearchField *replaceField)
    : QObject(controller), m_controller(controller), m_searchField(searchField),
      m_replaceField(replaceField), m_searchMenu(new QMenu(QStringLiteral("Search Menu"))),
      m_replaceMenu(new QMenu(QStringLiteral("Replace Menu")))
{
    // The menus have no parent, so the end of their field is what frees them. The plain menu
    // pointers must not be used after that. Both fields must be non-null here.
    connect(searchField, &QObject::destroyed, m_searchMenu, &QObject::deleteLater);
    connect(replaceField, &QObject::destroyed, m_replaceMenu, &QObject::deleteLater);
    connect(m_searchMenu, &QMenu::aboutToShow, this, &Vx6ToolbarFieldMenus::setupFindHistoryMenu);
    connect(m_replaceMenu, &QMenu::aboutToShow, this,
            &Vx6ToolbarFieldMenus::setupReplaceHistoryMenu);
    // A field without an icon action simply gets no click connection; its menu can still be
    // reached through searchMenu.
    if (QAction *button = searchField->searchIconAction())
        connect(button, &QAction::triggered, this,
                [this] { showMenuUnder(m_searchMenu, m_searchField); });
    if (QAction *button = replaceField->searchIconAction())
        connect(button, &QAction::triggered, this,
                [this] { showMenuUnder(m_replaceMenu, m_replaceField); });
}

// Borrows the wording of the main menu so that both places name a command alike. The text is empty
// when the window is gone or its menu bar has no item with the tag.
QString Vx6ToolbarFieldMenus::mainMenuTitle(int tag) const
{
    Vx6TabbedWindow *window = m_controller ? m_controller->tabbedWindow() : nullptr;
    QAction *item = window ? platform::menuitems::itemWithTag(window->menuBar(), tag) : nullptr;
    return item ? item->text() : QString();
}

void Vx6ToolbarFieldMenus::setupFindHistoryMenu()
{
    // Clearing deletes the actions the menu made last time, and their connections with them, so
    // entries do not pile up from one opening to the next.
    m_searchMenu->clear();
    const std::pair<int, QString> commands[] = {
        {menutag::find::findPanel, findPanelText("Show Find Panel")},
        {menutag::find::findNext, mainMenuTitle(menutag::find::findNext)},
        {menutag::find::findPrevious, mainMenuTitle(menutag::find::findPrevious)},
        {menutag::find::findAllInDocument, findPanelText("Find All in Entire Document")},
        {menutag::find::findAllInSelection, findPanelText("Find All in Selection")}};
    for (const auto &[tag, title] : commands) {
        QAction *entry = m_searchMenu->addAction(title);
        entry->setData(tag);
        // The tag is copied into a capture of its own because a structured binding cannot be
        // captured by name in C++17.
        connect(entry, &QAction::triggered, this, [this, tag = tag] { findMenuSelected(tag); });
    }
    m_searchMenu->addSeparator();
    const QList<Vx5FindItem> items = history() ? history()->findHistory() : QList<Vx5FindItem>{};
    for (int i = 0; i < items.size(); ++i) {
        QAction *entry = m_searchMenu->addAction(items.at(i).findString());
        entry->setData(i);
        // The index fits the history as it is now; findHistorySelected checks it again when the
        // entry is taken.
        connect(entry, &QAction::triggered, this, [this, i] { findHistorySelected(i); });
    }
    m_searchMenu->addSeparator();
    QAction *clear = m_searchMenu->addAction(platform::localized("Clear History"));
    clear->setData(kClearHistoryTag);
    connect(clear, &QAction::triggered, this, [] {
        // Asks for the history at the click and keeps no pointer from the time the menu was built.
        if (Vx5FindHistory *list = history())
            list->clearFindHistory();
    });
}

void Vx6ToolbarFieldMenus::setupReplaceHistoryMenu()
{
    m_replaceMenu->clear();
    const std::pair<int, QString> commands[] = {
        {menutag::find::replace, mainMenuTitle(menutag::find::replace)},
        {menutag::find::replaceAndFind, mainMenuTitle(menutag::find::replaceAndFind)},
        {menutag::find::replaceAllInDocument, findPanelText("Replace All in Entire Document")},
        {menutag::find::replaceAllInSelection, findPanelText("Replace All in Selection")}};
    for (const auto &[tag, title] : commands) {
        QAction *entry = m_replaceMenu->addAction(title);
        entry->setData(tag);
        connect(entry, &QAction::triggered, this, [this, tag = tag] { replaceMenuSelected(tag); });
    }
    m_replaceMenu->addSeparator();
    const QList<Vx5FindItem> items = history() ? history()->replaceHistory() : QList<Vx5FindItem>{};
    for (int i = 0; i < items.size(); ++i) {
        // The name serves only as the label; the find and replace strings are read from the item
        // when it is taken.
        QAction *entry = m_replaceMenu->addAction(items.at(i).name());
        entry->setData(i);
        connect(entry, &QAction::triggered, this, [this, i] { replaceHistorySelected(i); });
    }
    m_replaceMenu->addSeparator();
    QAction *clear = m_replaceMenu->addAction(platform::localized("Clear History"));
    clear->setData(kClearHistoryTag);
    connect(clear, &QAction::triggered, this, [] {
        if (Vx5FindHistory *list = history())
            list->clearReplaceHistory();
    });
}

void Vx6ToolbarFieldMenus::findMenuSelected(int tag)
{
    Vx5TextFinder *finder = loadedFinder();
    // The finder's commands work on its own string, so the field's text has to be handed over
    // before any of them runs.
    finder->setFindString(m_searchField->text());
    switch (tag) {
    case menutag::find::findPanel:
        Vx5FindPanelController::orderFrontFindPanel(finder);
        // Leaves without refocusTextSoon, which would take the focus away from the panel just
        // brought to the front.
        return;
    case menutag::find::findNext:
        finder->findNext(nullptr);
        break;
    case menutag::find::findPrevious:
        finder->findPrevious(nullptr);
        break;
    case menutag::find::findAllInDocument:
        finder->findAllinDocument(nullptr);
        break;
    case menutag::find::findAllInSelection:
        finder->findAllinSelection(nullptr);
        break;
    default:
        platform::Alert::beep();
        break;
    }
    refocusTextSoon();
}

void Vx6ToolbarFieldMenus::replaceMenuSelected(int tag)
{
    Vx5TextFinder *finder = loadedFinder();
    // Both strings are set before the switch, so each replace command runs with what the two
    // fields show now.
    finder->setFind(m_searchField->text(), m_replaceField->text());
    switch (tag) {
    case menutag::find::replaceAllInDocument:
        finder->replaceAllinDocument(nullptr);
        break;
    case menutag::find::replaceAllInSelection:
        finder->replaceAllinSelection(nullptr);
        break;
    case menutag::find::replace:
        finder->replace(nullptr);
        break;
    case menutag::find::replaceAndFind:
        finder->replaceAndFind(nullptr);
        break;
    default:
        platform::Alert::beep();
        break;
    }
    refocusTextSoon();
}

// With Alt (Option) held an entry is removed instead of taken.
void Vx6ToolbarFieldMenus::findHistorySelected(int index)
{
    Vx5FindHistory *list = history();
    // The history may have shrunk since the menu was built: index 2 is taken with three entries
    // and ignored with two.
    if (!list || index >= list->findHistory().size())
        return;
    // Asks for the keys held at this moment, not those of the last event Qt has handled.
    if (QApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        list->removeFindHistoryAt(index);
        return;
    }
    // Copied out first, so the steps below do not depend on the index still meaning the same
    // entry.
    const QString string = list->findHistory().at(index).findString();
    m_searchField->setText(string);
    loadedFinder()->setFindString(string);
    // The focus stays in the field here, ready for editing the string, as no return to the text is
    // scheduled.
    m_searchField->setFocus(Qt::OtherFocusReason);
    Vx5Document *document = m_controller ? m_controller->currentDocument() : nullptr;
    if (document && directToolbarFind())
        document->searchUsingToolbarTextField(nullptr);
}

void Vx6ToolbarFieldMenus::replaceHistorySelected(int index)
{
    Vx5FindHistory *list = history();
    if (!list || index >= list->replaceHistory().size())
        return;
    if (QApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        list->removeReplaceHistoryAt(index);
        return;
    }
    const Vx5FindItem item = list->replaceHistory().at(index);
    // Fills only the fields and does not set the finder's strings here; replaceMenuSelected hands
    // them over when a command is chosen.
    m_searchField->setText(item.findString());
    m_replaceField->setText(item.replaceString());
    m_replaceField->setFocus(Qt::OtherFocusReason);
    Vx5Document *document = m_controller ? m_controller->currentDocument() : nullptr;
    if (document && directToolbarFind())
        document->replaceUsingToolbarTextField(nullptr);
}

void Vx6ToolbarFieldMenus::refocusTextSoon()
{
    QPointer<Vx6WindowController> controller = m_controller;
    // The document is looked up when the 300 ms have passed, so a tab changed in between gets the
    // focus. The guarded pointer covers a controller that has gone by then, and the timer is
    // dropped if this object is destroyed first.
    QTimer::singleShot(300, this, [controller] {
        if (Vx5Document *document = controller ? controller->currentDocument() : nullptr)
            document->makeFirstResponder();
    });
}
