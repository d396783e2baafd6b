// The find panel's texts come from their own string table.
#pragma once

#include "platform/Localization.h"

inline QString findPanelText(const char *key)
{
    return platform::localizedIn(QStringLiteral("FindPanel"), key);
}
