/*
 * Turns the piece table into a list of contiguous pieces, and those into the document's
 * characters. parse() reads the property lists that lead the table, then the positions and
 * descriptors, and gives a piece a copy of the list its modifier names. text() walks the pieces in
 * character order and decodes the bytes they point at in the other stream, so it relies on the
 * order parse() has checked. Malformed data is reported through ByteView's fail().
 */
#include "fileio/rich/WordPieceTable.h"

#include <array>

namespace rich::word {

QChar windows1252Character(quint8 byte)
{
    // Bytes 0x80 to 0x9F; the five without a character of their own, such as 0x81, map to the same
    // code.
    static constexpr std::array<char16_t, 32> High = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(High[byte - 0x80]);
    return QChar(byte);
}

PieceTable PieceTable::parse(const ByteView &table, FcLcb clx)
{
    const ByteView list = table.view(clx.fc, clx.lcb);
    QList<QByteArray> grpprls;
    qint64 at = 0;
    while (list.u8(at) == 0x01) { // property lists the pieces may name
        const qint64 size = list.u16(at + 1);
        grpprls.append(list.slice(at + 3, size).toByteArray());
        at += 3 + size;
    }
    if (list.u8(at) != 0x02)
        list.fail(QStringLiteral("the piece table is missing"));
    const qint64 size = list.u32(at + 1);
    const ByteView plc = list.view(at + 5, size);
    // n pieces take n + 1 positions of 4 bytes and n descriptors of 8, so 12n + 4 bytes: 28 bytes
    // hold 2 pieces.
    if (size < 4 || (size - 4) % 12 != 0)
        list.fail(QStringLiteral("the piece table has a wrong size"));
    const qint64 count = (size - 4) / 12;
    PieceTable pieces;
    pieces.m_pieces.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        Piece piece;
        piece.cpStart = plc.u32(4 * i);
        piece.cpEnd = plc.u32(4 * (i + 1));
        if (piece.cpEnd < piece.cpStart || (i > 0 && piece.cpStart != pieces.m_pieces.last().cpEnd))
            list.fail(QStringLiteral("the piece table is out of order"));
        const qint64 descriptor = 4 * (count + 1) + 8 * i;
        const quint32 fc = plc.u32(descriptor + 2);
        piece.compressed = fc & 0x40000000;
        // Compressed pieces store twice their byte offset: 0x40000800 means 8-bit text at byte
        // 0x400.
        piece.fc = piece.compressed ? (fc & 0x3FFFFFFF) / 2 : (fc & 0x3FFFFFFF);
        const quint16 prm = plc.u16(descriptor + 6);
        // With bit 0 set, the other bits are an index: 0x0005 names list 2.
        if ((prm & 1) && (prm >> 1) < grpprls.size())
            piece.grpprl = grpprls.at(prm >> 1);
        pieces.m_pieces.append(piece);
    }
    return pieces;
}

QString PieceTable::text(const ByteView &stream, qint64 length) const
{
    QString text;
    for (const Piece &piece : m_pieces) {
        if (piece.cpStart >= length)
            break;
        // Clips the last piece: characters 10 to 50 with length 30 give 20.
        const qint64 count = std::min(piece.cpEnd, length) - piece.cpStart;
        const QByteArrayView bytes = stream.slice(piece.fc, count * piece.bytesPerCharacter());
        const qsizetype start = text.size();
        text.resize(start + count);
        char16_t *out = reinterpret_cast<char16_t *>(text.data()) + start;
        const auto *in = reinterpret_cast<const uchar *>(bytes.data());
        if (piece.compressed) {
            for (qint64 i = 0; i < count; ++i)
                out[i] = windows1252Character(in[i]).unicode();
        } else {
            // Joining the low and high byte works at odd offsets and on any host byte order.
            for (qint64 i = 0; i < count; ++i)
                out[i] = char16_t(in[2 * i] | in[2 * i + 1] << 8);
        }
    }
    if (text.size() < length)
        stream.fail(QStringLiteral("the text is shorter than the file says"));
    return text;
}

} // namespace rich::word
