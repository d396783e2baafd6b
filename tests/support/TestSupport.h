// Helpers shared by all test programs.
#pragma once

#include <QString>

#include <QByteArray>
#include <ostream>

// Readable QString and QByteArray values in failure messages.
inline void PrintTo(const QString &string, std::ostream *os)
{
    *os << '"' << string.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "bytes(" << bytes.toHex(' ').toStdString() << ')';
}

namespace vxtest {
// The temporary folder that HOME and the XDG folders point into for this test program.
QString homePath();
// Absolute path of a fixture in tests/data.
QString dataPath(const QString &name);
} // namespace vxtest
