/*
 * Measures the nesting and the number of values in property-list bytes, without recursion, before
 * libplist sees them. The leading bytes pick the path: binary data has its trailer and offset
 * table checked and its object graph walked with an explicit stack, and anything else is scanned
 * tag by tag. Both paths apply MaxDepth and MaxNodes and answer with a reason or an empty string.
 * In the binary path readTrailer must succeed first, since later reads rely on the sizes and
 * positions it stores.
 */
#include "platform/PropertyListScan.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

const QByteArray kBinaryMagic = QByteArrayLiteral("bplist00");
constexpr int kTrailerSize = 32;

QString tooDeep()
{
    return QStringLiteral("the property list is nested too deeply");
}

QString tooMany()
{
    return QStringLiteral("the property list holds too many values");
}

// Differs from indexOf's -1, so that xmlProblem can tell an ordinary tag from a construct that
// never closes.
constexpr qsizetype NoConstruct = -2;

// Skips a construct that holds no elements; returns the index after it, NoConstruct if none
// starts at `at`, or -1 if it never ends.
qsizetype skipNonElement(const QByteArray &data, qsizetype at)
{
    // Order matters: "<!" also begins a comment and CDATA, so it comes last. Tried first, it would
    // end <!-- a > b --> at the inner '>'.
    static const struct
    {
        const char *open;
        const char *close;
    } kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
    for (const auto &skipped : kSkipped) {
        if (QByteArrayView(data).sliced(at).startsWith(skipped.open)) {
            const qsizetype end = data.indexOf(skipped.close, at + qsizetype(strlen(skipped.open)));
            return end < 0 ? end : end + qsizetype(strlen(skipped.close));
        }
    }
    return NoConstruct;
}

// The '>' that ends the tag at `at`: libplist reads a '>' inside a double-quoted attribute value
// as part of the value.
qsizetype tagEnd(const QByteArray &data, qsizetype at)
{
    bool quoted = false;
    for (qsizetype i = at + 1; i < data.size(); ++i) {
        if (data[i] == '"')
            quoted = !quoted;
        else if (data[i] == '>' && !quoted)
            return i;
    }
    return -1;
}

// Reads the binary form's tables and walks its object graph without recursion, measuring the
// nesting and the size the tree has once every shared reference is copied.
class BinaryGraph
{
public:
    explicit BinaryGraph(const QByteArray &data)
        : m_bytes(reinterpret_cast<const uchar *>(data.constData())), m_size(data.size())
    {
    }

    QString problem()
    {
        if (!readTrailer())
            return QStringLiteral("the binary property list's tables are damaged");
        return walk();
    }

private:
    // A dictionary with 3 entries has count 6 and keys 3: the key references come first, then
    // those of the values.
    struct Container
    {
        qint64 refs = 0;  // offset of the first reference
        qint64 count = 0; // references (keys and values of a dictionary)
        qint64 keys = 0;  // how many of them are dictionary keys
    };
    struct Frame
    {
        quint64 object;
        Container container;
        qint64 next = 0;
    };

    // Subtracts because offset + length could overflow with numbers read from the data; length <=
    // m_size is tested first, so the difference is never negative.
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && length <= m_size && offset <= m_size - length;
    }
    // Big-endian: bytes 01 00 give 256. It checks no bounds, so callers must have tested the span,
    // and size may be at most 8.
    quint64 readUInt(qint64 offset, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | m_bytes[offset + i];
        return value;
    }

    bool readTrailer()
    {
        if (m_size < kBinaryMagic.size() + kTrailerSize)
            return false;
        const qint64 trailer = m_size - kTrailerSize;
        m_offsetSize = m_bytes[trailer + 6];
        m_refSize = m_bytes[trailer + 7];
        const quint64 count = readUInt(trailer + 8, 8);
        m_top = readUInt(trailer + 16, 8);
        const quint64 table = readUInt(trailer + 24, 8);
        // The count is held to the file size and MaxNodes before anything is multiplied or
        // allocated: with entries of at most 8 bytes the table takes 8,000,000 bytes at most, and
        // walk's vectors stay bounded.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || count == 0 ||
            count > quint64(std::min(m_size, PropertyListScan::MaxNodes)) || m_top >= count ||
            table > quint64(trailer))
            return false;
        m_count = qint64(count);
        m_table = qint64(table);
        // The table must end at or before the trailer, so objectOffset can read the entry of any
        // index below m_count without another check.
        return has(m_table, m_count * m_offsetSize) && m_table + m_count * m_offsetSize <= trailer;
    }

    // Objects must begin before the offset table. That comparison also refuses values too large
    // for qint64.
    bool objectOffset(quint64 object, qint64 &offset) const
    {
        if (object >= quint64(m_count))
            return false;
        const quint64 value = readUInt(m_table + qint64(object) * m_offsetSize, m_offsetSize);
        offset = qint64(value);
        return value < quint64(m_table) && has(offset, 1);
    }

    // The length a marker's low nibble gives, or the integer object after it when that is 0xF.
    bool lengthAt(qint64 offset, qint64 &length, qint64 &contents) const
    {
        const int nibble = m_bytes[offset] & 0x0F;
        contents = offset + 1;
        if (nibble != 0x0F) {
            length = nibble;
            return true;
        }
        // The long form is an integer marker 0x1n followed by 2^n bytes: AF 11 01 00 has size 2
        // and length 256, and its contents start 4 bytes after the first marker.
        if (!has(offset + 1, 1) || (m_bytes[offset + 1] & 0xF0) != 0x10)
            return false;
        const int size = 1 << (m_bytes[offset + 1] & 0x0F);
        if (size > 8 || !has(offset + 2, size))
            return false;
        const quint64 value = readUInt(offset + 2, size);
        // Besides refusing lengths the file can't hold, this bound keeps 2 * length and count *
        // m_refSize from overflowing in the callers.
        if (value > quint64(m_size))
            return false;
        length = qint64(value);
        contents = offset + 2 + size;
        return true;
    }

    // False when the object is damaged; an empty container for anything that holds none.
    bool containerAt(quint64 object, Container &container) const
    {
        qint64 offset = 0;
        if (!objectOffset(object, offset))
            return false;
        container = {};
        const int kind = m_bytes[offset] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return true;
        qint64 length = 0;
        if (!lengthAt(offset, length, container.refs))
            return false;
        container.count = kind == 0xD ? 2 * length : length;
        container.keys = kind == 0xD ? length : 0;
        return has(container.refs, container.count * m_refSize);
    }

    quint64 referenceAt(const Container &container, qint64 index) const
    {
        return readUInt(container.refs + index * m_refSize, m_refSize);
    }

    // Keys are strings; libplist asserts on a key whose UTF-16 holds U+0000.
    bool isAcceptableKey(quint64 object) const
    {
        qint64 offset = 0;
        if (!objectOffset(object, offset))
            return false;
        const int kind = m_bytes[offset] >> 4;
        if (kind == 0x5)
            return true;
        qint64 length = 0;
        qint64 contents = 0;
        // Type 0x6 counts UTF-16 units, so the contents take 2 * length bytes. The unit 00 41
        // passes, 00 00 is refused.
        if (kind != 0x6 || !lengthAt(offset, length, contents) || !has(contents, 2 * length))
            return false;
        for (qint64 i = 0; i < length; ++i) {
            if (m_bytes[contents + 2 * i] == 0 && m_bytes[contents + 2 * i + 1] == 0)
                return false;
        }
        return true;
    }

    // Goes depth first through the objects reachable from m_top. Each is expanded once, and later
    // references reuse its finished nodes and height, so the work stays small while every copy is
    // still counted: an array naming one string 10 times has 11 nodes.
    QString walk()
    {
        enum State : quint8 { Unseen, Open, Done };
        std::vector<State> state(size_t(m_count), Unseen);
        std::vector<qint64> nodes(size_t(m_count), 0);
        std::vector<int> height(size_t(m_count), 0);
        std::vector<Frame> stack;
        const auto enter = [&](quint64 object) {
            Container container;
            if (!containerAt(object, container))
                return false;
            state[object] = Open;
            stack.push_back({object, container, 0});
            return true;
        };
        if (!enter(m_top))
            return QStringLiteral("the binary property list's objects are damaged");
        while (!stack.empty()) {
            // enter pushes onto the stack and may move its frames, so this reference must not be
            // used after it; the object number is likewise copied before the pop.
            Frame &frame = stack.back();
            if (frame.next == frame.container.count) {
                const quint64 done = frame.object;
                stack.pop_back();
                state[done] = Done;
                nodes[done] += 1;
                if (!stack.empty()) {
                    const quint64 parent = stack.back().object;
                    // Capped one above the limit, so the sum can't overflow and the final test
                    // still sees too many. 40 arrays, each naming the next one twice, would
                    // otherwise count towards 2^40.
                    nodes[parent] =
                        std::min(nodes[parent] + nodes[done], PropertyListScan::MaxNodes + 1);
                    height[parent] = std::max(height[parent], height[done] + 1);
                }
                continue;
            }
            const qint64 index = frame.next++;
            const quint64 child = referenceAt(frame.container, index);
            if (child >= quint64(m_count))
                return QStringLiteral("the binary property list refers to a missing object");
            if (index < frame.container.keys && !isAcceptableKey(child))
                return QStringLiteral("the property list holds a key that is no plain string");
            if (state[child] == Open)
                return QStringLiteral("the property list contains itself");
            if (state[child] == Done) {
                nodes[frame.object] =
                    std::min(nodes[frame.object] + nodes[child], PropertyListScan::MaxNodes + 1);
                height[frame.object] = std::max(height[frame.object], height[child] + 1);
                continue;
            }
            // The stack holds the child and its siblings' ancestors, so 128 containers inside each
            // other may still hold a leaf.
            if (int(stack.size()) > PropertyListScan::MaxDepth)
                return tooDeep();
            if (!enter(child))
                return QStringLiteral("the binary property list's objects are damaged");
        }
        // A finished object met again further down adds its height without passing the stack test,
        // so the depth needs this second test.
        if (height[m_top] > PropertyListScan::MaxDepth)
            return tooDeep();
        if (nodes[m_top] > PropertyListScan::MaxNodes)
            return tooMany();
        return {};
    }

    const uchar *m_bytes;
    qint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    qint64 m_count = 0;
    quint64 m_top = 0;
    qint64 m_table = 0;
};

} // namespace

QString PropertyListScan::problem(const QByteArray &data)
{
    return data.startsWith(kBinaryMagic) ? binaryProblem(data) : xmlProblem(data);
}

// Counts the nesting of all elements (not only arrays and dictionaries), which can only
// overestimate what libplist recurses through.
QString PropertyListScan::xmlProblem(const QByteArray &data)
{
    // This refuses UTF-16 documents too, since each '<' in them carries a zero byte.
    if (data.contains('\0'))
        return QStringLiteral("the property list holds a zero byte");
    int depth = 0;
    qint64 elements = 0;
    qsizetype at = data.indexOf('<');
    while (at >= 0 && at < data.size()) {
        const qsizetype skipped = skipNonElement(data, at);
        const qsizetype end = skipped == NoConstruct ? tagEnd(data, at) : skipped;
        if (end < 0)
            return QStringLiteral("the property list ends inside a tag");
        if (skipped != NoConstruct) {
            at = data.indexOf('<', skipped);
            continue;
        }
        // Stray closing tags stop at zero, as a negative depth would let later nesting slip under
        // the limit. A self-closing tag counts as an element but adds no depth.
        if (data[at + 1] == '/')
            depth = std::max(0, depth - 1);
        else if (++elements > MaxNodes)
            return tooMany();
        else if (data[end - 1] != '/' && ++depth > MaxDepth + 2) // <plist> and a leaf
            return tooDeep();
        at = data.indexOf('<', end);
    }
    return {};
}

QString PropertyListScan::binaryProblem(const QByteArray &data)
{
    return BinaryGraph(data).problem();
}

} // namespace platform
