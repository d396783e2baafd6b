#include "fileio/MappedFile.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Mapped ranges being read. A truncation by another program makes reads past the new end raise
// SIGBUS; the handler lays zero pages over the rest of the range, so the read goes on, and marks
// the range so that its reader discards what it read.
struct GuardedRange
{
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
constexpr int guardedRangeCount = 16;
// Below this a read costs less than a mapping, and reading many files on several threads at
// once does not stall them all on each unmapping (which flushes every thread's address cache).
constexpr qint64 worthMapping = 1024 * 1024;
GuardedRange guardedRanges[guardedRangeCount];
struct sigaction previousBusAction;
std::atomic<bool> handlerInstalled{false};

void zeroFill(GuardedRange &range, std::uintptr_t address)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = address & ~(page - 1);
    const std::uintptr_t to = range.end.load();
    mmap(reinterpret_cast<void *>(from), to - from, PROT_READ,
         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    range.faulted.store(true);
}

void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardedRange &range : guardedRanges) {
        if (address >= range.start.load() && address < range.end.load()) {
            zeroFill(range, address);
            return;
        }
    }
    // Not ours: whoever handled it before, or the default (the fault happens again and ends
    // the process as it would have).
    if (previousBusAction.sa_flags & SA_SIGINFO && previousBusAction.sa_sigaction) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    sigaction(SIGBUS, &previousBusAction, nullptr);
}

void installBusHandler()
{
    if (handlerInstalled.exchange(true))
        return;
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousBusAction);
}

int guard(const uchar *data, qint64 size)
{
    installBusHandler();
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    for (int i = 0; i < guardedRangeCount; ++i) {
        std::uintptr_t free = 0;
        if (guardedRanges[i].start.compare_exchange_strong(free, start)) {
            guardedRanges[i].faulted.store(false);
            guardedRanges[i].end.store(start + std::uintptr_t(size));
            return i;
        }
    }
    return -1;
}

void unguard(int slot)
{
    if (slot < 0)
        return;
    guardedRanges[slot].end.store(0);
    guardedRanges[slot].start.store(0);
}

} // namespace

MappedFile::MappedFile() = default;

MappedFile::MappedFile(const QString &path) : m_file(std::make_unique<QFile>(path))
{
    if (!m_file->open(QIODevice::ReadOnly))
        return;
    const qint64 size = m_file->size();
    if (size >= worthMapping && mapWhole(size)) {
        m_ok = true;
        return;
    }
    m_bytes = m_file->readAll();
    m_ok = m_file->error() == QFileDevice::NoError;
}

MappedFile::MappedFile(MappedFile &&other) noexcept
    : m_file(std::move(other.m_file)), m_bytes(std::move(other.m_bytes)), m_ok(other.m_ok),
      m_mapped(other.m_mapped), m_guardSlot(std::exchange(other.m_guardSlot, -1))
{
}

MappedFile::~MappedFile()
{
    m_bytes.clear();
    if (m_file)
        m_file->close(); // unmaps before the range may be handed to another file
    unguard(m_guardSlot);
}

bool MappedFile::changedWhileRead() const
{
    return m_guardSlot >= 0 && guardedRanges[m_guardSlot].faulted.load();
}

void MappedFile::releaseReadPages() const
{
    if (m_mapped)
        madvise(const_cast<char *>(m_bytes.constData()), size_t(m_bytes.size()), MADV_DONTNEED);
}

bool MappedFile::mapWhole(qint64 size)
{
    if (size > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return false;
    // Private: what this process sees is never written back, whatever touches the pages.
    const uchar *data = m_file->map(0, size, QFileDevice::MapPrivateOption);
    if (!data)
        return false;
    m_guardSlot = guard(data, size);
    if (m_guardSlot < 0) { // too many files at once: read this one
        m_file->unmap(const_cast<uchar *>(data));
        return false;
    }
    m_bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    m_mapped = true;
    return true;
}
