/*
 * Converts between property-list bytes and QVariant trees with libplist, and reads and writes them
 * as files. Reading scans the bytes, parses them into nodes and turns the nodes into variants.
 * Writing first reduces the value to a small set of variant types, then builds nodes and
 * serializes them. Comparison uses the same reduction, so values that would be stored alike
 * compare alike. An invalid QVariant is the failure signal throughout, and one bad element fails
 * the whole tree.
 */
#include "platform/PropertyList.h"

#include "platform/PropertyListScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace platform {

namespace {

// Property-list dates count from 2001-01-01 00:00 UTC.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// plist_t is a plain void pointer, so the owning pointer holds void and needs this deleter.
// Freeing a node frees its children too, so only the root of a tree may be owned this way.
struct PlistDeleter
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist 2.2's converters return void (later versions return plist_err_t): a missing result
// is the only failure signal, so every call goes through these wrappers.
PlistPtr parse(const QByteArray &data)
{
    // Stays null when the library refuses the data, which gives the caller an empty pointer to
    // test.
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    return PlistPtr(root);
}

QByteArray serialize(plist_t root, PropertyListFormat format)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyListFormat::Xml) {
        plist_to_xml(root, &bytes, &length);
        // Copies the bytes before the library's buffer is freed; a null buffer gives an empty
        // array, which toData() takes as failure.
        QByteArray result(bytes, bytes ? qsizetype(length) : 0);
        plist_to_xml_free(bytes);
        return result;
    }
    plist_to_bin(root, &bytes, &length);
    QByteArray result(bytes, bytes ? qsizetype(length) : 0);
    plist_to_bin_free(bytes);
    return result;
}

// plist_new_uint writes every value as signed 64-bit; only the XML parser marks a node as
// unsigned, so values above the signed range are made through it.
plist_t newUnsignedBeyondSignedRange(quint64 value)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">"
                           "<integer>" +
                           QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    return node;
}

// The getter returns the same 64 bits for -1 and for 18446744073709551615, so the sign is read
// from the XML text the library writes for the node.
bool isWrittenAsNegative(plist_t node)
{
    PlistPtr wrapper(plist_new_array());
    // The array takes ownership of what is appended, so it gets a copy and the caller's node stays
    // in its own tree.
    plist_array_append_item(wrapper.get(), plist_copy(node));
    return serialize(wrapper.get(), PropertyListFormat::Xml).contains("<integer>-");
}

// Takes over a string the library allocated with malloc; the pointer must not be used afterwards.
QString fromUtf8AndFree(char *text)
{
    const QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

QVariant toVariant(plist_t node, int depth);

QVariant dictToVariant(plist_t node, int depth)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        // A null key marks the end of the dictionary.
        if (!key)
            break;
        const QString name = fromUtf8AndFree(key);
        const QVariant converted = toVariant(value, depth + 1);
        if (!converted.isValid()) {
            // The iterator is a malloc'd block of its own and has to be freed on both ways out.
            std::free(iter);
            return {};
        }
        map.insert(name, converted);
    }
    std::free(iter);
    return map;
}

QVariant arrayToVariant(plist_t node, int depth)
{
    QVariantList list;
    const uint32_t count = plist_array_get_size(node);
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const QVariant converted = toVariant(plist_array_get_item(node, i), depth + 1);
        if (!converted.isValid())
            return {};
        list.append(converted);
    }
    return list;
}

QVariant integerToVariant(plist_t node)
{
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // The costly sign check runs only above 9223372036854775807. A stored -1 arrives as
    // 18446744073709551615, is found to be negative and is cast back to -1; a true unsigned value
    // of that size stays quint64.
    if (value <= uint64_t(std::numeric_limits<qint64>::max()) || isWrittenAsNegative(node))
        return QVariant::fromValue(qint64(value));
    return QVariant::fromValue(quint64(value));
}

QVariant dateToVariant(plist_t node)
{
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // The two parts are added with their signs: -2 seconds and 500000 microseconds give -1500 ms,
    // the form that newDate() writes.
    const qint64 msecs = qRound64(seconds * 1000.0 + microseconds / 1000.0);
    return kReferenceDate.addMSecs(msecs);
}

// A string may hold U+0000, so it is taken with its length (plist_get_string_val asserts).
QString stringValue(plist_t node)
{
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
}

// Turns one node and everything below it into a variant. The root has depth 0 and each container
// passes on depth + 1, which bounds the recursion on deeply nested input.
QVariant toVariant(plist_t node, int depth)
{
    if (depth > PropertyListScan::MaxDepth)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return dictToVariant(node, depth);
    case PLIST_ARRAY:
        return arrayToVariant(node, depth);
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT:
        return integerToVariant(node);
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING:
        return stringValue(node);
    case PLIST_DATE:
        return dateToVariant(node);
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Copies the library's buffer, which is then ours to free.
        QByteArray data(bytes, qsizetype(length));
        std::free(bytes);
        return data;
    }
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        // There is no variant type for a UID, so it is represented as a map with this one key.
        return QVariantMap{{QStringLiteral("CF$UID"), QVariant::fromValue(qint64(uid))}};
    }
    default:
        return {};
    }
}

plist_t newDate(const QDateTime &date)
{
    // libplist 2.2 keeps whole seconds in 32 bits: 1933 to 2069 around the reference date.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int32_t>::max()) * 1000;
    // Dates out of range are pinned to the nearest limit, since the casts to 32 bits below would
    // otherwise wrap.
    const qint64 msecs = std::clamp(kReferenceDate.msecsTo(date), -kLimit, kLimit);
    // Rounds down, not toward zero, so that the fraction is never negative: -1500 ms gives -(2499
    // / 1000) = -2 seconds, and the rest is 500 ms, or 500000 microseconds.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    const qint64 microseconds = (msecs - seconds * 1000) * 1000;
    return plist_new_date(int32_t(seconds), int32_t(microseconds));
}

// Expects a tree that has been through normalized(): a plain int, for example, would fall to the
// default case. The caller owns the returned node; null means failure.
plist_t toNode(const QVariant &value, QString *error)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = toNode(it.value(), error);
            // Leaving here frees the partly built dictionary together with the children it already
            // holds.
            if (!child)
                return nullptr;
            // The dictionary now owns the child, so it must not be freed separately.
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
        }
        return dict.release();
    }
    case QMetaType::QVariantList: {
        PlistPtr array(plist_new_array());
        for (const QVariant &item : value.toList()) {
            plist_t child = toNode(item, error);
            if (!child)
                return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::LongLong:
        // The cast keeps the bits, and the library writes them as signed: -5 goes in as
        // 18446744073709551611 and comes out as -5.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        // In a normalized tree only numbers above the signed range still have this type.
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return newUnsignedBeyondSignedRange(number);
        return plist_new_uint(number);
    }
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QDateTime:
        return newDate(value.toDateTime());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    default:
        if (error) {
            *error = QStringLiteral("a value of type %1 has no property-list form")
                         .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "none"));
        }
        return nullptr;
    }
}

// Goes by the exact type and not by convertibility, so that a string such as "12" is not taken for
// a number.
bool isSignedIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isUnsignedIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Expects a normalized value, where these three types cover all numbers. Bool is left out, so true
// never equals 1, even when comparing by value.
bool isNumber(const QVariant &normalizedValue)
{
    const int type = normalizedValue.typeId();
    return type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Double;
}

} // namespace

PropertyListReadResult PropertyList::fromData(const QByteArray &data)
{
    if (data.isEmpty())
        return {std::nullopt, QStringLiteral("the property list is empty")};
    // The scan comes before libplist sees the bytes, and its message is passed on as the error.
    if (const QString problem = PropertyListScan::problem(data); !problem.isEmpty())
        return {std::nullopt, problem};
    PlistPtr root = parse(data);
    if (!root)
        return {std::nullopt, QStringLiteral("not a property list, or a damaged one")};
    QVariant value = toVariant(root.get(), 0);
    if (!value.isValid())
        return {std::nullopt, QStringLiteral("the property list holds an unknown kind of value")};
    return {std::move(value), QString()};
}

PropertyListReadResult PropertyList::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    PropertyListReadResult result = fromData(file.readAll());
    // fromData() knows nothing of the file, so the path is put in front of its message here.
    if (!result)
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

std::optional<QByteArray> PropertyList::toData(const QVariant &value, PropertyListFormat format,
                                               QString *error)
{
    // Reduces the value to the types toNode() handles; a tree with an unsupported part stops here,
    // before any node is made.
    const QVariant tree = normalized(value);
    if (!tree.isValid()) {
        if (error)
            *error = QStringLiteral("the value holds a part that has no property-list form");
        return std::nullopt;
    }
    PlistPtr root(toNode(tree, error));
    if (!root)
        return std::nullopt;
    QByteArray data = serialize(root.get(), format);
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("the property list could not be written");
        return std::nullopt;
    }
    return data;
}

bool PropertyList::writeFile(const QString &path, const QVariant &value, PropertyListFormat format,
                             QString *error)
{
    // Converts before touching the disk, so a value that can't be written leaves the folder and
    // any existing file as they were.
    const std::optional<QByteArray> data = toData(value, format, error);
    if (!data)
        return false;
    // The result isn't checked, because a missing folder makes the open below fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Writes to a temporary file that replaces the target only on commit, so a failed write leaves
    // the previous contents in place.
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) is seen before the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(*data) != data->size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool PropertyList::isPropertyListValue(const QVariant &value)
{
    return normalized(value).isValid();
}

// Gives each value one canonical type, recursively: an int 5 and an unsigned 5 both become qint64
// 5, and a float becomes a double. Returns an invalid variant when some part has no property-list
// form.
QVariant PropertyList::normalized(const QVariant &value)
{
    const int type = value.typeId();
    if (isSignedIntegerType(type))
        return QVariant::fromValue(value.toLongLong());
    if (isUnsignedIntegerType(type)) {
        const quint64 number = value.toULongLong();
        // Only numbers that don't fit qint64 stay unsigned, so each integer has exactly one
        // representation.
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return QVariant::fromValue(number);
        return QVariant::fromValue(qint64(number));
    }
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        // Converted to UTC because a property-list date carries no time zone.
        return value.toDateTime().isValid() ? QVariant(value.toDateTime().toUTC()) : QVariant();
    case QMetaType::QDate:
        // A bare date stands for midnight UTC of that day, whatever the local zone.
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &item : value.toStringList())
            list.append(item);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList()) {
            QVariant converted = normalized(item);
            // A single unsupported element rejects the whole list instead of being dropped from
            // it.
            if (!converted.isValid())
                return {};
            list.append(converted);
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        // toMap() also converts a hash, so both containers end up as the same type with sorted
        // keys.
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            QVariant converted = normalized(it.value());
            if (!converted.isValid())
                return {};
            map.insert(it.key(), converted);
        }
        return map;
    }
    default:
        return {};
    }
}

bool PropertyList::isEqual(const QVariant &a, const QVariant &b, Numbers numbers)
{
    const QVariant left = normalized(a);
    const QVariant right = normalized(b);
    // By value, 1 and 1.0 are equal; otherwise they fail the type test below, being qint64 and
    // double. An int and an unsigned 1 match either way, since both are normalized first.
    if (numbers == Numbers::ByValue && isNumber(left) && isNumber(right))
        return left == right; // QVariant compares numbers of different types by value
    if (left.typeId() != right.typeId())
        return false;
    switch (left.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList l = left.toList();
        const QVariantList r = right.toList();
        // The sizes must be compared first, because std::equal reads as many elements from the
        // right list as the left one has.
        return l.size() == r.size() &&
               std::equal(l.begin(), l.end(), r.begin(), [numbers](const auto &x, const auto &y) {
                   return isEqual(x, y, numbers);
               });
    }
    case QMetaType::QVariantMap: {
        const QVariantMap l = left.toMap();
        const QVariantMap r = right.toMap();
        // With equal sizes, finding each left key on the right proves that the right map has no
        // extra keys.
        if (l.size() != r.size())
            return false;
        for (auto it = l.cbegin(); it != l.cend(); ++it) {
            const auto other = r.constFind(it.key());
            if (other == r.cend() || !isEqual(it.value(), other.value(), numbers))
                return false;
        }
        return true;
    }
    default:
        return left == right;
    }
}

} // namespace platform
