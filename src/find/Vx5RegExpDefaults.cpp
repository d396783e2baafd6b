/*
 * Carries the three shared regular-expression settings between the user defaults and plain values,
 * without checking them on either path.
 */
#include "find/Vx5RegExpDefaults.h"

#include "find/Vx5FindItem.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"

Vx5RegExpDefaults Vx5RegExpDefaults::fromUserDefaults(const platform::UserDefaults &defaults)
{
    Vx5RegExpDefaults stored;
    stored.options = defaults.unsignedIntegerForKey(settingskey::regExpOptions);
    stored.syntax = defaults.integerForKey(settingskey::regExpSyntax);
    // Narrowed to 32 bits; a stored 0 is passed on as 0, and Vx5TextFinder::readRegExpSettings
    // turns it into the backslash.
    stored.escapeCode = quint32(defaults.unsignedIntegerForKey(settingskey::regExpEscapeChar));
    return stored;
}

void Vx5RegExpDefaults::storeFromItem(platform::UserDefaults &defaults, const Vx5FindItem &item)
{
    defaults.setInteger(settingskey::regExpOptions,
                        item.regExpOptions() & ~unsigned(platform::Regex::IgnoreCase));
    defaults.setInteger(settingskey::regExpSyntax, item.regExpSyntax());
    defaults.setInteger(settingskey::regExpEscapeChar, item.regEscapeChar());
}
