/*
 * Converts find items to archive records and back, singly or as a whole list. archiveList puts
 * each item in positional form into one root record and has platform::Archive turn that into
 * bytes; unarchiveList reverses this and gives each entry to fromArchiveRecord, which picks the
 * positional or the keyed reader. The positional reader refuses a record with a wrong count or an
 * unreadable field, while the keyed one fills gaps with defaults. Writers and readers share the
 * field order and the key names, so a change on one side has to be made on the other.
 */
#include "find/Vx5FindItem.h"

#include "find/ArchivedOptionalString.h"

#include <QVariantList>

namespace {
const QString kFindItemListClass = QStringLiteral("Vx5FindItemArray");
constexpr int kFindItemListVersion = 1;
const QString kNameKey = QStringLiteral("Vx5FindItem_name");
const QString kFindStringKey = QStringLiteral("Vx5FindItem_findString");
const QString kReplaceStringKey = QStringLiteral("Vx5FindItem_replaceString");
const QString kItemFindOptionsKey = QStringLiteral("Vx5FindItem_findOptions");
const QString kItemRegExpOptionsKey = QStringLiteral("Vx5FindItem_regExpOptions");
const QString kRegExpSyntaxKey = QStringLiteral("Vx5FindItem_regExpSyntax");
const QString kRegEscapeCharKey = QStringLiteral("Vx5FindItem_regEscapeChar");

// The archive holds 32-bit signed values; the item keeps their bits.
std::optional<unsigned> readWord(const QVariant &value)
{
    // Checked first because QVariant would otherwise convert a string or a double to a number
    // without complaint.
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    const qint64 number = value.toLongLong();
    // Signed and unsigned spellings of a word are both accepted: -1 and 4294967295 each give
    // 0xFFFFFFFF, while 4294967296 is refused rather than cut down to 0.
    if (number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return unsigned(quint32(number));
}

std::optional<Vx5FindItem> findItemFromNonKeyedRecord(const platform::ArchiveRecord &record)
{
    const QVariantList &values = record.values();
    // Three strings and four words; the fixed indexes below rely on this count.
    if (values.size() != 7)
        return std::nullopt;
    const std::optional<QString> name = unarchivedOptionalString(values.at(0));
    const std::optional<QString> find = unarchivedOptionalString(values.at(1));
    const std::optional<QString> replace = unarchivedOptionalString(values.at(2));
    std::optional<unsigned> words[4];
    for (int i = 0; i < 4; ++i) {
        words[i] = readWord(values.at(3 + i));
        if (!words[i])
            return std::nullopt;
    }
    // Tests whether each optional holds a value, not whether the string has text, so an empty
    // string passes.
    if (!name || !find || !replace)
        return std::nullopt;
    // The constructor takes only the first word, the find options; the other three need their
    // setters.
    Vx5FindItem item(*name, *find, *replace, *words[0]);
    item.setRegExpOptions(*words[1]);
    item.setRegExpSyntax(*words[2]);
    item.setRegEscapeChar(*words[3]);
    return item;
}

// Cannot fail: a missing string becomes null (for the name, empty) and a missing word becomes 0.
std::optional<Vx5FindItem> findItemFromKeyedRecord(const platform::ArchiveRecord &record)
{
    Vx5FindItem item;
    item.setName(record.string(kNameKey).value_or(QString()));
    item.setFindString(record.string(kFindStringKey).value_or(QString()));
    item.setReplaceString(record.string(kReplaceStringKey).value_or(QString()));
    item.setFindOptions(unsigned(record.integer(kItemFindOptionsKey).value_or(0)));
    item.setRegExpOptions(unsigned(record.integer(kItemRegExpOptionsKey).value_or(0)));
    item.setRegExpSyntax(unsigned(record.integer(kRegExpSyntaxKey).value_or(0)));
    item.setRegEscapeChar(unsigned(record.integer(kRegEscapeCharKey).value_or(0)));
    return item;
}
} // namespace

Vx5FindItem::Vx5FindItem(const QString &name, const QString &findString,
                         const QString &replaceString, unsigned findOptions)
    : m_findString(findString), m_replaceString(replaceString), m_findOptions(findOptions)
{
    // Goes through the setter so that a null name becomes an empty one.
    setName(name);
}

platform::ArchiveRecord Vx5FindItem::nonKeyedArchiveRecord() const
{
    platform::ArchiveRecord record(archiveClassName, archiveVersion);
    record.appendValue(archivedOptionalString(m_name));
    record.appendValue(archivedOptionalString(m_findString));
    record.appendValue(archivedOptionalString(m_replaceString));
    // The order here is the one findItemFromNonKeyedRecord reads at indexes 3 to 6. Going through
    // qint32 stores 0x80000000 as -2147483648, which readWord turns back into the same bits.
    for (unsigned word : {m_findOptions, m_regExpOptions, m_regExpSyntax, m_regEscapeChar})
        record.appendValue(QVariant::fromValue(qint64(qint32(word))));
    return record;
}

platform::ArchiveRecord Vx5FindItem::keyedArchiveRecord() const
{
    platform::ArchiveRecord record(archiveClassName, archiveVersion);
    record.setString(kNameKey, m_name);
    // A null string is left out and reads back as null, whereas an empty one is written, so the
    // two stay distinct. The name needs no such test because it is never null.
    if (!m_findString.isNull())
        record.setString(kFindStringKey, m_findString);
    if (!m_replaceString.isNull())
        record.setString(kReplaceStringKey, m_replaceString);
    record.setInteger(kItemFindOptionsKey, qint32(m_findOptions));
    record.setInteger(kItemRegExpOptionsKey, qint32(m_regExpOptions));
    record.setInteger(kRegExpSyntaxKey, qint32(m_regExpSyntax));
    record.setInteger(kRegEscapeCharKey, qint32(m_regEscapeChar));
    return record;
}

std::optional<Vx5FindItem> Vx5FindItem::fromArchiveRecord(const platform::ArchiveRecord &record)
{
    // Only the positional form has unnamed values, so their absence selects the keyed reader.
    return record.values().isEmpty() ? findItemFromKeyedRecord(record)
                                     : findItemFromNonKeyedRecord(record);
}

QByteArray Vx5FindItem::archiveList(const QList<Vx5FindItem> &items)
{
    platform::ArchiveRecord root(kFindItemListClass, kFindItemListVersion);
    for (const Vx5FindItem &item : items)
        root.appendValue(item.nonKeyedArchiveRecord().toPropertyList());
    return platform::Archive::write(root);
}

std::optional<QList<Vx5FindItem>> Vx5FindItem::unarchiveList(const QByteArray &data)
{
    const platform::ArchiveResult root =
        platform::Archive::read(data, kFindItemListClass, kFindItemListVersion);
    if (!root)
        return std::nullopt;
    QList<Vx5FindItem> items;
    for (const QVariant &value : root.record->values()) {
        const platform::ArchiveResult one =
            platform::ArchiveRecord::fromPropertyList(value, archiveClassName, archiveVersion);
        std::optional<Vx5FindItem> item = one ? fromArchiveRecord(*one.record) : std::nullopt;
        // One unreadable entry rejects the whole list instead of returning a shortened one.
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    return items;
}
