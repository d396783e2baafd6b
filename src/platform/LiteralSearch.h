// Search for a run of UTF-16 units, forwards or backwards, exactly or ignoring case as Qt's
// compare does: the find commands' plain search over texts of a hundred megabytes, at memory
// speed (candidates where the needle's first and last units may sit, eight at a time). Positions
// are unit indexes; -1 when the needle is not there (an empty needle is found at the near end).
#pragma once

#include <QStringView>

namespace platform {

qsizetype indexOfLiteral(QStringView haystack, QStringView needle,
                         Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
qsizetype lastIndexOfLiteral(QStringView haystack, QStringView needle,
                             Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

} // namespace platform
