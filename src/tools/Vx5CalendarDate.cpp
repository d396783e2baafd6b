#include "tools/Vx5CalendarDate.h"

#include "platform/Localization.h"

#include <array>

namespace Vx5CalendarDate {

namespace {

constexpr std::array<const char *, 15> dateNames = {
    "System Full Date Format", "System Short Date Format", "YY.MM.DD", "MM/DD/YY", "DD/MM/YY",
    "YYYY-MM-DD HH:MM:SS HHMM", "English Date", "English Date and Time", "Japanese Date",
    "Japanese Date and Time", "System Medium Date Format", "System Long Date Format",
    "YYYY-MM-DD", "YYYY-MM-DDTHH:MM+HHMM", "YYYY-MM-DDTHH:MM:SS+HHMM"};

constexpr std::array<const char *, 12> timeNames = {
    "System Medium Time Format", "12-hr Clock", "24-hr Clock", "24-hr Clock with Zone",
    "12-hr Clock with Second", "24-hr Clock with Second and Zone", "24-hr Clock with Location",
    "Japanese 12-hr Clock", "Japanese 24-hr Clock", "System Short Time Format",
    "System Long Time Format", "System Full Time Format"};

template <std::size_t N>
QString nameIn(const std::array<const char *, N> &names, int type)
{
    if (type < 0 || type >= int(N))
        return {};
    return platform::localizedString(QStringLiteral("DateTime"), QString::fromUtf8(names[type]));
}

} // namespace

QString nameOfDateType(int type)
{
    return nameIn(dateNames, type);
}

QString nameOfTimeType(int type)
{
    return nameIn(timeNames, type);
}

} // namespace Vx5CalendarDate
