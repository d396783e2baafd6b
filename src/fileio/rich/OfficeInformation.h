// The document information (title, author, dates …) the office formats keep in an element of
// named children: docx's core properties, odt's meta, Word XML's document properties.
#pragma once

#include <QVariantMap>

#include <pugixml.hpp>

#include <utility>
#include <vector>

namespace rich::office {

// Element local name → information key ("Title", "Author", "CreationTime" …).
using InformationNames = std::vector<std::pair<const char *, const char *>>;

// Reads the named children of element into attributes; times become QDateTime.
void readInformation(const pugi::xml_node &element, const InformationNames &names,
                     QVariantMap &attributes);
// The children for the keys attributes hold, as "<prefix:name>value</prefix:name>" with
// each name's prefix given in names ("dc:title"); times in ISO form.
QString informationElements(const QVariantMap &attributes, const InformationNames &names);

} // namespace rich::office
