// The file information block at the start of a Word 97 WordDocument stream: which table stream
// holds the structures, where each lies, and how long the main text is.
#pragma once

#include "fileio/rich/WordBytes.h"

namespace rich::word {

struct FcLcb
{
    quint32 fc = 0;
    quint32 lcb = 0;
};

struct Fib
{
    static constexpr quint16 WordIdentifier = 0xA5EC;
    static constexpr quint16 Word97Version = 193;
    static constexpr quint16 OldestReadVersion = 192;
    // Places in the fc/lcb table.
    enum Entry {
        Stshf = 1,
        PlcfSed = 6,
        PlcfBteChpx = 12,
        PlcfBtePapx = 13,
        SttbfFfn = 15,
        PlcfFldMom = 16,
        Dop = 31,
        Clx = 33,
        PlfLst = 73,
        PlfLfo = 74,
        EntryCount = 93
    };
    // Word 97's block: base, 14 shorts, 22 longs, 93 fc/lcb pairs and an empty extension.
    static constexpr int Size = 32 + 2 + 28 + 2 + 88 + 2 + EntryCount * 8 + 2;
    static constexpr int EntriesOffset = 154;

    quint16 nFib = 0;
    bool encrypted = false;
    bool tableIs1Table = false;
    qint64 ccpText = 0;
    qint64 ccpOther = 0; // footnotes, headers, comments, endnotes and text boxes
    FcLcb entries[EntryCount] = {};

    // Refuses an older Word version and encrypted files with a message of their own.
    static Fib parse(const ByteView &wordDocument);
    FcLcb entry(Entry which) const { return entries[which]; }
};

} // namespace rich::word
