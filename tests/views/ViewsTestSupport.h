// Helpers shared by the views tests: captured log messages and defaults kept in a temporary
// file.
#pragma once

#include "platform/UserDefaults.h"
#include "support/MessageLog.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vxviews {

// Collects qWarning/qDebug messages while alive.
using MessageLog = vxtest::MessageLog;

// Defaults in a temporary store with the given registered values.
struct TemporaryDefaults
{
    explicit TemporaryDefaults(const QVariantMap &registered = {});
    QTemporaryDir folder;
    std::unique_ptr<platform::UserDefaults> defaults;
};

} // namespace vxviews
