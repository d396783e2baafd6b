// Large text buffers (a decoded file of many megabytes) are written once from start to end; on
// a fresh allocation most of that time goes into page faults. Asking the kernel for huge pages
// over such a buffer cuts the faults by a factor of 512 where transparent huge pages are
// available on request; elsewhere the advice is ignored.
#pragma once

#include <QString>

namespace platform {

// A string of `length` uninitialized UTF-16 units, with huge pages requested when it is large.
QString largeUninitializedString(qsizetype length);
// Cuts the string to the length written, giving back the room a generous estimate left unused.
void truncateLargeString(QString &text, qsizetype length);

} // namespace platform
