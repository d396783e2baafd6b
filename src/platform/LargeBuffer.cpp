#include "platform/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr qsizetype kWorthAdvising = 8 * 1024 * 1024; // bytes

void adviseHugePages(void *data, std::size_t bytes)
{
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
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
