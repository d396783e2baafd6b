// A cheap look at property-list bytes before libplist parses them: libplist recurses once per
// level of nesting, copies an object each time a binary list refers to it again, and asserts on
// a key holding U+0000. Bytes that would take it there are refused before it sees them.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class PropertyListScan
{
public:
    static constexpr int MaxDepth = 128;          // arrays and dictionaries inside each other
    static constexpr qint64 MaxNodes = 1'000'000; // values once shared references are copied

    // Empty when the bytes are safe to hand to libplist, else why not.
    static QString problem(const QByteArray &data);

private:
    static QString xmlProblem(const QByteArray &data);
    static QString binaryProblem(const QByteArray &data);
};

} // namespace platform
