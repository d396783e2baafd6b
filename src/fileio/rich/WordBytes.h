// Little-endian reading of the Word streams that never leaves the bytes: a read past the end
// throws WordFault, which the reader turns into a refused read naming what ran out.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rich::word {

struct WordFault
{
    QString message;
};

class ByteView
{
public:
    ByteView() = default;
    // Keeps a view only, so the caller's bytes must outlive this object and whatever is cut from
    // it; what opens each failure message.
    ByteView(QByteArrayView bytes, QString what) : m_bytes(bytes), m_what(std::move(what)) {}

    qint64 size() const { return m_bytes.size(); }
    bool has(qint64 offset, qint64 length) const
    {
        // The length is compared with size() - offset because offset + length could overflow;
        // testing offset first keeps that difference from going negative. With 10 bytes, has(10,
        // 0) holds and has(10, 1) does not.
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    quint8 u8(qint64 offset) const { return quint8(checked(offset, 1)[0]); }
    quint16 u16(qint64 offset) const
    {
        const char *p = checked(offset, 2);
        // Plain char may be signed, so without the quint8 casts a byte such as 0xFF would spread
        // ones over the high byte.
        return quint16(quint8(p[0]) | quint8(p[1]) << 8);
    }
    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const
    {
        return quint32(u16(offset)) | quint32(u16(offset + 2)) << 16;
    }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    QByteArrayView slice(qint64 offset, qint64 length) const
    {
        return QByteArrayView(checked(offset, length), length);
    }
    // Offsets in the result count from its own start and its end is the new limit, so a damaged
    // length inside a record cannot reach the neighbouring data.
    ByteView view(qint64 offset, qint64 length) const { return {slice(offset, length), m_what}; }
    [[noreturn]] void fail(const QString &why) const
    {
        throw WordFault{m_what + QStringLiteral(": ") + why};
    }

private:
    const char *checked(qint64 offset, qint64 length) const
    {
        if (!has(offset, length))
            fail(QStringLiteral("a record runs past the end of its data"));
        return m_bytes.data() + offset;
    }

    QByteArrayView m_bytes;
    QString m_what;
};

// Appends little-endian values to a stream being written.
class ByteSink
{
public:
    QByteArray bytes;
    void u8(quint32 value) { bytes.append(char(value & 0xFF)); }
    void u16(quint32 value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(quint32 value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void zeros(qint64 count) { bytes.append(QByteArray(count, '\0')); }
    // The outer remainder makes an already aligned size add nothing: for 512, size 512 adds 0 and
    // size 513 adds 511.
    void padTo(qint64 multiple) { zeros((multiple - bytes.size() % multiple) % multiple); }
    // Overwrites in place, so the four bytes must have been appended before.
    void setU32(qint64 offset, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    }
};

} // namespace rich::word
