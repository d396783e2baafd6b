// The document toolbar's item labels come from their own string table.
#pragma once

#include "platform/Localization.h"

inline QString docToolbarText(const char *key)
{
    return platform::localizedIn(QStringLiteral("DocToolbar"), key);
}
