// The text functions a key-binding set may bind, in the order the key table lists them. Bound
// keys run only these, each through the text view's own command table.
#pragma once

#include <QString>
#include <QStringList>

namespace views::TextFunctions {

const QStringList &names();
bool isTextFunction(const QString &name);

} // namespace views::TextFunctions
