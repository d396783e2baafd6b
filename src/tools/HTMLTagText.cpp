/*
 * Builds HTML and CSS source text around a link. kindOfExtension sorts a file by its extension,
 * and that kind selects the form in cssText and headLink; the other builders each write one fixed
 * element. relativeLink makes a percent-escaped link, which is still not ready for a tag or a CSS
 * string, so the builders escape it once more for the place it goes to. They therefore expect the
 * raw link, and one escaped beforehand would be escaped twice. The functions keep no state.
 */
#include "tools/HTMLTagText.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HTMLTagText {

namespace {

bool inGroup(const QString &extension, std::initializer_list<const char *> group)
{
    for (const char *member : group) {
        if (extension == QLatin1String(member))
            return true;
    }
    return false;
}

QString closingA(bool xhtml)
{
    return xhtml ? QStringLiteral(" />\n") : QStringLiteral(">\n");
}

// Only the path of the link counts, so a query or fragment is left out: "img/a%20b.png?x=1" gives
// "a b.png". A link that ends in a slash gives an empty name.
QString lastComponent(const QString &link)
{
    const QString path = QUrl(link).path();
    const QString name = path.section(u'/', -1);
    return QUrl::fromPercentEncoding(name.toUtf8());
}

} // namespace

// The extension is expected without its dot; an empty one is Other.
FileKind kindOfExtension(const QString &extension)
{
    if (inGroup(extension, {"gif", "GIF", "png", "PNG", "jpg", "JPG", "jpeg", "JPEG"}))
        return FileKind::Image;
    if (inGroup(extension,
                {"mov", "MOV", "mpg", "MPG", "mpeg", "MPEG", "mp4", "MP4", "mpg4", "MPG4"}))
        return FileKind::Movie;
    if (inGroup(extension, {"swf", "SWF"}))
        return FileKind::Flash;
    if (inGroup(extension, {"css", "CSS"}))
        return FileKind::StyleSheet;
    if (inGroup(extension, {"ico", "ICO"}))
        return FileKind::Icon;
    if (inGroup(extension, {"js", "JS"}))
        return FileKind::Script;
    return FileKind::Other;
}

QString escapedForHTML(const QString &text)
{
    QString out = text;
    // The ampersand has to come first, or this pass would also escape the ampersands of the
    // references put in by the lines below.
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

QString escapedForCSS(const QString &text)
{
    QString out = text;
    // Backslashes go first. In the other order the backslash set before a quote would itself be
    // doubled, and the quote would end the string.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return out;
}

QString relativeLink(const QString &filePath, const QString &documentFolder)
{
    if (documentFolder.isEmpty())
        return QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    const QString relative = QDir(documentFolder).relativeFilePath(filePath);
    // The listed characters stay as they are, while a space, "?", "#" and "%" are encoded, so a
    // file name cannot start a query or fragment. From /site/pages, the file /site/img/a b.png
    // becomes "../img/a%20b.png".
    return QString::fromUtf8(QUrl::toPercentEncoding(relative, "/!$&'()*+,;=:@~"));
}

QString cssText(const QString &link, FileKind kind)
{
    const QString escaped = escapedForCSS(link);
    // The import rule is a line of its own with its newline; the bare value has none, so it can
    // stand inside a declaration.
    if (kind == FileKind::StyleSheet)
        return QStringLiteral("@import url(\"%1\");\n").arg(escaped);
    return QStringLiteral("url(\"%1\")").arg(escaped);
}

QString headLink(const QString &link, FileKind kind, bool xhtml)
{
    const QString href = escapedForHTML(link);
    QString text;
    if (kind == FileKind::StyleSheet)
        text = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\" type=\"text/css\"").arg(href);
    else if (kind == FileKind::Icon)
        text = QStringLiteral("<link rel=\"shortcut icon\" href=\"%1\" type=\"image/x-icon\"")
                   .arg(href);
    else
        text = QStringLiteral("<link rel=\"?????\" href=\"%1\" type=\"text/html\"").arg(href);
    return text + closingA(xhtml);
}

QString imageTag(const QString &link, QSize size, bool xhtml)
{
    // The size is written as it comes, and a default QSize would appear as -1 by -1. The alt text
    // is the decoded file name, and the tag ends without a newline, unlike those of headLink.
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"")
               .arg(escapedForHTML(link))
               .arg(size.width())
               .arg(size.height())
               .arg(escapedForHTML(lastComponent(link))) +
           (xhtml ? QStringLiteral(" />") : QStringLiteral(">"));
}

QString movieTag(const QString &link, std::optional<QSize> size)
{
    if (!size)
        return QStringLiteral("<!-- Broken QuickTime Movie -->");
    const QString src = escapedForHTML(link);
    const int w = size->width();
    const int h = size->height();
    // The embed element is 20 higher than the object around it: a movie of 320 by 240 gives an
    // object height of 240 and an embed height of 260.
    return QStringLiteral("<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" "
                          "width=\"%1\" height=\"%2\"")
               .arg(w)
               .arg(h) +
           QStringLiteral(" codebase=\"https://www.example.com/qtactivex/qtplugin.cab\"") +
           QStringLiteral(">\n<param name=\"src\" value=\"%1\">\n<embed src=\"%1\" width=\"%2\" "
                          "height=\"%3\" autoplay=\"true\" controller=\"yes\"")
               .arg(src)
               .arg(w)
               .arg(h + 20) +
           QStringLiteral(" pluginspage=\"https://www.example.com/quicktime/download/\"") +
           QStringLiteral(">\n</embed>\n</object>");
}

QString flashTag(const QString &link, std::optional<QSize> size)
{
    if (!size)
        return QStringLiteral("<!-- Broken Flash Movie -->");
    const QString src = escapedForHTML(link);
    const int w = size->width();
    const int h = size->height();
    // Each numbered place occurs twice and one arg call fills both. The link goes in last, so no
    // later arg call can take a percent escape in it for a place.
    return QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"") +
           QStringLiteral(" codebase=\"https://download.example.com/pub/shockwave/cabs/flash/"
                          "swflash.cab#version=4,0,0,0\"") +
           QStringLiteral(" width=\"%1\" height=\"%2\">\n<param name=\"movie\" value=\"%3\">\n"
                          "<embed src=\"%3\" width=\"%1\" height=\"%2\" loop=\"false\" "
                          "quality=\"high\"")
               .arg(w)
               .arg(h)
               .arg(src) +
           QStringLiteral(" pluginspage=\"https://www.example.com/shockwave/download/"
                          "index.cgi?P1_Prod_Version=ShockwaveFlash\"") +
           QStringLiteral(" type=\"application/x-shockwave-flash\">\n</embed>\n</object>");
}

QString scriptTag(const QString &link)
{
    // The element has its own end tag, so the text is the same for HTML and XHTML.
    return QStringLiteral("<script src=\"%1\" type=\"text/javascript\"></script>\n")
        .arg(escapedForHTML(link));
}

QString anchor(const QString &link, const QString &text)
{
    // The text is joined on as it stands, so markup in it survives and percent signs in it are not
    // read as places.
    return QStringLiteral("<a href=\"%1\">").arg(escapedForHTML(link)) + text +
           QStringLiteral("</a>");
}

} // namespace HTMLTagText
