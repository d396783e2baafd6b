/*
 * Reads and writes a Word document held in a single XML file. Reading parses the file, checks its
 * root and body, gathers the embedded pictures by name, and hands styles, lists and body to
 * WordprocessingReader, which asks for pictures through a callback. Writing runs the other way:
 * WordprocessingWriter produces the body and calls back for links and pictures, and the result is
 * set into a fixed frame with the properties, a default style and the page setup.
 */
#include "fileio/rich/WordXmlCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/OfficePictures.h"
#include "fileio/rich/OfficeXml.h"
#include "fileio/rich/WordprocessingReader.h"
#include "fileio/rich/WordprocessingWriter.h"

#include <map>

namespace rich {

namespace {
// Written in front of picture names both in the data element and in the shape. Reading compares
// the whole string, prefix included, so the two must stay identical.
const QString PictureScheme = QStringLiteral("wordml://");

// The pictures the file carries, by the name its shapes use.
std::map<QString, QByteArray> embeddedPictures(const pugi::xml_document &document)
{
    std::map<QString, QByteArray> pictures;
    struct Walker : pugi::xml_tree_walker
    {
        std::map<QString, QByteArray> *pictures;
        bool for_each(pugi::xml_node &node) override
        {
            if (xml::is(node, "binData")) {
                const QString name = xml::attributeText(node, "name");
                const QByteArray data = QByteArray::fromBase64(node.text().get());
                // Decoding skips characters outside the base64 alphabet, so line breaks in the
                // data do no harm. When a name occurs twice, emplace keeps the first picture.
                if (!name.isEmpty() && !data.isEmpty() && data.size() <= MaximumEntrySize)
                    pictures->emplace(name, data);
            }
            // Returning false would end the traversal at this node.
            return true;
        }
    } walker;
    walker.pictures = &pictures;
    // pugixml offers traverse() only on a non-const node; the walker itself changes nothing.
    const_cast<pugi::xml_document &>(document).traverse(walker);
    return pictures;
}

QString pictureName(const QString &source)
{
    const QString name = source.mid(source.lastIndexOf(u'/') + 1);
    return name.isEmpty() || name == QLatin1String("..") ? QStringLiteral("image") : name;
}
} // namespace

// One table serves both read() and write(), so a property added here is handled in both
// directions.
const office::InformationNames &WordXmlCodec::informationNames()
{
    static const office::InformationNames names{
        {"o:Title", "Title"},          {"o:Author", "Author"},
        {"o:Subject", "Subject"},      {"o:Keywords", "Keywords"},
        {"o:Description", "Comment"},  {"o:Company", "Company"},
        {"o:Created", "CreationTime"}, {"o:LastSaved", "ModificationTime"},
    };
    return names;
}

int WordXmlCodec::documentType() const
{
    return DocumentTypeWordXML;
}

RichReadOutcome WordXmlCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    RichReadOutcome outcome;
    const auto document = xml::parse(contents, QStringLiteral("Word XML"), &outcome.fault);
    if (!document)
        return outcome;
    const pugi::xml_node root = document->document_element();
    const pugi::xml_node body = xml::child(root, "body");
    if (!xml::is(root, "wordDocument") || !body) {
        outcome.fault = QStringLiteral("The file is no Word XML document.");
        return outcome;
    }
    // Gathered before the body is read, since a shape only names its picture and the data may
    // stand elsewhere. The resolver holds a reference to this map, which must outlive the reader.
    const std::map<QString, QByteArray> pictures = embeddedPictures(*document);
    DocumentPictures shared;
    WordprocessingReader::Resolver resolver;
    resolver.picture = [&pictures, &shared](const QString &source) {
        const auto found = pictures.find(source);
        // An unknown name gives the empty attachment, the same value the reader uses when it has
        // no picture callback.
        if (found == pictures.end())
            return platform::TextAttachment();
        return shared
            .attachment(source, pictureName(source), found->second.size(),
                        [&] { return std::optional<QByteArray>(found->second); })
            .value_or(platform::TextAttachment());
    };
    WordprocessingReader reader(xml::child(root, "styles"), resolver);
    // The lists have to be known before read(), which looks them up as it meets each paragraph.
    reader.setNumbering(xml::child(root, "lists"));
    reader.read(body, outcome.document);
    // Comes after the body, because pictures reach the shared store only while it is being read.
    shared.reportInto(outcome);
    office::readInformation(xml::child(root, "DocumentProperties"), informationNames(),
                            outcome.document.documentAttributes);
    outcome.document.documentAttributes.insert(QStringLiteral("DocumentType"),
                                               DocumentFormat::WordXML);
    outcome.ok = true;
    return outcome;
}

RichWriteOutcome WordXmlCodec::write(const RichDocument &document, const QVariantMap &) const
{
    OfficePictures pictures;
    WordprocessingWriter::Package package;
    package.linkStart = [](const QUrl &url) {
        const QString target = url.toString(QUrl::FullyEncoded);
        // An address within the document becomes a bookmark without its #: "#intro" is written as
        // "intro", and the reader puts the # back.
        if (target.startsWith(u'#'))
            return QStringLiteral("<w:hlink w:bookmark=\"%1\">").arg(xml::escaped(target.mid(1)));
        return QStringLiteral("<w:hlink w:dest=\"%1\">").arg(xml::escaped(target));
    };
    package.linkEnd = QStringLiteral("</w:hlink>");
    package.picture = [&pictures](const platform::TextAttachment &attachment, QSizeF size) {
        // The count before add() tells a new picture from one already stored, as the list grows
        // only for a new one.
        const qsizetype known = pictures.pictures().size();
        const QString name = pictures.add(attachment);
        if (name.isEmpty())
            return QString();
        const QString source = xml::escaped(PictureScheme + name);
        // The data goes with the first shape that shows it; later ones only name it.
        const QString data =
            pictures.pictures().size() > known
                ? QStringLiteral("<w:binData w:name=\"%1\">%2</w:binData>")
                      .arg(source,
                           QString::fromLatin1(pictures.pictures().last().contents.toBase64()))
                : QString();
        // The sizes carry the unit pt because the reader's patterns for width and height accept no
        // other.
        return QStringLiteral("<w:pict>%1<v:shape style=\"width:%2pt;height:%3pt\">"
                              "<v:imagedata src=\"%4\"/></v:shape></w:pict>")
            .arg(data, QString::number(size.width(), 'g', 10),
                 QString::number(size.height(), 'g', 10), source);
    };
    const QString body = WordprocessingWriter(package).paragraphs(document.text);
    // The values are filled in by one arg() call, so a "%3" typed in the document's text is not
    // taken for a placeholder. The default font size of 24 is in half points, which makes 12
    // points.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<?mso-application progid=\"Word.Document\"?>\n"
            "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
            "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
            "xmlns:o=\"urn:schemas-microsoft-com:office:office\" xml:space=\"preserve\">"
            "<o:DocumentProperties>%1</o:DocumentProperties>"
            "<w:styles><w:style w:type=\"paragraph\" w:default=\"on\" w:styleId=\"Normal\">"
            "<w:name w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
            "w:h-ansi=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr></w:style></w:styles>"
            "<w:body>%2%3</w:body></w:wordDocument>")
            .arg(office::informationElements(document.documentAttributes, informationNames()), body,
                 WordprocessingWriter::sectionProperties(document.documentAttributes));
    RichWriteOutcome outcome;
    outcome.ok = true;
    outcome.contents = xml.toUtf8();
    return outcome;
}

} // namespace rich
