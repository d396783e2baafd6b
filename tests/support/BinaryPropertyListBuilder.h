// Binary property lists written byte by byte, so a test can make what no writer makes: strings
// holding U+0000, nesting a hundred thousand deep, objects shared many times.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class BinaryPropertyListBuilder
{
public:
    using Ref = quint32;

    Ref ascii(const QByteArray &text) { return add(marker(0x5, text.size()) + text); }
    // Written as UTF-16 whatever it holds.
    Ref utf16(const QString &text)
    {
        QByteArray bytes = marker(0x6, text.size());
        for (const QChar c : text)
            bytes += bigEndian(c.unicode(), 2);
        return add(bytes);
    }
    Ref data(const QByteArray &bytes) { return add(marker(0x4, bytes.size()) + bytes); }
    Ref array(const QList<Ref> &items)
    {
        QByteArray bytes = marker(0xA, items.size());
        for (const Ref item : items)
            bytes += bigEndian(item, RefSize);
        return add(bytes);
    }
    Ref dictionary(const QList<QPair<Ref, Ref>> &pairs)
    {
        QByteArray bytes = marker(0xD, pairs.size());
        for (const auto &pair : pairs)
            bytes += bigEndian(pair.first, RefSize);
        for (const auto &pair : pairs)
            bytes += bigEndian(pair.second, RefSize);
        return add(bytes);
    }
    // Arrays inside arrays, depth of them, the innermost empty; the outermost is returned.
    Ref nestedArrays(int depth)
    {
        Ref inner = array({});
        for (int i = 1; i < depth; ++i)
            inner = array({inner});
        return inner;
    }
    // A web archive's name, written first, where the editor recognises the format (as writers
    // do, keys before values); webArchive writes it unless this came first.
    void beginWebArchive() { m_mainKey = ascii("WebMainResource"); }
    // A web archive's dictionary: the main resource's HTML and encoding name.
    Ref webArchive(const QByteArray &html, Ref encodingName, QList<QPair<Ref, Ref>> extra = {})
    {
        if (m_mainKey < 0)
            beginWebArchive();
        const Ref main = dictionary({{ascii("WebResourceData"), data(html)},
                                     {ascii("WebResourceMIMEType"), ascii("text/html")},
                                     {ascii("WebResourceTextEncodingName"), encodingName},
                                     {ascii("WebResourceURL"), ascii("file:///index.html")}});
        extra.prepend({Ref(m_mainKey), main});
        return dictionary(extra);
    }

    QByteArray bytes(Ref top) const
    {
        QByteArray out("bplist00");
        QList<quint32> offsets;
        for (const QByteArray &object : m_objects) {
            offsets.append(quint32(out.size()));
            out += object;
        }
        const quint32 table = quint32(out.size());
        for (const quint32 offset : offsets)
            out += bigEndian(offset, 4);
        out += QByteArray(6, '\0');
        out += char(4);       // offset size
        out += char(RefSize); // reference size
        out += bigEndian(quint64(m_objects.size()), 8);
        out += bigEndian(top, 8);
        out += bigEndian(table, 8);
        return out;
    }

private:
    static constexpr int RefSize = 4;

    static QByteArray bigEndian(quint64 value, int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    }
    // A kind's marker and its count, the count as an integer object past 14.
    static QByteArray marker(int kind, qsizetype count)
    {
        if (count < 15)
            return QByteArray(1, char((kind << 4) | int(count)));
        return QByteArray(1, char((kind << 4) | 0xF)) + char(0x12) + bigEndian(quint64(count), 4);
    }
    Ref add(const QByteArray &object)
    {
        m_objects.append(object);
        return Ref(m_objects.size() - 1);
    }

    QList<QByteArray> m_objects;
    qint64 m_mainKey = -1;
};
