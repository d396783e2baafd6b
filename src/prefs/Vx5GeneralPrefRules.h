// What the General pane decides without its widgets: the order of the stamp styles in their
// pop-ups, the ruler character taken from what was typed, and the keys each tab reverts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Vx5GeneralPrefRules {

// Display order of the style numbers; the stored value is always the number.
const QList<int> &dateTypeOrder();
const QList<int> &timeTypeOrder();

// One UTF-16 unit: the first typed, "m" for nothing.
QString rulerCharFrom(const QString &typed);

// The keys the revert of the tab with the identifier ("Edit", "View", "Advanced") removes.
QStringList revertKeysOfTab(const QString &tabIdentifier);

} // namespace Vx5GeneralPrefRules
