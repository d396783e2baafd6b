// The piece table of a Word 97 file: where each stretch of the text lies in the WordDocument
// stream, as 8-bit Windows-1252 or UTF-16 characters, with the property list a piece may add.
#pragma once

#include "fileio/rich/WordBytes.h"
#include "fileio/rich/WordFib.h"

#include <QList>

namespace rich::word {

struct Piece
{
    qint64 cpStart = 0;
    qint64 cpEnd = 0;
    qint64 fc = 0; // the byte offset of the piece's first character
    bool compressed = false;
    QByteArray grpprl; // from the piece's property modifier, if it names a list
    qint64 bytesPerCharacter() const { return compressed ? 1 : 2; }
};

class PieceTable
{
public:
    static PieceTable parse(const ByteView &table, FcLcb clx);
    const QList<Piece> &pieces() const { return m_pieces; }
    // The characters from 0 up to length, as Word stores them (paragraph marks are CR).
    QString text(const ByteView &wordDocument, qint64 length) const;

private:
    QList<Piece> m_pieces;
};

// Windows-1252 as Word's compressed pieces hold it.
QChar windows1252Character(quint8 byte);

} // namespace rich::word
