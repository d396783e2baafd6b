#pragma once
#include <QString>
namespace platform {
QString localizedString(const QString &table, const QString &key);
}
