// Checks the allocation chains of an OLE2 compound file before libgsf reads it: libgsf warns
// about a chain that loops or points outside the file and reads on, so such files are refused
// here instead, with the reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rich {

// The fault of the first broken chain (directory, mini allocation table, each stream's), or
// nothing when every chain ends where it should.
std::optional<QString> oleChainFault(const QByteArray &contents);

} // namespace rich
