/*
 * Fills a toolbar menu with the places that the auto-index rows match in the current document, and
 * selects the place chosen. Opening the menu runs menuNeedsUpdate, which compares the document,
 * rows, length and change count with those kept from the last build and calls rebuildItems when
 * one differs. Each action carries its range as a property, which indexMenuItemSelected reads
 * back. With nothing to list, the menu is closed and an alert offers the preferences.
 */
#include "windows/Vx6AutoIndexPopupButton.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "find/Vx5PreferencesLink.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/text/TextStorage.h"
#include "tools/Vx6AutoIndex.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QFont>
#include <QMenu>
#include <QTimer>

using platform::localized;

namespace {
const char autoIndexRangeProperty[] = "autoIndexRange";
}

Vx6AutoIndexPopupButton::Vx6AutoIndexPopupButton(Vx6WindowController *windowController,
                                                 QWidget *parent)
    : Vx6ToolbarPopupButton(parent), m_windowController(windowController)
{
    connect(popupMenu(), &QMenu::aboutToShow, this, [this] {
        if (menuNeedsUpdate())
            return;
        // Nothing to list: the menu closes and the alert tells why.
        QTimer::singleShot(0, this, [this] {
            // The zero timer puts this off until aboutToShow has returned, because the menu is not
            // yet on screen while that signal is handled.
            popupMenu()->close();
            noItemsAlert();
        });
    });
}

bool Vx6AutoIndexPopupButton::menuNeedsUpdate()
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    if (!document) {
        popupMenu()->clear();
        m_hasItems = false;
        return false;
    }
    const QVariantList rows = document->autoIndexTableArray().value_or(QVariantList());
    const qsizetype length = document->textStorage() ? document->textStorage()->length() : 0;
    // The change count is compared as well as the length, since replacing a word by another of
    // equal size leaves the length as it was.
    if (document != m_document || rows != m_rows || length != m_lastDocSize ||
        document->changeCount() != m_lastChangeCount) {
        m_document = document;
        m_rows = rows;
        m_lastDocSize = length;
        m_lastChangeCount = document->changeCount();
        rebuildItems();
    }
    return m_hasItems;
}

void Vx6AutoIndexPopupButton::rebuildItems()
{
    QMenu *menu = popupMenu();
    menu->clear();
    const QString &text = m_document->textStorage()->string();
    const QList<Vx6AutoIndex::Item> items =
        Vx6AutoIndex::items(text, Vx6AutoIndex::rowsFrom(m_rows));
    QFont bold = menu->font();
    bold.setBold(true);
    for (const Vx6AutoIndex::Item &item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.title);
        // The range travels as a point, location in x and length in y: 8 characters at 120 become
        // QPoint(120, 8).
        action->setProperty(
            autoIndexRangeProperty,
            QVariant::fromValue(QPoint(int(item.range.location), int(item.range.length))));
        if (item.bold)
            action->setFont(bold);
        connect(action, &QAction::triggered, this,
                [this, action] { indexMenuItemSelected(action); });
    }
    m_hasItems = !items.isEmpty();
}

void Vx6AutoIndexPopupButton::indexMenuItemSelected(QAction *item)
{
    // m_document is a QPointer, so it turns null if the document is destroyed after the items were
    // built.
    if (!m_document || !item)
        return;
    const QPoint range = item->property(autoIndexRangeProperty).toPoint();
    m_document->setSelectedRange(platform::Range{range.x(), range.y()}, true);
    // The selection is read back from the document, so the indicator marks what is really
    // selected.
    m_document->showFindIndicatorForRange(m_document->selectedRange());
}

void Vx6AutoIndexPopupButton::noItemsAlert()
{
    platform::Alert::beep();
    platform::AlertSpec spec;
    spec.title = localized("No matched indexes were found.");
    spec.message = localized("Do you want to see/change Smart Index Preferences?");
    spec.buttons = {localized("No"), localized("Open Smart Index Preferences")};
    if (platform::Alert::runModal(spec) != 1)
        return;
    const QString setName = m_document ? m_document->syntaxColoringName() : QString();
    Vx5PreferencesLink::showPrefPanel();
    Vx5PreferencesLink::selectPrefItemByLabel(QStringLiteral("AutoIndex"));
    // Without a document, or with an empty set name, the rows of the general set are shown.
    Vx5PreferencesLink::selectAutoIndexRowsOf(setName.isEmpty() ? localized("General Documents")
                                                                : setName);
}
