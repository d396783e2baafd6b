// The date and time stamp styles (the values of "Vx5DateStampType" and "Vx5TimeStampType"):
// their names, looked up in the string table "DateTime", and their texts for a moment. The
// moment carries its zone as an offset from UTC; the clock is injectable so stamps can be
// tested.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace Vx5CalendarDate {

int numOfDateType();
int numOfTimeType();

// Empty for a number that is no style.
QString nameOfDateType(int type);
QString nameOfTimeType(int type);

// nullopt for a number that is no date style. Types 7 and 9 add the time text of timeType.
std::optional<QString> descriptionOfDateType(int type, const QDateTime &moment, int timeType,
                                             const QLocale &locale = QLocale());
// "????" for a number that is no time style.
QString descriptionOfTimeType(int type, const QDateTime &moment, const QLocale &locale = QLocale());

// The calendar-format specifiers %Y %y %m %d %H %I %M %S %p %z %x %X and %%, in the C locale.
QString describe(const QDateTime &moment, const QString &calendarFormat);

// The current moment, with the local zone's offset; tests put a clock of their own.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);
QDateTime now();

} // namespace Vx5CalendarDate
