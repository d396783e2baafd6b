/*
 * Walks the sector chains of a compound file held in memory and reports the first fault as text.
 * The constructor takes the sector size from the header, readFat then gathers the allocation
 * table, and check follows the directory, the mini table and the streams through it, so the table
 * has to be complete before the first chain is walked. Faults travel as WordFault exceptions,
 * which oleChainFault turns into its return value.
 */
#include "fileio/rich/OleChainCheck.h"

#include "fileio/rich/WordBytes.h"

#include <vector>

namespace rich {

namespace {
using word::ByteView;
using word::WordFault;

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
// The header lists at most this many table sectors. With 512-byte sectors each holds 128 entries,
// so the header alone covers 109 * 128 = 13952 sectors; larger files continue the list in further
// sectors.
constexpr int HeaderFatEntries = 109;

class ChainCheck
{
public:
    explicit ChainCheck(const QByteArray &contents)
        : m_file(contents, QStringLiteral("The compound file is damaged"))
    {
        const int shift = m_file.u16(0x1E);
        if (shift != 9 && shift != 12)
            m_file.fail(QStringLiteral("its sector size is unknown"));
        m_sectorSize = qint64(1) << shift;
        // The header takes up the room of one sector, and the division drops a partial last one:
        // 5200 bytes at 512 give 10 - 1 = 9 sectors, numbered 0 to 8. A file shorter than one
        // sector gives 0, not -1.
        m_sectorCount = std::max<qint64>(0, m_file.size() / m_sectorSize - 1);
    }

    void check()
    {
        readFat();
        const std::vector<quint32> directory =
            chain(m_file.u32(0x30), m_fat, QStringLiteral("directory"));
        const std::vector<quint32> miniFatSectors =
            chain(m_file.u32(0x3C), m_fat, QStringLiteral("mini allocation table"));
        std::vector<quint32> miniFat;
        for (quint32 sector : miniFatSectors)
            appendEntries(sector, &miniFat);
        checkTree(directory);
        const qint64 cutoff = m_file.u32(0x38);
        qint64 miniSectors = 0;
        for (quint32 sector : directory) {
            for (qint64 entry = 0; entry < m_sectorSize; entry += 128) {
                const ByteView e = m_file.view(offset(sector) + entry, 128);
                const int type = e.u8(0x42);
                const quint32 start = e.u32(0x74);
                const qint64 size = e.u32(0x78);
                if (type == 5) {
                    checkLength(chain(start, m_fat, QStringLiteral("mini stream")), size,
                                m_sectorSize);
                    // Stays 0 until the root entry is met, so the root has to come before the
                    // small streams in the directory. A mini stream of 640 bytes gives 10 pieces,
                    // numbered 0 to 9.
                    miniSectors = size / 64;
                } else if (type == 2 && size >= cutoff) {
                    checkLength(chain(start, m_fat, QStringLiteral("stream")), size, m_sectorSize);
                } else if (type == 2 && size > 0) {
                    if (start >= miniSectors)
                        m_file.fail(
                            QStringLiteral("a small stream starts outside the mini stream"));
                    checkLength(chain(start, miniFat, QStringLiteral("small stream"), miniSectors),
                                size, 64);
                }
            }
        }
    }

private:
    qint64 offset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }

    void appendEntries(quint32 sector, std::vector<quint32> *entries) const
    {
        if (sector >= m_sectorCount)
            m_file.fail(QStringLiteral("an allocation table lies outside the file"));
        const ByteView page = m_file.view(offset(sector), m_sectorSize);
        for (qint64 i = 0; i < m_sectorSize; i += 4)
            entries->push_back(page.u32(i));
    }

    void readFat()
    {
        const qint64 fatSectors = m_file.u32(0x2C);
        // Bounds the loops below: the count comes from the file and could otherwise ask for more
        // table sectors than exist.
        if (fatSectors > m_sectorCount)
            m_file.fail(QStringLiteral("its allocation table is larger than the file"));
        std::vector<quint32> sectors;
        for (int i = 0; i < HeaderFatEntries && qint64(sectors.size()) < fatSectors; ++i)
            sectors.push_back(m_file.u32(0x4C + 4 * i));
        quint32 next = m_file.u32(0x44);
        std::vector<bool> seen(size_t(m_sectorCount), false);
        while (qint64(sectors.size()) < fatSectors) {
            if (next >= m_sectorCount || seen[next])
                m_file.fail(
                    QStringLiteral("the list of its allocation table loops or leaves the file"));
            seen[next] = true;
            const ByteView page = m_file.view(offset(next), m_sectorSize);
            for (qint64 i = 0; i + 4 < m_sectorSize && qint64(sectors.size()) < fatSectors; i += 4)
                sectors.push_back(page.u32(i));
            // The last four bytes of such a sector name the next one, which is why the loop above
            // stops short of them: 127 entries and one link in 512 bytes.
            next = page.u32(m_sectorSize - 4);
        }
        for (quint32 sector : sectors)
            appendEntries(sector, &m_fat);
    }

    // The sectors of a chain; refuses one that loops or leaves the file or table.
    std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table,
                               const QString &what, qint64 limit = -1) const
    {
        const qint64 count = limit < 0 ? m_sectorCount : limit;
        std::vector<quint32> sectors;
        std::vector<bool> seen(size_t(count), false);
        // Start 5 with table[5] = 6 and table[6] = EndOfChain gives 5, 6; a start of EndOfChain
        // gives an empty chain.
        for (quint32 sector = start; sector != EndOfChain; sector = table[sector]) {
            // Both bounds are needed: the table may have fewer entries than the file has sectors,
            // or more, since it fills whole sectors. The lookup in the loop header relies on this
            // test.
            if (sector >= count || sector >= table.size())
                m_file.fail(QStringLiteral("the chain of its %1 leaves the file").arg(what));
            if (seen[sector])
                m_file.fail(QStringLiteral("the chain of its %1 loops").arg(what));
            seen[sector] = true;
            sectors.push_back(sector);
        }
        return sectors;
    }

    // Every entry is reached once from the root: libgsf leaks the entries of a tree that
    // reaches one twice (a sibling that is also a child, a loop).
    void checkTree(const std::vector<quint32> &directory) const
    {
        const qint64 perSector = m_sectorSize / 128;
        const qint64 count = qint64(directory.size()) * perSector;
        std::vector<bool> seen(size_t(count), false);
        std::vector<quint32> pending{0};
        while (!pending.empty()) {
            const quint32 entry = pending.back();
            pending.pop_back();
            if (entry == NoEntry)
                continue;
            if (entry >= count)
                m_file.fail(QStringLiteral("its directory names an entry it does not hold"));
            if (seen[entry])
                m_file.fail(QStringLiteral("its directory reaches an entry twice"));
            seen[entry] = true;
            // With 512-byte sectors four entries fit in one, so entry 6 is the third in
            // directory[1], at byte 256.
            const ByteView e =
                m_file.view(offset(directory[entry / perSector]) + (entry % perSector) * 128, 128);
            // The left sibling, the right sibling and the child; NoEntry stands for a missing one.
            pending.insert(pending.end(), {e.u32(0x44), e.u32(0x48), e.u32(0x4C)});
        }
    }

    void checkLength(const std::vector<quint32> &sectors, qint64 size, qint64 sectorSize) const
    {
        // A chain may be longer than needed but not shorter: 1000 bytes need two sectors of 512,
        // and one is refused.
        if (qint64(sectors.size()) * sectorSize < size)
            m_file.fail(QStringLiteral("a stream is longer than its chain"));
    }

    ByteView m_file;
    qint64 m_sectorSize = 512;
    qint64 m_sectorCount = 0;
    std::vector<quint32> m_fat;
};
} // namespace

std::optional<QString> oleChainFault(const QByteArray &contents)
{
    try {
        ChainCheck(contents).check();
        return std::nullopt;
    } catch (const WordFault &fault) {
        return fault.message + u'.';
    }
}

} // namespace rich
