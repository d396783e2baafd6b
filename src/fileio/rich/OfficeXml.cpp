/*
 * Reads XML through pugixml and looks nodes up by the part of the name after the prefix. parse()
 * hands out a tree only once it has passed the checks for damage, DOCTYPE, depth and a root
 * element. The lookups return null nodes or attributes when nothing matches, so their results can
 * be chained without a test at each step.
 */
#include "fileio/rich/OfficeXml.h"

#include "fileio/rich/RichFormatCodec.h"

#include <QByteArray>

#include <cstring>

namespace rich::xml {

namespace {
// "w:p" gives "p", and a name without a colon comes back whole. The result points into the given
// string and lives no longer than it.
const char *localPart(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}
} // namespace

// Without recursion, so a deep file cannot exhaust the stack.
bool nestingWithinBound(const pugi::xml_node &root, int bound)
{
    // The root's own children are at depth 0, and text nodes count like elements: with bound 1, a
    // holding b passes, but b holding anything at all fails.
    int depth = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.first_child()) {
            if (++depth > bound)
                return false;
            node = node.first_child();
            continue;
        }
        // After a leaf, climbs until an ancestor has a next sibling; arriving back at root means
        // the whole tree was walked.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root)
                return true;
        }
        if (node)
            node = node.next_sibling();
    }
    return true;
}

std::unique_ptr<pugi::xml_document> parse(const QByteArray &bytes, const QString &partName,
                                          QString *fault)
{
    auto document = std::make_unique<pugi::xml_document>();
    // pugixml skips a DOCTYPE unless parse_doctype keeps it as a node, which the check below needs
    // to find it. parse_ws_pcdata keeps text made of spaces alone, such as a single space between
    // two words.
    const pugi::xml_parse_result result = document->load_buffer(
        bytes.constData(), size_t(bytes.size()),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!result) {
        *fault = QStringLiteral("The XML of \"%1\" is damaged at byte %2: %3.")
                     .arg(partName)
                     .arg(qint64(result.offset))
                     .arg(QString::fromUtf8(result.description()));
        return nullptr;
    }
    for (const pugi::xml_node &node : document->children()) {
        if (node.type() == pugi::node_doctype) {
            *fault = QStringLiteral("\"%1\" declares a DOCTYPE, which is not read.").arg(partName);
            return nullptr;
        }
    }
    if (!nestingWithinBound(*document, MaximumNestingDepth)) {
        *fault = QStringLiteral("\"%1\" nests its elements deeper than %2 levels.")
                     .arg(partName)
                     .arg(MaximumNestingDepth);
        return nullptr;
    }
    if (!document->document_element()) {
        *fault = QStringLiteral("\"%1\" holds no XML element.").arg(partName);
        return nullptr;
    }
    return document;
}

bool is(const pugi::xml_node &node, const char *local)
{
    return node.type() == pugi::node_element && std::strcmp(localPart(node.name()), local) == 0;
}

pugi::xml_node child(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_node candidate = node.first_child(); candidate;
         candidate = candidate.next_sibling())
        if (is(candidate, local))
            return candidate;
    return {};
}

pugi::xml_node descendant(const pugi::xml_node &node, const char *local)
{
    return node.find_node(
        [local](const pugi::xml_node &candidate) { return is(candidate, local); });
}

pugi::xml_attribute attribute(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_attribute candidate = node.first_attribute(); candidate;
         candidate = candidate.next_attribute())
        if (std::strcmp(localPart(candidate.name()), local) == 0)
            return candidate;
    return {};
}

QString attributeText(const pugi::xml_node &node, const char *local)
{
    // A missing attribute reads as an empty string, just like one that is present but empty.
    return QString::fromUtf8(attribute(node, local).value());
}

QString text(const pugi::xml_node &node)
{
    // Takes the first text or CDATA child only; text that follows a child element is not included.
    return QString::fromUtf8(node.text().get());
}

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            // This break leaves only the switch, so the character is dropped and the loop goes on.
            // Surrogate halves pass through one by one in order, which keeps pairs whole.
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
                break;
            out += c;
        }
    }
    return out;
}

} // namespace rich::xml
