#include "platform/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {
constexpr qsizetype kWorthAdvising = 8 * 1024 * 1024; // bytes

// The advice covers every page of the block, not just its 2 MB-aligned middle: advice on part
// of a mapping splits it in the kernel, and a split mapping can no longer be grown in place
// (mremap fails), so the first keystroke in a large text would copy it whole.
void adviseHugePages(void *data, std::size_t bytes)
{
    const auto pageMask = std::uintptr_t(::sysconf(_SC_PAGESIZE)) - 1;
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~pageMask;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes + pageMask) & ~pageMask;
    ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}
} // namespace

QString largeUninitializedString(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    if (length * qsizetype(sizeof(QChar)) >= kWorthAdvising)
        adviseHugePages(text.data(), std::size_t(length) * sizeof(QChar));
    return text;
}

void truncateLargeString(QString &text, qsizetype length)
{
    text.truncate(length);
    // Shrinking a large block gives its tail back to the system without copying the text.
    if (text.capacity() - length >= kWorthAdvising / qsizetype(sizeof(QChar)))
        text.squeeze();
}

} // namespace platform
