/*
 * Writes a moment as date or time text chosen by a type number. A type leads to a %-format
 * expanded by describe, to a locale style of the platform or to a localized Japanese format, and
 * two date types append the text of a time type. The name tables and the switches share one
 * numbering and must change together. Formatting works on the moment passed in; now supplies the
 * current one, from the clock given to setClock or else from the system.
 */
#include "tools/Vx5CalendarDate.h"

#include "platform/LocaleDateStyles.h"
#include "platform/Localization.h"

#include <array>

namespace Vx5CalendarDate {

namespace {

// The index is the date type, in step with the cases of descriptionOfDateType. The strings are
// keys for looking up localized names, not formats. An entry put in the middle would shift the
// number of every type behind it.
constexpr std::array<const char *, 15> dateNames = {"System Full Date Format",
                                                    "System Short Date Format",
                                                    "YY.MM.DD",
                                                    "MM/DD/YY",
                                                    "DD/MM/YY",
                                                    "YYYY-MM-DD HH:MM:SS HHMM",
                                                    "English Date",
                                                    "English Date and Time",
                                                    "Japanese Date",
                                                    "Japanese Date and Time",
                                                    "System Medium Date Format",
                                                    "System Long Date Format",
                                                    "YYYY-MM-DD",
                                                    "YYYY-MM-DDTHH:MM+HHMM",
                                                    "YYYY-MM-DDTHH:MM:SS+HHMM"};

// The index is the time type, in step with the cases of descriptionOfTimeType.
constexpr std::array<const char *, 12> timeNames = {"System Medium Time Format",
                                                    "12-hr Clock",
                                                    "24-hr Clock",
                                                    "24-hr Clock with Zone",
                                                    "12-hr Clock with Second",
                                                    "24-hr Clock with Second and Zone",
                                                    "24-hr Clock with Location",
                                                    "Japanese 12-hr Clock",
                                                    "Japanese 24-hr Clock",
                                                    "System Short Time Format",
                                                    "System Long Time Format",
                                                    "System Full Time Format"};

const QString dateTimeTable = QStringLiteral("DateTime");

// The bound comes from the array's own size, so it follows the table as it grows. A type outside
// it gives a null string without a lookup.
template <std::size_t N> QString nameIn(const std::array<const char *, N> &names, int type)
{
    if (type < 0 || type >= int(N))
        return {};
    return platform::localizedString(dateTimeTable, QString::fromUtf8(names[type]));
}

// Pads with a zero, 7 to "07"; a longer number is not cut.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The sign is split off first so that division and remainder work on a positive number: -12600
// seconds are -210 minutes and give "-0330". Seconds in the offset are dropped.
QString zoneOffset(const QDateTime &moment)
{
    const int minutes = moment.offsetFromUtc() / 60;
    const int magnitude = minutes < 0 ? -minutes : minutes;
    return (minutes < 0 ? QStringLiteral("-") : QStringLiteral("+")) + twoDigits(magnitude / 60) +
           twoDigits(magnitude % 60);
}

// %x and %X go back through describe with formats that contain neither of them, so the recursion
// ends after one level.
QString specifier(const QDateTime &moment, QChar letter)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Midnight and noon both show as 12, since their remainder is 0; 15 becomes 3.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    switch (letter.unicode()) {
    case 'Y':
        return QString::number(date.year());
    case 'y':
        return twoDigits(date.year() % 100);
    case 'm':
        return twoDigits(date.month());
    case 'd':
        return twoDigits(date.day());
    case 'H':
        return twoDigits(time.hour());
    case 'I':
        return twoDigits(hour12);
    case 'M':
        return twoDigits(time.minute());
    case 'S':
        return twoDigits(time.second());
    case 'p':
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    case 'z':
        return zoneOffset(moment);
    case 'x':
        return describe(moment, QStringLiteral("%m/%d/%y"));
    case 'X':
        return describe(moment, QStringLiteral("%H:%M:%S"));
    case '%':
        return QStringLiteral("%");
    default:
        // An unknown letter stays in the text together with its percent sign.
        return QStringLiteral("%") + letter;
    }
}

// Callers set either date or time to Style::None, so one call asks for just one of the two.
QString systemStyle(const QDateTime &moment, const QLocale &locale, platform::LocaleDateStyle date,
                    platform::LocaleDateStyle time)
{
    return platform::formatWithLocaleStyles(moment, locale.name(), date, time);
}

// The localized string decides the layout; it is filled with year, month and day in this order,
// without leading zeros, so 5 March 2024 passes 2024, 3 and 5.
QString japaneseDate(const QDateTime &moment)
{
    const QDate date = moment.date();
    return platform::filledIn(
        platform::localizedString(dateTimeTable, QStringLiteral("JapaneseDateString")),
        {QString::number(date.year()), QString::number(date.month()), QString::number(date.day())});
}

// The localized string is itself a format for describe, so a translation may use just the letters
// that specifier knows; others appear as typed.
QString japaneseTime(const QDateTime &moment, const char *formatKey)
{
    return describe(moment, platform::localizedString(dateTimeTable, QString::fromUtf8(formatKey)));
}

// The static is created on first use, so setClock works even when called while other static
// objects are being set up. It stays empty until then, which now tests for.
Clock &installedClock()
{
    static Clock clock;
    return clock;
}

} // namespace

// Valid types run from 0 to one less than this. A new entry in dateNames raises it by itself, but
// also needs its own case in descriptionOfDateType.
int numOfDateType()
{
    return int(dateNames.size());
}

int numOfTimeType()
{
    return int(timeNames.size());
}

QString nameOfDateType(int type)
{
    return nameIn(dateNames, type);
}

QString nameOfTimeType(int type)
{
    return nameIn(timeNames, type);
}

// A single pass: a percent sign takes the next character as its specifier, and one at the very end
// stays as it is. Inserted text is not scanned again, so "%%H" gives "%H" and not the hour.
QString describe(const QDateTime &moment, const QString &calendarFormat)
{
    QString text;
    for (qsizetype i = 0; i < calendarFormat.size(); ++i) {
        if (calendarFormat[i] == u'%' && i + 1 < calendarFormat.size())
            text += specifier(moment, calendarFormat[++i]);
        else
            text += calendarFormat[i];
    }
    return text;
}

std::optional<QString> descriptionOfDateType(int type, const QDateTime &moment, int timeType,
                                             const QLocale &locale)
{
    using Style = platform::LocaleDateStyle;
    const auto withTime = [&](const QString &date) {
        return date + u' ' + descriptionOfTimeType(timeType, moment, locale);
    };
    switch (type) {
    case 0:
        return systemStyle(moment, locale, Style::Full, Style::None);
    case 1:
        return systemStyle(moment, locale, Style::Short, Style::None);
    case 2:
        return describe(moment, QStringLiteral("%y.%m.%d"));
    case 3:
        return describe(moment, QStringLiteral("%m/%d/%y"));
    case 4:
        return describe(moment, QStringLiteral("%d/%m/%y"));
    case 5:
        // For example "2024-03-05 14:07:09 +0900".
        return describe(moment, QStringLiteral("%Y-%m-%d %H:%M:%S %z"));
    case 6:
        return describe(moment, QStringLiteral("%x"));
    case 7:
        return withTime(describe(moment, QStringLiteral("%x")));
    case 8:
        return japaneseDate(moment);
    case 9:
        return withTime(japaneseDate(moment));
    case 10:
        return systemStyle(moment, locale, Style::Medium, Style::None);
    case 11:
        return systemStyle(moment, locale, Style::Long, Style::None);
    case 12:
        return describe(moment, QStringLiteral("%Y-%m-%d"));
    case 13:
        // No space stands before %z here, so the offset joins the time: "2024-03-05T14:07+0900".
        return describe(moment, QStringLiteral("%Y-%m-%dT%H:%M%z"));
    case 14:
        return describe(moment, QStringLiteral("%Y-%m-%dT%H:%M:%S%z"));
    default:
        return std::nullopt;
    }
}

QString descriptionOfTimeType(int type, const QDateTime &moment, const QLocale &locale)
{
    using Style = platform::LocaleDateStyle;
    switch (type) {
    case 0:
        return systemStyle(moment, locale, Style::None, Style::Medium);
    case 1:
        // 14:07 gives "02:07 PM" and 00:07 gives "12:07 AM".
        return describe(moment, QStringLiteral("%I:%M %p"));
    case 2:
        return describe(moment, QStringLiteral("%H:%M"));
    case 3:
        return describe(moment, QStringLiteral("%H:%M %z"));
    case 4:
        return describe(moment, QStringLiteral("%I:%M:%S %p"));
    case 5:
        return describe(moment, QStringLiteral("%H:%M:%S %z"));
    case 6:
        return describe(moment, QStringLiteral("%X"));
    case 7:
        // Hours 12 to 23 take the PM string and 0 to 11 the AM one, the same split that %p makes.
        return japaneseTime(moment, moment.time().hour() > 11 ? "JapaneseTimePMString"
                                                              : "JapaneseTimeAMString");
    case 8:
        return japaneseTime(moment, "JapaneseTimeString");
    case 9:
        return systemStyle(moment, locale, Style::None, Style::Short);
    case 10:
        return systemStyle(moment, locale, Style::None, Style::Long);
    case 11:
        return systemStyle(moment, locale, Style::None, Style::Full);
    default:
        return QStringLiteral("????");
    }
}

// Stays in force for every later call of now; an empty Clock brings the system time back.
void setClock(Clock clock)
{
    installedClock() = std::move(clock);
}

QDateTime now()
{
    // The value of an installed clock is passed on as it is, with whatever offset it carries.
    if (installedClock())
        return installedClock()();
    const QDateTime local = QDateTime::currentDateTime();
    // Keeps the instant but ties it to the offset in force now, so %z prints that offset and later
    // arithmetic on the value does not cross daylight saving changes.
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

} // namespace Vx5CalendarDate
