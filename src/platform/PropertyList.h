// Conversion between QVariant trees and property lists (XML or binary), over libplist.
// Types: QVariantMap (dict), QVariantList (array), QString, qint64 (integer; quint64 above the
// signed range), double (real), bool, QDateTime (date), QByteArray (data). Reading detects the
// form by itself. Dates keep milliseconds in binary form, whole seconds in XML.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

enum class PropertyListFormat { Xml, Binary };

struct PropertyListReadResult
{
    std::optional<QVariant> value;
    QString error; // why reading failed, empty on success

    explicit operator bool() const { return value.has_value(); }
};

class PropertyList
{
public:
    static PropertyListReadResult fromData(const QByteArray &data);
    static PropertyListReadResult readFile(const QString &path);

    // Empty when the tree holds a value that has no property-list form (error says which).
    static std::optional<QByteArray> toData(const QVariant &value, PropertyListFormat format,
                                            QString *error = nullptr);
    // Writes atomically (temporary file + rename); the old file stays intact on failure.
    static bool writeFile(const QString &path, const QVariant &value, PropertyListFormat format,
                          QString *error = nullptr);

    // Whether the tree can be written as a property list.
    static bool isPropertyListValue(const QVariant &value);
    // The tree in the types it reads back as (int -> qint64, float -> double, QStringList ->
    // QVariantList, QDate -> QDateTime, ...); an invalid QVariant for a value with no plist form.
    static QVariant normalized(const QVariant &value);
    // Deep equality after normalising; unlike QVariant's ==, a bool never equals a number.
    // ByValue lets an integer equal a real of the same value (28 == 28.0), as settings compare.
    enum class Numbers { Strict, ByValue };
    static bool isEqual(const QVariant &a, const QVariant &b, Numbers numbers = Numbers::Strict);
};

} // namespace platform
