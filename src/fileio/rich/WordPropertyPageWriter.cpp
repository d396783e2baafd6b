/*
 * Collects runs and lays them out in fixed-size pages that grow from both ends: run offsets and
 * entries from the front, property lists from the back, with the run count in the last byte. All
 * add() calls come first, in offset order; writePages() then asks runsFitting() how many runs the
 * next page takes and pageOf() to build it. Those two must place lists by the same arithmetic, or
 * a page could overlap itself.
 */
#include "fileio/rich/WordPropertyPageWriter.h"

#include <QMap>

namespace rich::word {

namespace {
constexpr qint64 WrittenPageSize = 512;
}

void PropertyPageWriter::add(qint64 fcStart, qint64 fcEnd, const QByteArray &grpprl, int style)
{
    QByteArray property;
    if (m_kind == Character) {
        if (!grpprl.isEmpty())
            property = char(grpprl.size()) + grpprl;
    } else {
        QByteArray list;
        // A style number with 3 bytes of modifiers makes 5 bytes and the size byte 3 (2 * 3 - 1);
        // with 2 bytes it makes 4, written as 0 and 2.
        list.append(char(style & 0xFF)).append(char(style >> 8)).append(grpprl);
        // An odd length counts words with the size byte; an even one gives its words after a 0.
        property = list.size() % 2 ? char((list.size() + 1) / 2) + list
                                   : QByteArray(1, '\0') + char(list.size() / 2) + list;
    }
    m_runs.append({fcStart, fcEnd, property});
}

qsizetype PropertyPageWriter::runsFitting(qsizetype first) const
{
    QMap<QByteArray, bool> distinct;
    qint64 top = WrittenPageSize - 1;
    qsizetype count = 0;
    // The count must fit the page's last byte.
    for (qsizetype i = first; i < m_runs.size() && count < 255; ++i) {
        const QByteArray &property = m_runs[i].property;
        const bool adds = !property.isEmpty() && !distinct.contains(property);
        // Lists start at even offsets because entries store half of them: a 6-byte list goes from
        // 511 to 504, stored as 252. A list already on the page costs nothing more.
        const qint64 newTop = adds ? (top - property.size()) & ~qint64(1) : top;
        // One more run needs count + 2 offsets, as the last run's end is stored too, and count + 1
        // entries.
        if (4 * (count + 2) + entrySize() * (count + 1) > newTop)
            break;
        if (adds)
            distinct.insert(property, true);
        top = newTop;
        ++count;
    }
    // At least one run, so that the loop in writePages() moves on.
    return std::max<qsizetype>(count, 1);
}

QByteArray PropertyPageWriter::pageOf(const QList<Run> &runs) const
{
    QByteArray page(WrittenPageSize, '\0');
    ByteSink header;
    for (const Run &run : runs)
        header.u32(quint32(run.fcStart));
    header.u32(quint32(runs.last().fcEnd));
    QMap<QByteArray, qint64> placed;
    qint64 top = WrittenPageSize - 1;
    qint64 entry = header.bytes.size();
    page.replace(0, header.bytes.size(), header.bytes);
    for (const Run &run : runs) {
        qint64 offset = 0;
        if (!run.property.isEmpty()) {
            if (!placed.contains(run.property)) {
                top = (top - run.property.size()) & ~qint64(1);
                page.replace(top, run.property.size(), run.property);
                placed.insert(run.property, top);
            }
            offset = placed.value(run.property);
        }
        // 0 means no list. In a paragraph entry the other 12 bytes stay zero.
        page[entry] = char(offset / 2);
        entry += entrySize();
    }
    page[WrittenPageSize - 1] = char(runs.size());
    return page;
}

QByteArray PropertyPageWriter::writePages(QByteArray *wordDocument)
{
    ByteSink fcs, pageNumbers;
    qsizetype first = 0;
    while (first < m_runs.size()) {
        const qsizetype count = runsFitting(first);
        const QList<Run> runs = m_runs.mid(first, count);
        // Pads to a page boundary, as pages are found by number: 1300 bytes get 236 more, and the
        // page is number 3. The outer remainder adds nothing when the size already fits.
        wordDocument->append(QByteArray(
            (WrittenPageSize - wordDocument->size() % WrittenPageSize) % WrittenPageSize, '\0'));
        fcs.u32(quint32(runs.first().fcStart));
        pageNumbers.u32(quint32(wordDocument->size() / WrittenPageSize));
        wordDocument->append(pageOf(runs));
        first += count;
    }
    if (!m_runs.isEmpty())
        fcs.u32(quint32(m_runs.last().fcEnd));
    return fcs.bytes + pageNumbers.bytes;
}

} // namespace rich::word
