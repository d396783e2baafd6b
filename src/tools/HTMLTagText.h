// The text that stands for a dropped file or address in HTML or CSS source: an image, movie or
// Flash tag with its size, a style sheet, icon or script link, an import rule, or an anchor.
// Links, titles and names put into tags are escaped; the user's selected text is not.
#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace HTMLTagText {

enum class FileKind { Image, Movie, Flash, StyleSheet, Icon, Script, Other };

// By the extension's exact spelling: "JPG" and "jpg" are images, "Jpg" is not.
FileKind kindOfExtension(const QString &extension);

// &, <, > and " as character references.
QString escapedForHTML(const QString &text);
// " and \ escaped by a backslash.
QString escapedForCSS(const QString &text);

// The link to a file as seen from the document's folder (percent-escaped, "/" kept); the file's
// URL when the document has no folder.
QString relativeLink(const QString &filePath, const QString &documentFolder);

// Within a style sheet: an import rule for a style sheet, a url() value otherwise.
QString cssText(const QString &link, FileKind kind);
// The link elements of the head; the placeholder relation "?????" for other files.
QString headLink(const QString &link, FileKind kind, bool xhtml);
QString imageTag(const QString &link, QSize size, bool xhtml);
// A movie's size, or nullopt for one that could not be read (a comment then stands for it).
QString movieTag(const QString &link, std::optional<QSize> size);
QString flashTag(const QString &link, std::optional<QSize> size);
QString scriptTag(const QString &link);
QString anchor(const QString &link, const QString &text);

} // namespace HTMLTagText
