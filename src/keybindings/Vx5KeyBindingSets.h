// The key-binding sets: the built-in "System Defaults" (its menu part taken from the tagged
// menu items' shortcuts, its text part from the key-binding file) and the user's named sets in
// "Vx5CustomKeyBindings", one of them current by "Vx5CurrentKeyBindingName". Every change of
// the current set posts keyBindingSetDidChange, on which the menus take its shortcuts.
#pragma once

#include "views/KeyStroke.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class UserDefaults;
}

class Vx5KeyBindingSets
{
public:
    using KeyBindingDictionary = views::KeyBindingDictionary;

    static const QString systemDefaultsName;
    static const QString keyBindingSetDidChange;
    static const QString customKeyBindingsKey;
    static const QString currentNameKey;

    // The built-in set: the menu part, then the text part (a text keyset wins over a menu one).
    static KeyBindingDictionary builtInSet();
    static bool hasBuiltInMenuPart();
    // Taken once, from the first menu bar; later calls do nothing.
    static void setBuiltInMenuPart(const KeyBindingDictionary &menuPart);
    // Makes the text views look keys up in the current set from now on.
    static void installAsKeyBindingSource();

    explicit Vx5KeyBindingSets(platform::UserDefaults &defaults);
    Vx5KeyBindingSets();

    // The current user set's name; empty while "System Defaults" is current.
    QString currentName() const;
    // The current set. A current name with no stored set falls back to the built-in set.
    KeyBindingDictionary currentSet() const;
    QStringList userSetNames() const; // sorted
    std::optional<KeyBindingDictionary> userSet(const QString &name) const;

    // Makes a stored set (or "System Defaults") current; false for an unknown name.
    bool chooseSet(const QString &name);
    // Stores a new set and makes it current; false for an empty or used name.
    bool addNewSet(const KeyBindingDictionary &set, const QString &name);
    // Removes the current user set; "System Defaults" becomes current. False with none.
    bool deleteCurrentSet();

    QString proposedCopyName() const;       // "Copy of <current>"
    QString proposedExportFileName() const; // "keybindings(<current>).plist"
    // Writes the current set as a property list; false with the reason in error.
    bool exportCurrentSet(const QString &path, QString *error) const;

    struct LoadResult
    {
        KeyBindingDictionary set;
        QString proposedName; // the file's name without its extension
        QStringList dropped;  // the entries left out, described
        QString error;        // why nothing could be read; empty on success
    };
    // Reads a set written by exportCurrentSet, or one with raw keysets (binary property
    // lists can carry them). Keeps only text functions and menu tags.
    static LoadResult loadSetFile(const QString &path);

    // The value a keyset is bound to in the current set.
    std::optional<QString> boundValue(const QString &keyset) const;
    // Edit the current user set; with "System Defaults" current they do nothing.
    bool removeKeyset(const QString &keyset);
    bool addKeyset(const QString &keyset, const QString &value);

    // A value a set may hold: one of the text functions, or a menu tag in decimal.
    static bool isBindableValue(const QString &value);

private:
    bool storeUserSet(const QString &name, const KeyBindingDictionary &set);
    void postChange() const;

    platform::UserDefaults &m_defaults;
};
