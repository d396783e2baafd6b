// The sound a failed find plays, as the tests record it.
#pragma once

#include <QString>

inline const QString kBeep = QStringLiteral("beep");
