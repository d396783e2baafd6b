/*
 * Follows the bin table to each property page and gathers the runs found there into one list
 * sorted by start offset. readPropertyRuns() finds the pages, readPage() decodes the run offsets
 * and entries, and the two list readers fetch the property bytes an entry points at. The runs own
 * copies of their lists, so they do not depend on the page views.
 */
#include "fileio/rich/WordPropertyPages.h"

#include <algorithm>

namespace rich::word {

namespace {
constexpr qint64 ReadPageSize = 512;

QByteArray readCharacterList(const ByteView &page, qint64 offset)
{
    if (offset == 0)
        return {};
    return page.slice(offset + 1, page.u8(offset)).toByteArray();
}

QByteArray readParagraphList(const ByteView &page, qint64 offset, int *style)
{
    const qint64 cb = page.u8(offset);
    // A nonzero size byte of 3 means 5 bytes: the style number and 3 of modifiers. A zero is
    // followed by a second byte that counts whole words.
    const qint64 size = cb != 0 ? 2 * cb - 1 : 2 * qint64(page.u8(offset + 1));
    const qint64 start = offset + (cb != 0 ? 1 : 2);
    if (size < 2)
        return {};
    *style = page.u16(start);
    return page.slice(start + 2, size - 2).toByteArray();
}

void readPage(const ByteView &page, PageKind kind, QList<PropertyRun> *runs)
{
    const int count = page.u8(ReadPageSize - 1);
    const qint64 entrySize = kind == PageKind::Character ? 1 : 13;
    // Offsets and entries must end before the count byte, which allows 101 character runs or 29
    // paragraph runs.
    if (4 * qint64(count + 1) + entrySize * count > ReadPageSize - 1)
        page.fail(QStringLiteral("a property page holds too many runs"));
    for (int i = 0; i < count; ++i) {
        PropertyRun run;
        run.fcStart = page.u32(4 * i);
        run.fcEnd = page.u32(4 * (i + 1));
        // Entries hold half the offset, and 0 for no list; a paragraph entry has 12 more bytes
        // that are not used here.
        const qint64 offset = 2 * qint64(page.u8(4 * (count + 1) + entrySize * i));
        if (kind == PageKind::Character)
            run.grpprl = readCharacterList(page, offset);
        else if (offset != 0)
            run.grpprl = readParagraphList(page, offset, &run.style);
        if (run.fcEnd > run.fcStart)
            runs->append(std::move(run));
    }
}
} // namespace

QList<PropertyRun> readPropertyRuns(const ByteView &table, FcLcb binTable,
                                    const ByteView &wordDocument, PageKind kind)
{
    QList<PropertyRun> runs;
    if (binTable.lcb < 4)
        return runs;
    const ByteView plc = table.view(binTable.fc, binTable.lcb);
    // n pages take n + 1 offsets and n page numbers, 8n + 4 bytes: 20 bytes name 2 pages.
    const qint64 count = (plc.size() - 4) / 8;
    for (qint64 i = 0; i < count; ++i) {
        // The page number is in the low 22 bits.
        const qint64 pageNumber = plc.u32(4 * (count + 1) + 4 * i) & 0x3FFFFF;
        readPage(wordDocument.view(pageNumber * ReadPageSize, ReadPageSize), kind, &runs);
    }
    const auto byStart = [](const PropertyRun &a, const PropertyRun &b) {
        return a.fcStart < b.fcStart;
    };
    // Pages nearly always come in order; sorting them anyway moved every run's list.
    if (!std::is_sorted(runs.cbegin(), runs.cend(), byStart))
        std::stable_sort(runs.begin(), runs.end(), byStart);
    return runs;
}

} // namespace rich::word
