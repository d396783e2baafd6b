// The text shown for the value of a link attribute: a file or web address here; the document
// adds its links to bookmarks.
#pragma once

#include "platform/text/RichTextAttributes.h"

#include <QString>
#include <QVariant>

namespace views {

// The text attribute whose value is a link: a URL or a link to a bookmark.
using platform::LinkAttributeName;

// "Link to File\n<path>" for a file URL, "Link to URL\n<url>" for another URL, else the value
// as text.
QString linkDescription(const QVariant &link);

} // namespace views
