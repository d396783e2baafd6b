/*
 * Cuts an XML document into byte ranges, one for each element directly under the root or directly
 * under its body, so that a large document can be parsed a block at a time. The scanner splits the
 * bytes into tokens without building a tree, find() follows them to record the ranges, and parse()
 * later loads one range with pugixml. The ranges are plain offsets, so parse() must be given the
 * same bytes find() saw. Whatever the scan cannot follow makes find() return nothing instead of a
 * partial list.
 */
#include "fileio/rich/XmlBodyBlocks.h"

#include "fileio/rich/OfficeXml.h"
#include "fileio/rich/RichFormatCodec.h"

#include <QByteArrayView>

#include <algorithm>

namespace rich::xml {

namespace {

// End means the bytes ran out, while Unknown means markup the scanner cannot or will not delimit.
enum class Kind { End, Text, StartTag, EmptyTag, EndTag, Comment, Instruction, CData, Unknown };

// The range is half-open, and the name is a view into the scanned bytes, valid only as long as
// they are.
struct Token
{
    Kind kind = Kind::End;
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArrayView name; // tags
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The slash is included so that an empty tag written without a space still yields its bare name.
bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>';
}

// Drops the namespace prefix, so w:body and body compare equal.
QByteArrayView localName(QByteArrayView name)
{
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// The markup of the bytes one token at a time; never reads past them.
class Scanner
{
public:
    explicit Scanner(QByteArrayView bytes, qsizetype from) : m_bytes(bytes), m_at(from) {}

    // Comments and CData have to be tested before the general declaration check, which would
    // otherwise claim them. What remains there, such as a doctype, is Unknown.
    Token next()
    {
        if (m_at >= m_bytes.size())
            return {Kind::End, m_at, m_at, {}};
        const qsizetype start = m_at;
        if (m_bytes[m_at] != '<') {
            const qsizetype open = m_bytes.indexOf('<', m_at);
            m_at = open < 0 ? m_bytes.size() : open;
            return {Kind::Text, start, m_at, {}};
        }
        const QByteArrayView rest = m_bytes.sliced(m_at);
        if (rest.startsWith("<?"))
            return skipTo(start, "?>", Kind::Instruction);
        if (rest.startsWith("<!--"))
            return skipTo(start, "-->", Kind::Comment);
        if (rest.startsWith("<![CDATA["))
            return skipTo(start, "]]>", Kind::CData);
        if (rest.startsWith("<!"))
            return unknown();
        if (rest.startsWith("</"))
            return endTag(start);
        return startTag(start);
    }

private:
    // Moving to the end stops the scan for good: the following call returns End.
    Token unknown()
    {
        m_at = m_bytes.size();
        return {Kind::Unknown, m_at, m_at, {}};
    }

    // The token includes its closing mark. Without one the rest of the bytes cannot be divided, so
    // the token is Unknown.
    Token skipTo(qsizetype start, QByteArrayView close, Kind kind)
    {
        const qsizetype found = m_bytes.indexOf(close, start + 2);
        if (found < 0)
            return unknown();
        m_at = found + close.size();
        return {kind, start, m_at, {}};
    }

    QByteArrayView name(qsizetype from)
    {
        qsizetype end = from;
        while (end < m_bytes.size() && !endsName(m_bytes[end]))
            ++end;
        return m_bytes.sliced(from, end - from);
    }

    // XML allows white space between the name and the closing bracket, but nothing else.
    Token endTag(qsizetype start)
    {
        const QByteArrayView tagName = name(start + 2);
        qsizetype at = start + 2 + tagName.size();
        while (at < m_bytes.size() && isSpace(m_bytes[at]))
            ++at;
        if (tagName.isEmpty() || at >= m_bytes.size() || m_bytes[at] != '>')
            return unknown();
        m_at = at + 1;
        return {Kind::EndTag, start, m_at, tagName};
    }

    // Attribute values may hold '>' and '/', so quoted stretches are passed over whole.
    Token startTag(qsizetype start)
    {
        const QByteArrayView tagName = name(start + 1);
        if (tagName.isEmpty())
            return unknown();
        for (qsizetype at = start + 1 + tagName.size(); at < m_bytes.size(); ++at) {
            const char c = m_bytes[at];
            if (c == '"' || c == '\'') {
                // This lands on the closing quote, and the loop's increment then steps past it.
                at = m_bytes.indexOf(c, at + 1);
                if (at < 0)
                    return unknown();
            } else if (c == '<') {
                return unknown();
            } else if (c == '>') {
                m_at = at + 1;
                // Only a slash right before the bracket makes the tag empty; one at the end of a
                // quoted value has the quote after it.
                const bool empty = m_bytes[at - 1] == '/';
                return {empty ? Kind::EmptyTag : Kind::StartTag, start, m_at, tagName};
            }
        }
        return unknown();
    }

    QByteArrayView m_bytes;
    qsizetype m_at;
};

bool isPassedOver(Kind kind)
{
    return kind == Kind::Comment || kind == Kind::Instruction;
}

bool isBlank(QByteArrayView bytes, const Token &token)
{
    const QByteArrayView text = bytes.sliced(token.start, token.end - token.start);
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The end of the element whose start tag was just read; -1 when it has none or nests too deep
// for any part to be read.
qsizetype elementEnd(Scanner &scanner)
{
    // The start tag already read counts as one. End tags are matched by count alone; mismatched
    // names inside a block surface when pugixml parses it.
    int depth = 1;
    for (;;) {
        const Token token = scanner.next();
        switch (token.kind) {
        case Kind::StartTag:
            if (++depth > MaximumNestingDepth)
                return -1;
            break;
        case Kind::EndTag:
            if (--depth == 0)
                return token.end;
            break;
        case Kind::End:
        case Kind::Unknown:
            return -1;
        default:
            break;
        }
    }
}

// A start tag is well-formed when it parses as an empty element.
bool startTagParses(QByteArrayView bytes, const Token &tag)
{
    // The closing bracket is replaced, so a start tag with its attributes stands as a complete
    // document. pugixml does not resolve namespaces, so undeclared prefixes are no obstacle.
    QByteArray empty = bytes.sliced(tag.start, tag.end - tag.start - 1).toByteArray();
    empty += "/>";
    pugi::xml_document document;
    return bool(document.load_buffer(empty.constData(), size_t(empty.size()), pugi::parse_default,
                                     pugi::encoding_utf8));
}

// UTF-8 with or without its mark, and no other encoding declared.
std::optional<qsizetype> utf8Start(QByteArrayView bytes)
{
    // A zero byte, 0xFE or 0xFF among the first two points to UTF-16 or UTF-32, where searching
    // for single-byte markup would fail.
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    else if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' ||
                                   uchar(bytes[0]) == 0xFE || uchar(bytes[0]) == 0xFF))
        return std::nullopt;
    const QByteArrayView rest = bytes.sliced(start);
    if (rest.startsWith("<?xml")) {
        const qsizetype close = rest.indexOf("?>");
        if (close < 0)
            return std::nullopt;
        // Lowercased so that the encoding's name matches in either case. A declaration that names
        // no encoding is accepted, as XML then defaults to UTF-8.
        const QByteArray declaration = rest.first(close).toByteArray().toLower();
        const qsizetype encoding = declaration.indexOf("encoding");
        if (encoding >= 0 && !declaration.contains("utf-8") && !declaration.contains("utf8"))
            return std::nullopt;
    }
    // The offset lies past the byte order mark but before the declaration, which the scanner reads
    // as an instruction.
    return start;
}

} // namespace

std::optional<XmlBodyBlocks> XmlBodyBlocks::find(const QByteArray &data)
{
    const QByteArrayView bytes(data);
    const std::optional<qsizetype> start = utf8Start(bytes);
    if (!start)
        return std::nullopt;
    Scanner scanner(bytes, *start);
    // The declaration, comments and white space may come before the root; a doctype is Unknown and
    // ends the search.
    Token root = scanner.next();
    for (; isPassedOver(root.kind) || (root.kind == Kind::Text && isBlank(bytes, root));
         root = scanner.next()) {
    }
    if (root.kind != Kind::StartTag || !startTagParses(bytes, root))
        return std::nullopt;
    XmlBodyBlocks found;
    // The first flag remembers that a body was met, the second that it is still open.
    bool body = false;
    bool inBody = false;
    QByteArrayView bodyName;
    for (;;) {
        const Token token = scanner.next();
        // Text lying directly under the root or the body belongs to no block and is left out.
        if (token.kind == Kind::Text || token.kind == Kind::CData || isPassedOver(token.kind))
            continue;
        if (token.kind == Kind::EndTag) {
            // Full names are compared, prefix included. Since elementEnd() consumes the end tags
            // of blocks, one seen here can only close the body or the root.
            if (inBody && token.name == bodyName) {
                inBody = false;
                continue;
            }
            if (!inBody && token.name == root.name)
                break;
            return std::nullopt;
        }
        if (token.kind != Kind::StartTag && token.kind != Kind::EmptyTag)
            return std::nullopt;
        // Only the first body directly under the root is opened up; a later one, or one inside it,
        // is recorded as an ordinary block.
        if (!inBody && !body && localName(token.name) == "body") {
            if (!startTagParses(bytes, token))
                return std::nullopt;
            body = true;
            inBody = token.kind == Kind::StartTag;
            bodyName = token.name;
            continue;
        }
        // For <d><s/><b:body><p>x</p></b:body></d> the blocks are 3 to 7 outside the body and 15
        // to 23 inside it.
        const qsizetype end = token.kind == Kind::EmptyTag ? token.end : elementEnd(scanner);
        if (end < 0)
            return std::nullopt;
        found.m_blocks.push_back({token.start, end, inBody});
    }
    if (!body)
        return std::nullopt;
    // Once the root has closed, a second element or stray text rejects the whole document.
    for (Token token = scanner.next(); token.kind != Kind::End; token = scanner.next()) {
        if (!isPassedOver(token.kind) && !(token.kind == Kind::Text && isBlank(bytes, token)))
            return std::nullopt;
    }
    return found;
}

// Returns null when the block does not parse or nests too deep. pugixml copies the buffer, so the
// result does not depend on the bytes afterwards.
std::unique_ptr<pugi::xml_document> XmlBodyBlocks::parse(const QByteArray &bytes,
                                                         const Block &block) const
{
    auto document = std::make_unique<pugi::xml_document>();
    // White space between tags is kept because a text element may hold nothing but a space.
    // Doctypes are kept as nodes so that the check below can refuse them.
    const pugi::xml_parse_result result = document->load_buffer(
        bytes.constData() + block.start, size_t(block.end - block.start),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result)
        return nullptr;
    for (const pugi::xml_node &node : document->children())
        if (node.type() != pugi::node_element)
            return nullptr;
    // The root and the body stand above a body's blocks.
    const int levelsAbove = block.inBody ? 2 : 1;
    // The bound is reduced by the levels above, so a block is held to the same depth as if the
    // whole document had been parsed at once.
    if (!nestingWithinBound(*document, MaximumNestingDepth - levelsAbove))
        return nullptr;
    return document;
}

} // namespace rich::xml
