/*
 * Moves shortcuts between the tagged items of menu bars and key-binding sets, in both directions.
 * installInMenuBar is the entry: it registers one observer for set changes, reads the built-in
 * part from a bar if there is none yet, then applies a current user set. Both directions share the
 * kOwnShortcuts property on each item, which has to be filled before setShortcuts first replaces
 * what the item was made with.
 */
#include "keybindings/Vx5MenuShortcuts.h"

#include "host/EditorServices.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "platform/MenuItems.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include <algorithm>

namespace Vx5MenuShortcuts {

namespace {
// The shortcuts an item was made with, kept so that a set holding several keysets for one
// tag puts the item's own first shortcut first again.
const char *const kOwnShortcuts = "vxOwnShortcuts";

int tagOf(const QAction *item)
{
    return item->data().isValid() ? item->data().toInt() : 0;
}

QList<QAction *> taggedItems(QMenuBar *menuBar)
{
    QList<QAction *> items;
    for (QAction *item : platform::menuitems::allItems(menuBar)) {
        if (!item->menu() && tagOf(item) != 0)
            items.append(item);
    }
    return items;
}

// The first call stores the shortcuts and later calls return that copy, so an item changed by an
// applied set still reports its original ones.
QList<QKeySequence> ownShortcuts(QAction *item)
{
    if (!item->property(kOwnShortcuts).isValid())
        item->setProperty(kOwnShortcuts, QVariant::fromValue(item->shortcuts()));
    return item->property(kOwnShortcuts).value<QList<QKeySequence>>();
}

QList<QKeySequence> orderedShortcuts(QAction *item, QStringList keysets)
{
    const QList<QKeySequence> own = ownShortcuts(item);
    auto rank = [&own](const QString &keyset) {
        const qsizetype index = own.indexOf(Vx5KeysetConversion::shortcutOfKeyset(keyset));
        // A keyset the item did not start with ranks after its own: with Ctrl+S as the one own
        // shortcut, Ctrl+S ranks 0 and Ctrl+D ranks 1. Equal ranks fall back to text order, which
        // keeps the result the same from run to run.
        return index < 0 ? own.size() : index;
    };
    std::sort(keysets.begin(), keysets.end(), [&rank](const QString &a, const QString &b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    QList<QKeySequence> shortcuts;
    for (const QString &keyset : std::as_const(keysets)) {
        const QKeySequence shortcut = Vx5KeysetConversion::shortcutOfKeyset(keyset);
        if (!shortcut.isEmpty() && !shortcuts.contains(shortcut))
            shortcuts.append(shortcut);
    }
    return shortcuts;
}

void applyToEveryWindow()
{
    const views::KeyBindingDictionary set = Vx5KeyBindingSets().currentSet();
    for (QMenuBar *menuBar : editorServices().documentWindowMenuBars())
        assignKeybind(menuBar, set);
}

void observeSetChanges()
{
    static QObject *observer = nullptr;
    // Without an application object nothing is registered and observer stays null, so a later call
    // tries again.
    if (observer || !qApp)
        return;
    observer = new QObject(qApp);
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5KeyBindingSets::keyBindingSetDidChange, observer,
        [](const platform::Notification &) { applyToEveryWindow(); });
}
} // namespace

views::KeyBindingDictionary menuPartOf(QMenuBar *menuBar)
{
    views::KeyBindingDictionary part;
    for (QAction *item : taggedItems(menuBar)) {
        for (const QKeySequence &shortcut : ownShortcuts(item)) {
            const QString keyset = Vx5KeysetConversion::keysetOfShortcut(shortcut);
            if (keyset.isEmpty())
                continue;
            if (part.contains(keyset))
                qWarning("Duplicate Key!!!!");
            part.insert(keyset, QString::number(tagOf(item)));
        }
    }
    return part;
}

void assignKeybind(QMenuBar *menuBar, const views::KeyBindingDictionary &set)
{
    QHash<int, QStringList> keysetsOfTag;
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        // A value ending in a colon names a function, not a tag. Keys are cut to their first
        // stroke, two units, so longer keysets can become equal; orderedShortcuts drops the
        // repeats.
        if (!it.value().endsWith(QLatin1Char(':')))
            keysetsOfTag[it.value().toInt()].append(it.key().left(2));
    }
    // A tag the set does not mention yields an empty list, which clears the item's shortcuts.
    for (QAction *item : taggedItems(menuBar))
        item->setShortcuts(orderedShortcuts(item, keysetsOfTag.value(tagOf(item))));
}

QString titleForMenuTag(QMenuBar *menuBar, int tag)
{
    for (QAction *item : platform::menuitems::allItems(menuBar)) {
        if (!item->menu() && tagOf(item) == tag)
            return item->text();
    }
    return {};
}

void installInMenuBar(QMenuBar *menuBar)
{
    observeSetChanges();
    if (!Vx5KeyBindingSets::hasBuiltInMenuPart())
        Vx5KeyBindingSets::setBuiltInMenuPart(menuPartOf(menuBar));
    Vx5KeyBindingSets sets;
    if (!sets.currentName().isEmpty())
        assignKeybind(menuBar, sets.currentSet());
}

} // namespace Vx5MenuShortcuts
