// The names of the date and time stamp styles (the values of "Vx5DateStampType" and
// "Vx5TimeStampType"), looked up in the string table "DateTime".
#pragma once

#include <QString>

namespace Vx5CalendarDate {

// Empty for a number that is no style.
QString nameOfDateType(int type);
QString nameOfTimeType(int type);

} // namespace Vx5CalendarDate
