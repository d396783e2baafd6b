/*
 * Turns a key press into a change of one menu item's shortcut, or into the reason for making none.
 * capture() converts the key to a keyset, tests it in a fixed order with an early return for each
 * outcome, and writes the set and the QAction together so that both hold the same key. For a
 * keyset that is bound already, duplicateAlertTitle() names the holder: a value ending in a colon
 * is a function, otherwise a menu tag.
 */
#include "keybindings/Vx5MenuKeyCapture.h"

#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeyDisplayStrings.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "keybindings/Vx5MenuShortcuts.h"
#include "platform/Localization.h"
#include "views/KeyStroke.h"

#include <QAction>
#include <QMenu>

namespace Vx5MenuKeyCapture {

namespace {
QString filled(QString format, const QString &first, const QString &second)
{
    const qsizetype at = format.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        format.replace(at, 2, first);
    // The second search starts after the inserted text, so a "%@" inside first is left alone: a
    // 6-character stroke put in at 0 makes it resume at 6.
    const qsizetype next = format.indexOf(QStringLiteral("%@"), at < 0 ? 0 : at + first.size());
    if (next >= 0)
        format.replace(next, 2, second);
    return format;
}

void removeKeysetsOf(QAction *item, Vx5KeyBindingSets &sets)
{
    // shortcuts() returns a copy, so the loop stays valid even if removing a keyset changes the
    // item.
    for (const QKeySequence &shortcut : item->shortcuts())
        sets.removeKeyset(Vx5KeysetConversion::keysetOfShortcut(shortcut));
}
} // namespace

QString duplicateAlertTitle(const QString &keyset, const QString &value, QMenuBar *menuBar)
{
    // Needs a keyset of at least two units, the modifier at 0 and the key at 1; at() takes no
    // index past the end.
    const quint32 flags = Vx5KeysetConversion::charToModifierFlag(keyset.at(0).unicode());
    const QString stroke =
        Vx5KeyDisplayStrings::displayStringFromEvent(keyset.at(1).unicode(), flags);
    if (value.endsWith(QLatin1Char(':'))) {
        const QString function = platform::localizedString(QStringLiteral("keyCommand"), value);
        return filled(
            platform::localizedString(QStringLiteral("%@ is currentry bound to Function '%@'")),
            stroke, function);
    }
    QString title = Vx5MenuShortcuts::titleForMenuTag(menuBar, value.toInt());
    title.remove(QLatin1Char('&'));
    return filled(platform::localizedString(QStringLiteral("%@ is currentry bound to Menu '%@'")),
                  stroke, title);
}

Result capture(QAction *item, QMenuBar *menuBar, Vx5KeyBindingSets &sets, int key,
               Qt::KeyboardModifiers modifiers)
{
    if (sets.currentName().isEmpty())
        return {Outcome::SetIsBuiltIn, {}};
    if (item && item->menu())
        return {Outcome::PassOn, {}};
    const QString keyset = Vx5KeysetConversion::keysetOfShortcut(
        QKeySequence(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key))));
    if (keyset.isEmpty())
        return {Outcome::Refused, {}};
    const bool hasShortcut = item && !item->shortcuts().isEmpty();
    if (keyset.at(1) == QChar(views::keyCharacter::backspace) && hasShortcut) {
        removeKeysetsOf(item, sets);
        item->setShortcuts({});
        return {Outcome::Removed, {}};
    }
    if (!(keyset.at(0).unicode() & views::modifierUnit::command) ||
        keyset.at(0).unicode() == views::modifierUnit::none)
        return {Outcome::Refused, {}};
    // Tested before the item and its tag, so a bound key gives Duplicate even when item is null.
    if (const std::optional<QString> bound = sets.boundValue(keyset))
        return {Outcome::Duplicate, duplicateAlertTitle(keyset, *bound, menuBar)};
    if (!item || item->data().toInt() == 0)
        return {Outcome::Refused, {}};
    // The old keysets are worked out from the item's shortcuts, so they must go before setShortcut
    // replaces those.
    removeKeysetsOf(item, sets);
    sets.addKeyset(keyset, QString::number(item->data().toInt()));
    item->setShortcut(Vx5KeysetConversion::shortcutOfKeyset(keyset));
    return {Outcome::Bound, {}};
}

} // namespace Vx5MenuKeyCapture
