// A list of strings stored in the user defaults as a non-keyed archive: the strings in order,
// read back only when every value is a string.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform {
class UserDefaults;
}

QByteArray archiveStringList(const QStringList &strings, const QString &className);
std::optional<QStringList> unarchiveStringList(const QByteArray &data, const QString &className);

// The list under key; nullopt when the key is absent or its archive cannot be read.
std::optional<QStringList> storedStringList(const platform::UserDefaults &defaults,
                                            const QString &key, const QString &className);
void storeStringList(platform::UserDefaults &defaults, const QString &key,
                     const QStringList &strings, const QString &className);
