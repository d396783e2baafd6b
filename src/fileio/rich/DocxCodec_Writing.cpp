/*
 * Builds a docx package in memory from a rich document. The body is written first, because the
 * WordprocessingWriter calls back for links and pictures, and those callbacks fill a DocumentParts
 * with relationships and picture files. The document's relationships, the content types and the
 * media entries are then made from what was gathered, so none of them may be built before the
 * body. The other parts are fixed text or come from the document attributes, and all of them go to
 * ZipPackage as one list of entries.
 */
#include "fileio/rich/DocxCodec.h"

#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/OfficePictures.h"
#include "fileio/rich/OfficeXml.h"
#include "fileio/rich/WordprocessingWriter.h"
#include "fileio/rich/ZipPackage.h"

#include <QSizeF>

namespace rich {

namespace {
// The leading space lets the list follow the element name directly in the document template. The
// r, wp, a and pic prefixes serve the link and picture markup of DocumentParts; XML that uses an
// undeclared prefix is not well formed.
const char *const WordNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
const char *const XmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Ends in a slash so that a short type name completes it: "image" gives the full image
// relationship type. The core properties' type lies under another base and is therefore spelled
// out in packageRelationships.
const char *const RelationshipBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

QByteArray docxPart(const QString &xml)
{
    return QByteArray(XmlDeclaration) + xml.toUtf8();
}

// Only the target is escaped, since ids and types are plain names chosen in this file. All values
// go into one arg call, which substitutes in a single pass: a percent-encoded target such as
// "a%20b" would be taken for a place marker by a later chained call. An external target needs the
// TargetMode, or it would be looked up as a part inside the package.
QString relationship(const QString &id, const char *type, const QString &target, bool external)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"%5/>")
        .arg(id, QLatin1String(RelationshipBase), QLatin1String(type), xml::escaped(target),
             external ? QStringLiteral(" TargetMode=\"External\"") : QString());
}

// Gathers links and pictures as relationships of word/document.xml while the body is written.
struct DocumentParts
{
    QString relationships;
    OfficePictures pictures;
    // Links and pictures draw from this one counter, which keeps their ids distinct within the
    // same relationship part.
    int nextId = 2; // rId1 is the style sheet
    int pictureCount = 0;

    // Returns the opening tag alone; the writer closes both forms with the package's linkEnd.
    // "#notes" becomes an anchor named "notes" and needs no relationship, while any other address
    // gets a new id and an external relationship, even when the same address came before.
    QString linkStart(const QUrl &url)
    {
        const QString target = url.toString(QUrl::FullyEncoded);
        if (target.startsWith(u'#'))
            return QStringLiteral("<w:hyperlink w:anchor=\"%1\">").arg(xml::escaped(target.mid(1)));
        const QString id = QStringLiteral("rId%1").arg(nextId++);
        relationships += relationship(id, "hyperlink", target, true);
        return QStringLiteral("<w:hyperlink r:id=\"%1\">").arg(id);
    }

    QString picture(const platform::TextAttachment &attachment, QSizeF size)
    {
        const QString name = pictures.add(attachment);
        // Leaving before an id is taken keeps the relationships free of an entry without a media
        // file.
        if (name.isEmpty())
            return {};
        const QString id = QStringLiteral("rId%1").arg(nextId++);
        relationships += relationship(id, "image", QStringLiteral("media/") + name, false);
        // Numbers the drawings from 1, apart from the relationship ids, so each use of a picture
        // has its own drawing id even if the file name repeats.
        const int number = ++pictureCount;
        // Drawing extents are whole EMUs, 12700 to the point: a width of 72 points gives 914400,
        // one inch. The same pair fills both the inline extent and the shape's own size, which
        // have to agree.
        const QString cx = QString::number(qRound64(size.width() * 12700));
        const QString cy = QString::number(qRound64(size.height() * 12700));
        return QStringLiteral(
                   "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                   "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Picture %3\"/>"
                   "<a:graphic><a:graphicData "
                   "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                   "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"%4\"/><pic:cNvPicPr/>"
                   "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%5\"/><a:stretch><a:fillRect/>"
                   "</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                   "<a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                   "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>"
                   "</w:drawing>")
            .arg(cx, cy, QString::number(number), xml::escaped(name), id);
    }
};

// Gives each picture extension one Default entry, as a package may not declare an extension twice.
// Two PNG files and a JPEG therefore add two entries, each with the media type of the first
// picture that has the extension. It reads the gathered pictures, so the body must be complete by
// then.
QString contentTypes(const OfficePictures &pictures)
{
    QString xml = QStringLiteral(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    QStringList extensions;
    for (const OfficePictures::Picture &picture : pictures.pictures()) {
        const QString extension = picture.fileName.mid(picture.fileName.lastIndexOf(u'.') + 1);
        if (extensions.contains(extension))
            continue;
        extensions.append(extension);
        xml += QStringLiteral("<Default Extension=\"%1\" ContentType=\"%2\"/>")
                   .arg(extension, picture.mediaType);
    }
    // These parts would otherwise fall under the plain XML default above. The names start with a
    // slash but must match the entry names used in write, so a renamed part has to change in both
    // places.
    xml += QStringLiteral(
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.extended-properties+xml\"/></Types>");
    return xml;
}

// Relationship ids count per part, so rId1 here, the main document, has nothing to do with rId1 in
// the document's own relationships. Targets are relative to the package root.
QString packageRelationships()
{
    return QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                          "relationships\">") +
           relationship(QStringLiteral("rId1"), "officeDocument",
                        QStringLiteral("word/document.xml"), false) +
           QStringLiteral("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                          "package/2006/relationships/metadata/core-properties\" "
                          "Target=\"docProps/core.xml\"/>") +
           relationship(QStringLiteral("rId3"), "extended-properties",
                        QStringLiteral("docProps/app.xml"), false) +
           QStringLiteral("</Relationships>");
}

QString styles()
{
    // Sizes are in half-points, so 24 means 12-point text. Runs and paragraphs that state no font
    // or size of their own fall back to these defaults.
    return QStringLiteral(
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
        "w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
        "<w:sz w:val=\"24\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault>"
        "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
        "<w:name w:val=\"Normal\"/></w:style></w:styles>");
}

QString coreProperties(const QVariantMap &attributes)
{
    return QStringLiteral(
               "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
               "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") +
           office::informationElements(attributes, DocxCodec::coreInformationNames()) +
           QStringLiteral("</cp:coreProperties>");
}

// Company is the one attribute kept in this part; the rest of the document information goes
// through coreProperties.
QString appProperties(const QVariantMap &attributes)
{
    return QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/"
                          "2006/extended-properties\">") +
           office::informationElements(attributes, {{"Company", "Company"}}) +
           QStringLiteral("</Properties>");
}
} // namespace

RichWriteOutcome DocxCodec::write(const RichDocument &document, const QVariantMap &) const
{
    DocumentParts parts;
    // The callbacks hold parts by reference, so it has to outlive the writer that is given this
    // package.
    WordprocessingWriter::Package package;
    package.linkStart = [&parts](const QUrl &url) { return parts.linkStart(url); };
    package.linkEnd = QStringLiteral("</w:hyperlink>");
    package.picture = [&parts](const platform::TextAttachment &attachment, QSizeF size) {
        return parts.picture(attachment, size);
    };
    const QString body = WordprocessingWriter(package).paragraphs(document.text);
    // The body is substituted together with the other values in one pass, so text such as "%3"
    // typed by the user stays as it is.
    const QString documentXml =
        QStringLiteral("<w:document%1><w:body>%2%3</w:body></w:document>")
            .arg(QLatin1String(WordNamespaces), body,
                 WordprocessingWriter::sectionProperties(document.documentAttributes));
    // The style sheet takes rId1, which is why DocumentParts starts counting at 2. The gathered
    // entries follow it unchanged.
    const QString documentRelationships =
        QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\">") +
        relationship(QStringLiteral("rId1"), "styles", QStringLiteral("styles.xml"), false) +
        parts.relationships + QStringLiteral("</Relationships>");

    QList<ZipPackage::Entry> entries{
        {QStringLiteral("[Content_Types].xml"), docxPart(contentTypes(parts.pictures))},
        {QStringLiteral("_rels/.rels"), docxPart(packageRelationships())},
        {QStringLiteral("word/document.xml"), docxPart(documentXml)},
        {QStringLiteral("word/_rels/document.xml.rels"), docxPart(documentRelationships)},
        {QStringLiteral("word/styles.xml"), docxPart(styles())},
        {QStringLiteral("docProps/core.xml"),
         docxPart(coreProperties(document.documentAttributes))},
        {QStringLiteral("docProps/app.xml"), docxPart(appProperties(document.documentAttributes))},
    };
    // The folder has to agree with the "media/" targets made in DocumentParts::picture, which are
    // relative to word/document.xml.
    for (const OfficePictures::Picture &picture : parts.pictures.pictures())
        entries.append({QStringLiteral("word/media/") + picture.fileName, picture.contents, true});
    return ZipPackage::writeOutcome(entries, QStringLiteral("docx"));
}

} // namespace rich
