// The text part of the built-in key-binding set, read from a key-binding file: a property list
// dictionary whose keys are a key character after modifier prefixes ("^" Meta, "~" Alt,
// "$" Shift, "@" Ctrl, "#" keypad) and whose values name a text function.
#pragma once

#include "views/KeyStroke.h"

#include <QByteArray>
#include <QString>

namespace views::KeyBindingFile {

// A key of the file as a one-stroke keyset; empty for an empty key.
QString keysetOfKey(const QString &key);

struct Result
{
    KeyBindingDictionary bindings;
    QString error; // empty when the data was a readable dictionary
};

// The entries whose value is a text function (or an array that starts with one); any other
// entry is skipped.
Result bindingsFromData(const QByteArray &data);

// The user's file when it exists, else the standard table; problems are logged.
KeyBindingDictionary readTextBindings(const QString &userFile);

// The project's standard table (a resource in the same format).
const QString &standardTablePath();
// The user's file in the config folder, read in place of the standard table when present.
QString userFilePath();

} // namespace views::KeyBindingFile
