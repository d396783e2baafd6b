/*
 * Converts between the stored font table and a plain list of family names. A name's place in the
 * list is its font number, so both directions keep the order and skip no entry.
 */
#include "fileio/rich/WordFontTable.h"

namespace rich::word {

namespace {
constexpr qint64 NameOffset =
    39; // after kind, weight, character set, alternative, PANOSE, signature
}

QStringList readFontTable(const ByteView &table, FcLcb sttbfFfn)
{
    QStringList names;
    if (sttbfFfn.lcb < 4)
        return names;
    const ByteView sttb = table.view(sttbfFfn.fc, sttbfFfn.lcb);
    const int count = sttb.u16(0);
    qint64 at = 4;
    for (int i = 0; i < count; ++i) {
        const qint64 size = sttb.u8(at);
        const ByteView font = sttb.view(at + 1, size);
        QString name;
        // Ends at the zero terminator, or at the end of the entry if there is none.
        for (qint64 c = NameOffset; c + 1 < font.size() && font.u16(c) != 0; c += 2)
            name.append(QChar(font.u16(c)));
        // An unnamed font still takes a place, or later font numbers would shift.
        names.append(name.isEmpty() ? QStringLiteral("Times New Roman") : name);
        at += 1 + size;
    }
    return names;
}

QByteArray fontTable(const QStringList &families)
{
    ByteSink sink;
    sink.u16(quint32(families.size()));
    sink.u16(0);
    for (const QString &family : families) {
        const QString name = family.left(31);
        // The size leaves out its own byte: "Arial" gives 39 + 2 * 6 = 51. The cut to 31
        // characters keeps it at 103 or less, within one byte.
        sink.u8(quint32(NameOffset + 2 * (name.size() + 1)));
        sink.u8(0x16); // variable pitch, TrueType, roman
        sink.u16(400); // weight
        sink.u8(0);    // ANSI character set
        sink.u8(0);    // no alternative name
        sink.zeros(10 + 24);
        for (QChar c : name)
            sink.u16(c.unicode());
        sink.u16(0);
    }
    return sink.bytes;
}

} // namespace rich::word
