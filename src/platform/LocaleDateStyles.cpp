/*
 * Turns a moment into text by building an ICU date format for the locale and the two styles,
 * giving it a fixed-offset zone and copying the result into a QString.
 */
#include "platform/LocaleDateStyles.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform {

namespace {
icu::DateFormat::EStyle icuStyle(LocaleDateStyle style)
{
    switch (style) {
    case LocaleDateStyle::Short:
        return icu::DateFormat::kShort;
    case LocaleDateStyle::Medium:
        return icu::DateFormat::kMedium;
    case LocaleDateStyle::Long:
        return icu::DateFormat::kLong;
    case LocaleDateStyle::Full:
        return icu::DateFormat::kFull;
    case LocaleDateStyle::None:
        break;
    }
    return icu::DateFormat::kNone;
}
} // namespace

QString formatWithLocaleStyles(const QDateTime &moment, const QString &localeName,
                               LocaleDateStyle dateStyle, LocaleDateStyle timeStyle)
{
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
    // ICU returns null when it cannot make a format; the caller then gets an empty string.
    if (!format)
        return {};
    // A zone of the moment's own offset, so the text shows the clock the caller gave.
    const int offsetMs = moment.offsetFromUtc() * 1000;
    // The format takes ownership of the zone, so it is not deleted here. An offset of two hours is
    // 7200 seconds and is passed as 7,200,000 milliseconds; the abbreviation becomes the zone's
    // ID.
    format->adoptTimeZone(new icu::SimpleTimeZone(
        offsetMs, icu::UnicodeString::fromUTF8(moment.timeZoneAbbreviation().toStdString())));
    icu::UnicodeString text;
    format->format(UDate(moment.toMSecsSinceEpoch()), text);
    // Both strings hold UTF-16, so the units are copied as they are; the length is passed because
    // ICU's buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace platform
