// XML of office files read safely (no DOCTYPE, so no entity or DTD is ever resolved; nesting
// bounded) and looked at by local names, whatever prefixes a producer chose; and the small
// writer the office codecs share.
#pragma once

#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <memory>
#include <optional>

namespace rich::xml {

// Parses bytes as XML; a fault names the part for the user.
std::unique_ptr<pugi::xml_document> parse(const QByteArray &bytes, const QString &partName,
                                          QString *fault);
// Whether no element below root lies more than bound levels down.
bool nestingWithinBound(const pugi::xml_node &root, int bound);

// Whether node is an element of that name without its prefix.
bool is(const pugi::xml_node &node, const char *local);
// The first child with that local name.
pugi::xml_node child(const pugi::xml_node &node, const char *local);
// The first element below node (depth first) with that local name.
pugi::xml_node descendant(const pugi::xml_node &node, const char *local);
// The attribute with that local name, whatever its prefix.
pugi::xml_attribute attribute(const pugi::xml_node &node, const char *local);
QString attributeText(const pugi::xml_node &node, const char *local);
QString text(const pugi::xml_node &node);

// Escapes text and attribute values; characters XML 1.0 cannot hold are left out.
QString escaped(QStringView text);

} // namespace rich::xml
