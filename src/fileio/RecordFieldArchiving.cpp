#include "fileio/RecordFieldArchiving.h"

using platform::ArchiveRecord;

namespace {

const QString ColorClass = QStringLiteral("Color");
const QString SizeClass = QStringLiteral("Size");
const QString PointClass = QStringLiteral("Point");
const QString RangeClass = QStringLiteral("Range");
const QString StringClass = QStringLiteral("String");

ArchiveRecord pair(const QString &className, const char *first, double a, const char *second,
                   double b)
{
    ArchiveRecord record(className, 1);
    record.setReal(first, a);
    record.setReal(second, b);
    return record;
}

} // namespace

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
    QList<ArchiveRecord> strings;
    for (const QString &text : *value) {
        ArchiveRecord string(StringClass, 1);
        string.setString("value", text);
        strings.append(string);
    }
    m_record.setRecords(key, strings);
}

std::optional<ArchiveRecord> RecordFieldReader::nested(const QString &key,
                                                       const QString &className) const
{
    return m_record.record(key, className, 1).record;
}

void RecordFieldReader::operator()(const QString &key, std::optional<int> &value) const
{
    const auto number = m_record.integer(key);
    value = number ? std::optional<int>(int(*number)) : std::nullopt;
}

void RecordFieldReader::operator()(const QString &key, std::optional<qint64> &value) const
{
    value = m_record.integer(key);
}

void RecordFieldReader::operator()(const QString &key, std::optional<double> &value) const
{
    value = m_record.real(key);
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
        value = QColor::fromRgbF(
            float(color->real("red").value_or(0)), float(color->real("green").value_or(0)),
            float(color->real("blue").value_or(0)), float(color->real("alpha").value_or(1)));
    }
}

void RecordFieldReader::operator()(const QString &key, std::optional<QSizeF> &value) const
{
    value.reset();
    if (const auto size = nested(key, SizeClass))
        value = QSizeF(size->real("width").value_or(0), size->real("height").value_or(0));
}

void RecordFieldReader::operator()(const QString &key, std::optional<QPointF> &value) const
{
    value.reset();
    if (const auto point = nested(key, PointClass))
        value = QPointF(point->real("x").value_or(0), point->real("y").value_or(0));
}

void RecordFieldReader::operator()(const QString &key, std::optional<platform::Range> &value) const
{
    value.reset();
    if (const auto range = nested(key, RangeClass))
        value = platform::Range{range->integer("location").value_or(0),
                                range->integer("length").value_or(0)};
}

void RecordFieldReader::operator()(const QString &key, std::optional<QStringList> &value) const
{
    value.reset();
    const auto strings = m_record.records(key, StringClass, 1);
    if (!strings)
        return;
    QStringList list;
    for (const ArchiveRecord &string : *strings.records)
        list.append(string.string("value").value_or(QString()));
    value = list;
}
