/*
 * Turns the start of the stream into a Fib or throws WordFault. Identifier, version and encryption
 * are tested in that order before any table is located, so each refusal has its own message. The
 * counts stored in the block then lead from one array to the next.
 */
#include "fileio/rich/WordFib.h"

namespace rich::word {

Fib Fib::parse(const ByteView &stream)
{
    Fib fib;
    if (!stream.has(0, 34) || (stream.u16(0) != WordIdentifier && stream.u16(0) != 0xA5DC))
        throw WordFault{QStringLiteral("The file is not a Word document.")};
    fib.nFib = stream.u16(2);
    if (fib.nFib < OldestReadVersion)
        throw WordFault{QStringLiteral(
            "The document was saved by Word 6, Word 95 or an older version, which cannot be "
            "read. Save it as a Word 97–2003 document or later and open it again.")};
    const quint16 flags = stream.u16(10);
    fib.encrypted = (flags & 0x0100) || (flags & 0x8000);
    if (fib.encrypted)
        throw WordFault{QStringLiteral("The document is encrypted with a password; encrypted Word "
                                       "documents cannot be opened.")};
    fib.tableIs1Table = flags & 0x0200;
    // With 14 shorts this is 34 + 28 = 62, where the count of longs stands; the longs themselves
    // start two bytes later.
    const qint64 rgLw = 34 + 2 * qint64(stream.u16(32));
    const qint64 cslw = stream.u16(rgLw);
    if (cslw < 22)
        stream.fail(QStringLiteral("the file information block is too short"));
    fib.ccpText = stream.i32(rgLw + 2 + 3 * 4);
    for (int i : {4, 5, 7, 8, 9, 10}) // ccpFtn, ccpHdd, ccpAtn, ccpEdn, ccpTxbx, ccpHdrTxbx
        fib.ccpOther += std::max(0, stream.i32(rgLw + 2 + i * 4));
    const qint64 blob = rgLw + 2 + 4 * cslw;
    // Pairs beyond EntryCount are ignored, and places a shorter table lacks stay zero; Clx must be
    // among those present.
    const int count = std::min<int>(stream.u16(blob), EntryCount);
    if (count <= Clx || fib.ccpText < 0)
        stream.fail(QStringLiteral("the file information block is too short"));
    for (int i = 0; i < count; ++i)
        fib.entries[i] = {stream.u32(blob + 2 + 8 * i), stream.u32(blob + 6 + 8 * i)};
    return fib;
}

} // namespace rich::word
