/*
 * Turns paragraph styles into archived bytes and back, and supplies the alignment and tab values a
 * layout needs. Writing stores the fields as they are; reading does the checking, so each distance
 * passes through placeable() and tab stops go through addTabStop(), which keeps them sorted.
 */
#include "platform/text/ParagraphStyle.h"

#include "platform/Archive.h"
#include "platform/TabStopArchive.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QString kStyleClass = QStringLiteral("ParagraphStyle");
constexpr int kParagraphStyleVersion = 1;
constexpr double kMaxDistance = 1e6; // points

// A missing, NaN or infinite value becomes 0; others are clamped, so with low at 0, -5 gives 0 and
// 2e6 gives 1e6. Finiteness is tested first because std::clamp would let NaN through.
double placeable(std::optional<double> value, double low = -kMaxDistance)
{
    const double v = value.value_or(0);
    return std::isfinite(v) ? std::clamp(v, low, kMaxDistance) : 0;
}

} // namespace

Qt::Alignment qtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        // Without AlignAbsolute, Qt would swap left and right in right-to-left paragraphs.
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Justified:
        return Qt::AlignJustify;
    case TextAlignment::Natural:
        break;
    }
    return {};
}

std::optional<double> ParagraphStyle::usableTabInterval() const
{
    // NaN fails the first comparison and infinity the second test.
    if (defaultTabInterval > 0 && std::isfinite(defaultTabInterval))
        return defaultTabInterval;
    return std::nullopt;
}

void ParagraphStyle::addTabStop(const TabStop &stop)
{
    // Needs tabStops already sorted. A stop at an occupied location goes after those there: adding
    // 20 to 10, 20, 30 puts it third.
    const auto at = std::upper_bound(
        tabStops.begin(), tabStops.end(), stop.location,
        [](double location, const TabStop &other) { return location < other.location; });
    tabStops.insert(at, stop);
}

QByteArray ParagraphStyle::archive(const ParagraphStyle &style)
{
    ArchiveRecord record(kStyleClass, kParagraphStyleVersion);
    // Enum values are stored as numbers, so renumbering them would change what existing archives
    // mean.
    record.setInteger("alignment", qint64(style.alignment));
    record.setInteger("baseWritingDirection", qint64(style.baseWritingDirection));
    record.setReal("firstLineHeadIndent", style.firstLineHeadIndent);
    record.setReal("headIndent", style.headIndent);
    record.setReal("tailIndent", style.tailIndent);
    record.setReal("lineSpacing", style.lineSpacing);
    record.setReal("paragraphSpacing", style.paragraphSpacing);
    record.setReal("paragraphSpacingBefore", style.paragraphSpacingBefore);
    record.setReal("lineHeightMultiple", style.lineHeightMultiple);
    record.setReal("defaultTabInterval", style.defaultTabInterval);
    TabStopArchive::write(record, style.tabStops);
    return Archive::write(record);
}

std::optional<ParagraphStyle> ParagraphStyle::unarchive(const QByteArray &data)
{
    const ArchiveResult result = Archive::read(data, kStyleClass, kParagraphStyleVersion);
    if (!result)
        return std::nullopt;
    const ArchiveRecord &r = *result.record;
    ParagraphStyle style;
    // The cast only ever sees 0 to 4: a missing value reads as 4, and a stored 9 becomes 4.
    style.alignment = TextAlignment(std::clamp<qint64>(r.integer("alignment").value_or(4), 0, 4));
    style.baseWritingDirection =
        WritingDirection(std::clamp<qint64>(r.integer("baseWritingDirection").value_or(-1), -1, 1));
    style.firstLineHeadIndent = placeable(r.real("firstLineHeadIndent"), 0);
    style.headIndent = placeable(r.real("headIndent"), 0);
    // Negative values are kept here, since they measure back from the line end.
    style.tailIndent = placeable(r.real("tailIndent"));
    style.lineSpacing = placeable(r.real("lineSpacing"), 0);
    style.paragraphSpacing = placeable(r.real("paragraphSpacing"), 0);
    style.paragraphSpacingBefore = placeable(r.real("paragraphSpacingBefore"), 0);
    style.lineHeightMultiple = std::min(placeable(r.real("lineHeightMultiple"), 0), 100.0);
    style.defaultTabInterval = placeable(r.real("defaultTabInterval"), 0);
    for (const TabStop &stop : TabStopArchive::read(r))
        style.addTabStop(stop);
    return style;
}

} // namespace platform
