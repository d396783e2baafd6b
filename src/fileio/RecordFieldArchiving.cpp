/*
 * Converts optional fields to and from archive records through one overload per type, called alike
 * on both sides with a key and an optional. Simple values go straight under their key, while
 * colours, sizes, points, ranges and strings of a list become nested records whose class names and
 * keys must agree between writer and reader. The reader does not stop at a bad value: it clears
 * m_usable, which nothing sets again, and carries on. Its caller therefore has to look at
 * valuesAreUsable() after the last field and before using the results.
 */
#include "fileio/RecordFieldArchiving.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::ArchiveRecord;

namespace {

const QString ColorClass = QStringLiteral("Color");
const QString SizeClass = QStringLiteral("Size");
const QString PointClass = QStringLiteral("Point");
const QString RangeClass = QStringLiteral("Range");
const QString StringClass = QStringLiteral("String");
// Far beyond any text this editor holds, and far from overflowing when added to.
constexpr qint64 MaxRangeEnd = qint64(1) << 48;

// Sizes and points have the same shape, two reals under different keys; the keys passed here are
// the ones the reader asks for.
ArchiveRecord pair(const QString &className, const char *first, double a, const char *second,
                   double b)
{
    ArchiveRecord record(className, 1);
    record.setReal(first, a);
    record.setReal(second, b);
    return record;
}

// NaN is tested first because std::clamp would hand it back unchanged. Other values are forced
// into 0 to 1, so 1.5 and infinity become 1 and -0.2 becomes 0.
double colorComponent(const ArchiveRecord &color, const char *key, double fallback)
{
    const double value = color.real(key).value_or(fallback);
    return std::isnan(value) ? fallback : std::clamp(value, 0.0, 1.0);
}

} // namespace

// Both dimensions have to lie within the limits, which are themselves allowed. A NaN dimension
// fails, since its comparisons are false.
bool isWithin(const std::optional<QSizeF> &value, double low, double high)
{
    return !value || (value->width() >= low && value->width() <= high && value->height() >= low &&
                      value->height() <= high);
}

bool isWithin(const std::optional<QPointF> &value, double low, double high)
{
    return !value ||
           (value->x() >= low && value->x() <= high && value->y() >= low && value->y() <= high);
}

// As in the other overloads, a missing value leaves the record without the key, which is how the
// reader recognises it as missing.
void RecordFieldWriter::operator()(const QString &key, const std::optional<int> &value)
{
    if (value)
        m_record.setInteger(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<qint64> &value)
{
    if (value)
        m_record.setInteger(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<double> &value)
{
    if (value)
        m_record.setReal(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<bool> &value)
{
    if (value)
        m_record.setBool(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QString> &value)
{
    if (value)
        m_record.setString(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QByteArray> &value)
{
    if (value)
        m_record.setData(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QDateTime> &value)
{
    if (value)
        m_record.setDate(key, *value);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QColor> &value)
{
    if (!value)
        return;
    // Stores the RGB equivalent whatever colour model the value uses, as the record has room for
    // red, green, blue and alpha only.
    const QColor rgb = value->toRgb();
    ArchiveRecord color(ColorClass, 1);
    color.setReal("red", rgb.redF());
    color.setReal("green", rgb.greenF());
    color.setReal("blue", rgb.blueF());
    color.setReal("alpha", rgb.alphaF());
    m_record.setRecord(key, color);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QSizeF> &value)
{
    if (value)
        m_record.setRecord(key,
                           pair(SizeClass, "width", value->width(), "height", value->height()));
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QPointF> &value)
{
    if (value)
        m_record.setRecord(key, pair(PointClass, "x", value->x(), "y", value->y()));
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<platform::Range> &value)
{
    if (!value)
        return;
    ArchiveRecord range(RangeClass, 1);
    range.setInteger("location", value->location);
    range.setInteger("length", value->length);
    m_record.setRecord(key, range);
}

void RecordFieldWriter::operator()(const QString &key, const std::optional<QStringList> &value)
{
    if (!value)
        return;
    // Each string gets a record of its own, in list order. An empty list is still written, as zero
    // records, unlike a missing one.
    QList<ArchiveRecord> strings;
    for (const QString &text : *value) {
        ArchiveRecord string(StringClass, 1);
        string.setString("value", text);
        strings.append(string);
    }
    m_record.setRecords(key, strings);
}

// Asks for the class name and the number 1 that the writer gives its nested records; changing
// either on one side alone breaks reading.
std::optional<ArchiveRecord> RecordFieldReader::nested(const QString &key,
                                                       const QString &className) const
{
    return m_record.record(key, className, 1).record;
}

// Checks a real and returns a number that can be used in any case: a missing value gives 0 and
// leaves the record usable, while NaN or infinity clears m_usable. From then on every call returns
// 0, also for good values, as the record is to be rejected anyway.
double RecordFieldReader::finite(const std::optional<double> &value) const
{
    if (value && !std::isfinite(*value))
        m_usable = false;
    return m_usable ? value.value_or(0) : 0;
}

void RecordFieldReader::operator()(const QString &key, std::optional<int> &value) const
{
    const auto number = m_record.integer(key);
    value.reset();
    if (!number)
        return;
    // The archive's integer is compared before the cast, which would otherwise change it silently:
    // 3000000000 exceeds the int maximum of 2147483647, so the field stays missing and the record
    // becomes unusable.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        m_usable = false;
    else
        value = int(*number);
}

void RecordFieldReader::operator()(const QString &key, std::optional<qint64> &value) const
{
    value = m_record.integer(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<double> &value) const
{
    value = m_record.real(key);
    // Called for its check alone. A number that is not finite remains in value, so only
    // valuesAreUsable() tells the caller about it.
    finite(value);
}

void RecordFieldReader::operator()(const QString &key, std::optional<bool> &value) const
{
    value = m_record.boolean(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<QString> &value) const
{
    value = m_record.string(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<QByteArray> &value) const
{
    value = m_record.data(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<QDateTime> &value) const
{
    value = m_record.date(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<QColor> &value) const
{
    value.reset();
    if (const auto color = nested(key, ColorClass)) {
        // A missing colour component reads as 0 and a missing alpha as 1, which makes the colour
        // opaque. Clamping keeps the arguments in the range fromRgbF accepts, so a colour never
        // makes the record unusable.
        value = QColor::fromRgbF(
            float(colorComponent(*color, "red", 0)), float(colorComponent(*color, "green", 0)),
            float(colorComponent(*color, "blue", 0)), float(colorComponent(*color, "alpha", 1)));
    }
}

void RecordFieldReader::operator()(const QString &key, std::optional<QSizeF> &value) const
{
    value.reset();
    // A nested record lacking one dimension still gives a size, with 0 for that dimension; only a
    // missing nested record leaves the field missing.
    if (const auto size = nested(key, SizeClass))
        value = QSizeF(finite(size->real("width")), finite(size->real("height")));
}

void RecordFieldReader::operator()(const QString &key, std::optional<QPointF> &value) const
{
    value.reset();
    if (const auto point = nested(key, PointClass))
        value = QPointF(finite(point->real("x")), finite(point->real("y")));
}

void RecordFieldReader::operator()(const QString &key, std::optional<platform::Range> &value) const
{
    value.reset();
    if (const auto range = nested(key, RangeClass)) {
        // A missing location or length counts as 0. The range is stored before it is judged, so a
        // refused one stays in value.
        value = platform::Range{range->integer("location").value_or(0),
                                range->integer("length").value_or(0)};
        // The length is limited first, so that the subtraction cannot go below 0; adding location
        // and length instead could overflow. An end exactly at MaxRangeEnd passes: with length 5
        // the location may be at most MaxRangeEnd - 5.
        if (value->location < 0 || value->length < 0 || value->length > MaxRangeEnd ||
            value->location > MaxRangeEnd - value->length)
            m_usable = false;
    }
}

void RecordFieldReader::operator()(const QString &key, std::optional<QStringList> &value) const
{
    value.reset();
    const auto strings = m_record.records(key, StringClass, 1);
    if (!strings)
        return;
    QStringList list;
    // A string record without its value becomes an empty string instead of being skipped, which
    // keeps the later strings at their positions.
    for (const ArchiveRecord &string : *strings.records)
        list.append(string.string("value").value_or(QString()));
    value = list;
}
