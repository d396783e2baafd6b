// The locale's own date and time styles (full, long, medium, short), as ICU writes them: Qt's
// locale formats have no full style and differ from what users of other programs see.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

enum class LocaleDateStyle { None, Short, Medium, Long, Full };

// The moment in the zone its offset from UTC gives, in the locale named like "en_US"; a style
// of None leaves that part out.
QString formatWithLocaleStyles(const QDateTime &moment, const QString &localeName,
                               LocaleDateStyle dateStyle, LocaleDateStyle timeStyle);

} // namespace platform
