// The factory value of every setting of the editor, registered at launch as the registration
// domain of the user defaults, and the rule the settings editors follow when they store a value.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace platform {
class UserDefaults;
}

namespace Vx5FactoryDefaults {

// The whole table, built once per process from the state at the first call (fonts, home
// folder, localized strings) and never changed afterwards.
const QVariantMap &factoryDefaults();

// Registers the table with the defaults (again, on every call).
void registerFactoryDefaults(platform::UserDefaults &defaults);

// How a settings editor stores a value the user chose: nothing is written when it equals the
// current value; equal to the factory value, the user's value is removed so the factory value
// shows through; otherwise it is stored. Returns whether the setting changed.
bool storeSetting(platform::UserDefaults &defaults, const QString &key, const QVariant &value);

// The fonts of the table. Missing fonts fall back to the desktop's general font (rich) and its
// fixed-pitch font (plain).
struct FontChoice
{
    QString richFontName;
    QString fixedFontName;
    double pointSize = 12.0;
};
struct FontEnvironment
{
    std::function<bool(const QString &family)> isInstalled;
    QString systemFontName;
    QString fixedPitchFontName;
};
FontChoice chooseFactoryFonts(const QString &language, const FontEnvironment &environment);
FontEnvironment installedFontEnvironment();

// Cocoa encoding numbers, in menu order: the encodings every encoding menu offers, and the
// rows of the encoding detection that run.
QVariantList factoryEnabledEncodings();
QVariantList factoryEnabledSniffers();
// Rows of [name, key, application path, modifier mask] for the HTML preview.
QVariantList factoryHTMLBrowsers();

} // namespace Vx5FactoryDefaults
