/*
 * Copies the stored opening preferences into a plain value, so that changing a switch for one open
 * leaves the user defaults as they were.
 */
#include "fileio/Vx5OpenOptions.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

Vx5OpenOptions Vx5OpenOptions::initPropertiesFromDefaults(const platform::UserDefaults &defaults)
{
    Vx5OpenOptions options;
    options.sniffOrNot = defaults.boolForKey(settingskey::sniffEncoding);
    // The setting is a number, cut to 32 bits before it is converted to an encoding.
    options.nsEncodingForPlainText = platform::stringEncodingFromNumber(
        quint32(defaults.unsignedIntegerForKey(settingskey::defaultEncodingValue)));
    options.ignoreRichTextCommand = defaults.boolForKey(settingskey::ignoreRichTextCommands);
    options.loadHTMLasRichtext = defaults.boolForKey(settingskey::openHtmlAsRichText);
    options.loadSimpleTextAsPlaintext = defaults.boolForKey(settingskey::openSimpleTextAsPlainText);
    options.loadVx4AsPlainText = defaults.boolForKey(settingskey::openVellox4AsPlainText);
    return options;
}
