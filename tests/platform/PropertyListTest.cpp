/*
 * Checks that property lists keep their values through the binary and XML forms, that bad data and
 * unsuitable values are refused with an error, and that a failed save leaves the earlier file
 * alone. One map with many kinds of value goes through roundTrip(), which writes with toData() and
 * reads with fromData(); the reader is not told the format and finds it from the bytes. Numbers
 * come back in wider types than they went in, so the tests compare with isEqual() and normalized()
 * instead of plain variant equality.
 */
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using platform::PropertyList;
using platform::PropertyListFormat;

namespace {

// The date is a parameter because the two formats keep different precision: the binary test passes
// milliseconds, the XML test whole seconds.
QVariantMap everyKindOfValue(const QDateTime &date)
{
    // The values sit at the edges of the formats: control characters and "]]>", which XML text
    // cannot hold as they stand, a character outside the Basic Multilingual Plane, both ends of
    // the signed range, unsigned numbers beyond it, and empty strings, data and containers. The
    // data gives its length because it starts with a zero byte.
    return QVariantMap{
        {"string", QStringLiteral("Grüße 日本語 \U00020BB7 <&>")},
        {"emptyString", QString()},
        {"controlCharacters", QString::fromUtf8("a\x01\x1f\x7f\tb\r\n]]>")},
        {QString::fromUtf8("key <&> \xE6\x97\xA5"), 1},
        {"integer", QVariant::fromValue(qint64(42))},
        {"negative", QVariant::fromValue(qint64(-5))},
        {"int64Min", QVariant::fromValue(std::numeric_limits<qint64>::min())},
        {"int64Max", QVariant::fromValue(std::numeric_limits<qint64>::max())},
        {"unsignedBeyondSigned", QVariant::fromValue(quint64(0x9000003E00000000ULL))},
        {"unsignedMax", QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {"real", 0.25},
        {"negativeReal", -1e300},
        {"yes", true},
        {"no", false},
        {"date", date},
        {"data", QByteArray("\x00\x01\xff binary", 11)},
        {"emptyData", QByteArray()},
        {"array", QVariantList{1, "two", QVariantList{}, QVariantMap{}}},
        {"dict", QVariantMap{{"nested", QVariantMap{{"deep", 3.5}}}}},
    };
}

// Uses EXPECT and not ASSERT because ASSERT needs a function that returns void. After a failure
// the result is an invalid variant, so the caller's comparison fails too.
QVariant roundTrip(const QVariant &value, PropertyListFormat format)
{
    const std::optional<QByteArray> data = PropertyList::toData(value, format);
    EXPECT_TRUE(data.has_value());
    const auto result = PropertyList::fromData(data.value_or(QByteArray()));
    EXPECT_TRUE(result) << qPrintable(result.error);
    return result.value.value_or(QVariant());
}

} // namespace

TEST(PropertyListTest, BinaryRoundTripKeepsEveryTypeAndMilliseconds)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 14, 15, 678), Qt::UTC);
    const QVariantMap source = everyKindOfValue(date);
    const QVariantMap back = roundTrip(source, PropertyListFormat::Binary).toMap();
    ASSERT_EQ(back.keys(), source.keys());
    for (const QString &key : source.keys()) {
        EXPECT_TRUE(PropertyList::isEqual(back.value(key), source.value(key))) << qPrintable(key);
        // isEqual() lets an int match a qint64, so the type needs its own check: the plain int 1
        // must come back as the 64-bit type that normalized() gives.
        EXPECT_EQ(back.value(key).typeId(), PropertyList::normalized(source.value(key)).typeId())
            << qPrintable(key);
    }
}

TEST(PropertyListTest, XmlRoundTripKeepsEveryTypeToTheSecond)
{
    const QDateTime date(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC);
    const QVariantMap source = everyKindOfValue(date);
    const QVariant back = roundTrip(source, PropertyListFormat::Xml);
    EXPECT_TRUE(PropertyList::isEqual(back, source));
    // This number is larger than the greatest qint64, so reading it as signed would change its
    // value.
    EXPECT_EQ(back.toMap().value("unsignedBeyondSigned").typeId(), QMetaType::ULongLong);
    EXPECT_EQ(back.toMap().value("negative").toLongLong(), -5);
}

TEST(PropertyListTest, XmlIsReadableText)
{
    const auto xml =
        PropertyList::toData(QVariantMap{{"Vx5TabWidth", 28.0}}, PropertyListFormat::Xml);
    ASSERT_TRUE(xml);
    EXPECT_TRUE(xml->contains("<key>Vx5TabWidth</key>"));
    EXPECT_TRUE(xml->startsWith("<?xml"));
    const auto binary = PropertyList::toData(QVariantMap{}, PropertyListFormat::Binary);
    ASSERT_TRUE(binary);
    EXPECT_TRUE(binary->startsWith("bplist00"));
}

TEST(PropertyListTest, ReadsHandWrittenXml)
{
    // The integer under "a" is 0x9000003E00000000 in decimal, above the signed limit of
    // 9223372036854775807, and must be read as unsigned. "AAEC" is base64 for the bytes 0, 1, 2.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>a</key><integer>10376293807749595136</integer>
<key>b</key><array><true/><real>1.5</real><string>x</string></array>
<key>c</key><date>2001-01-01T00:00:10Z</date>
<key>d</key><data>AAEC</data>
</dict></plist>)";
    const auto result = PropertyList::fromData(xml);
    ASSERT_TRUE(result) << qPrintable(result.error);
    const QVariantMap map = result.value->toMap();
    EXPECT_EQ(map.value("a").toULongLong(), 0x9000003E00000000ULL);
    EXPECT_TRUE(PropertyList::isEqual(map.value("b"), QVariantList{true, 1.5, "x"}));
    EXPECT_EQ(map.value("c").toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC));
    EXPECT_EQ(map.value("d").toByteArray(), QByteArray("\x00\x01\x02", 3));
}

TEST(PropertyListTest, BadInputIsAnErrorValue)
{
    // Nothing at all, text of no known format, XML cut off inside an open element, and a binary
    // header with next to nothing behind it.
    const QByteArray cases[] = {QByteArray(), "garbage", "<?xml version=\"1.0\"?><plist><dict>",
                                "bplist00\x01\x02"};
    for (const QByteArray &data : cases) {
        const auto result = PropertyList::fromData(data);
        EXPECT_FALSE(result) << data.constData();
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(PropertyListTest, ValuesWithoutPlistFormAreRefused)
{
    QString error;
    // One unsuitable value inside a map fails the whole conversion. The error argument is
    // optional, as the binary call below shows.
    EXPECT_FALSE(
        PropertyList::toData(QVariantMap{{"size", QSize(1, 2)}}, PropertyListFormat::Xml, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(PropertyList::toData(QVariant(), PropertyListFormat::Binary));
    // The check goes into containers: the invalid variant makes the list unfit although 1 alone
    // would do.
    EXPECT_FALSE(PropertyList::isPropertyListValue(QVariantList{1, QVariant()}));
}

TEST(PropertyListTest, NormalizedTypes)
{
    struct Case
    {
        QVariant input;
        int expectedType;
    };
    // Integers become signed 64-bit whenever they fit, even from an unsigned type; only 2^63, one
    // past the largest qint64, stays unsigned. Other kinds widen to one type each, a QDate for
    // example to a QDateTime.
    const Case cases[] = {
        {QVariant(int(3)), QMetaType::LongLong},
        {QVariant(uint(3)), QMetaType::LongLong},
        {QVariant::fromValue(quint64(1) << 63), QMetaType::ULongLong},
        {QVariant(float(0.5f)), QMetaType::Double},
        {QVariant(QStringList{"a"}), QMetaType::QVariantList},
        {QVariant(QDate(2020, 1, 1)), QMetaType::QDateTime},
        {QVariant(QVariantHash{{"k", 1}}), QMetaType::QVariantMap},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PropertyList::normalized(c.input).typeId(), c.expectedType) << c.input.typeName();
}

TEST(PropertyListTest, EqualityIsStrictAboutKinds)
{
    EXPECT_TRUE(PropertyList::isEqual(int(1), qint64(1)));
    EXPECT_TRUE(PropertyList::isEqual(QStringList{"a"}, QVariantList{"a"}));
    // A bool is a kind of its own here, although QVariant could convert it to 1.
    EXPECT_FALSE(PropertyList::isEqual(true, 1));
    EXPECT_FALSE(PropertyList::isEqual(1, 1.0));
    EXPECT_FALSE(PropertyList::isEqual("1", 1));
    EXPECT_FALSE(PropertyList::isEqual(QVariantList{1}, QVariantList{1, 2}));
    EXPECT_FALSE(PropertyList::isEqual(QVariantMap{{"a", 1}}, QVariantMap{{"b", 1}}));
}

TEST(PropertyListTest, EqualityByValueLetsNumbersOfAnyKindMatch)
{
    // This mode relaxes only the difference between integer and real numbers, inside containers as
    // well; bools and strings still never match a number.
    constexpr auto byValue = PropertyList::Numbers::ByValue;
    EXPECT_TRUE(PropertyList::isEqual(28, 28.0, byValue));
    EXPECT_TRUE(PropertyList::isEqual(QVariantList{1, 2.5}, QVariantList{1.0, 2.5}, byValue));
    EXPECT_TRUE(PropertyList::isEqual(QVariantMap{{"a", 3}}, QVariantMap{{"a", 3.0}}, byValue));
    EXPECT_FALSE(PropertyList::isEqual(28, 28.5, byValue));
    EXPECT_FALSE(PropertyList::isEqual(true, 1, byValue));
    EXPECT_FALSE(PropertyList::isEqual("28", 28, byValue));
}

TEST(PropertyListTest, WriteFileReplacesAtomicallyAndReadsBack)
{
    QTemporaryDir dir;
    // Neither folder exists in the new temporary directory, so writeFile() has to create them.
    const QString path = dir.filePath("sub/folder/list.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"k", "v"}}, PropertyListFormat::Xml));
    const auto result = PropertyList::readFile(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value->toMap().value("k").toString(), "v");
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("missing.plist")));
}

TEST(PropertyListTest, AShortWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"k", "v"}}, PropertyListFormat::Xml));
    // At 4000 characters the new list is larger than the 1024 bytes allowed below, while the first
    // one was saved before the limit.
    const QVariantMap large{{"k", QString(4000, QLatin1Char('x'))}};

    // A file-size limit makes the write stop short, as a full disk would, even for root.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write call fail with an error that writeFile() can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges.
    rlimit limit = old;
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = PropertyList::writeFile(path, large, PropertyListFormat::Xml);
    // Limit and handler belong to the whole process, so both are put back before the expectations
    // run and write their output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    const auto result = PropertyList::readFile(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value->toMap().value("k").toString(), "v");
    // No half-written temporary file may stay behind next to the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.plist"});
}
