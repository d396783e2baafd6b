/*
 * Reads a docx package into attributed text and document attributes. The package's relationships
 * lead to the main part, and that part's own relationships lead to styles, numbering, links and
 * pictures. The body is first read block by block; if that gives up, it is read again from one
 * whole tree with a fresh reader. Document properties are added after the body, since storing the
 * body replaces the whole document in the outcome. Only the package, the main part and its body
 * can make the read fail; other parts may be absent or unreadable.
 */
#include "fileio/rich/DocxCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/OfficeXml.h"
#include "fileio/rich/WordprocessingReader.h"
#include "fileio/rich/XmlBodyBlocks.h"
#include "fileio/rich/ZipPackage.h"

#include <functional>
#include <map>

namespace rich {

namespace {
struct Relationship
{
    QString type; // the last part of the type URI ("officeDocument", "image" …)
    QString target;
    // An external target points outside the package, so it must not be resolved to a part name.
    bool external = false;
};
using Relationships = std::map<QString, Relationship>;

// The relationships part of a part ("word/document.xml" → "word/_rels/document.xml.rels").
QString relationshipsPartOf(const QString &part)
{
    // The package itself is asked for with an empty name: lastIndexOf gives -1, the cut falls at
    // 0, and the result is "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

QString folderOf(const QString &part)
{
    // Keeps the trailing slash, so "word/document.xml" gives "word/"; a name without a slash gives
    // an empty folder.
    return part.left(part.lastIndexOf(u'/') + 1);
}

Relationships readRelationships(const ZipPackage &package, const QString &part)
{
    Relationships relationships;
    QString fault;
    const auto bytes = package.entry(relationshipsPartOf(part), &fault);
    const auto xml = bytes ? xml::parse(*bytes, relationshipsPartOf(part), &fault) : nullptr;
    // No relationships is not an error: partOfType then falls back to the usual part names. The
    // fault stays local for the same reason.
    if (!xml)
        return relationships;
    for (const pugi::xml_node &node : xml->document_element().children()) {
        if (!xml::is(node, "Relationship"))
            continue;
        Relationship relationship;
        const QString type = xml::attributeText(node, "Type");
        // Only the end of the URI is kept, so types match whatever their prefix; a type without a
        // slash is kept whole.
        relationship.type = type.mid(type.lastIndexOf(u'/') + 1);
        relationship.target = xml::attributeText(node, "Target");
        relationship.external = xml::attributeText(node, "TargetMode") == QLatin1String("External");
        // If an Id occurs twice, emplace keeps the first one.
        relationships.emplace(xml::attributeText(node, "Id"), relationship);
    }
    return relationships;
}

QString partOfType(const Relationships &relationships, const QString &baseFolder, const char *type,
                   const QString &fallback)
{
    // The map is sorted by Id as text, so with several parts of one type "rId10" is met before
    // "rId2", whatever their order in the file.
    for (const auto &[id, relationship] : relationships)
        if (relationship.type == QLatin1String(type) && !relationship.external)
            return ZipPackage::resolve(baseFolder, relationship.target);
    return fallback;
}

// An optional part parsed; null when absent or unreadable (the text is still read).
std::unique_ptr<pugi::xml_document> optionalPart(const ZipPackage &package, const QString &part)
{
    QString fault;
    if (part.isEmpty() || !package.contains(part))
        return nullptr;
    const auto bytes = package.entry(part, &fault);
    return bytes ? xml::parse(*bytes, part, &fault) : nullptr;
}

// The returned functions hold references to the package, relationships, folder and pictures, so
// these must outlive the reader that uses the resolver.
WordprocessingReader::Resolver resolverFor(const ZipPackage &package,
                                           const Relationships &relationships,
                                           const QString &documentFolder,
                                           DocumentPictures &pictures)
{
    WordprocessingReader::Resolver resolver;
    // The target is returned as written, external or not; an unknown id gives an empty string.
    resolver.linkTarget = [&relationships](const QString &id) {
        const auto found = relationships.find(id);
        return found == relationships.end() ? QString() : found->second.target;
    };
    resolver.picture = [&](const QString &id) {
        const auto found = relationships.find(id);
        if (found == relationships.end() || found->second.external)
            return platform::TextAttachment();
        const QString part = ZipPackage::resolve(documentFolder, found->second.target);
        if (part.isEmpty())
            return platform::TextAttachment();
        // The resolved part name is the key, so two relationship ids for one part share an
        // attachment. For "word/media/image1.png" the file name is "image1.png". Passing the entry
        // size lets a picture past the bounds be refused before it is unpacked.
        return pictures
            .attachment(part, part.mid(part.lastIndexOf(u'/') + 1), package.entrySize(part),
                        [&] {
                            // This fault is dropped on purpose of the fallback below: an
                            // unreadable picture gives an empty attachment and the text is still
                            // read.
                            QString fault;
                            return package.entry(part, &fault);
                        })
            .value_or(platform::TextAttachment());
    };
    return resolver;
}

// What the reader of the body needs from the rest of the package.
struct BodyParts
{
    const ZipPackage &package;
    const Relationships &relationships;
    QString folder;
    // Both pointers are null when the part is absent or unreadable. The trees belong to
    // DocxCodec::read, which keeps them until the body is done.
    const pugi::xml_document *styles;
    const pugi::xml_document *numbering;
};

using BodyRead = std::function<bool(WordprocessingReader &, RichDocument &)>;

// A fresh reader over the body; false (and nothing kept) when read gives up.
bool readBody(const BodyParts &parts, RichReadOutcome &outcome, const BodyRead &read)
{
    // Created for each attempt, so pictures counted in an abandoned block read do not weigh on the
    // second one. It is declared before the reader, whose resolver refers to it, and so is
    // destroyed after it.
    DocumentPictures pictures;
    WordprocessingReader reader(
        parts.styles ? parts.styles->document_element() : pugi::xml_node(),
        resolverFor(parts.package, parts.relationships, parts.folder, pictures));
    if (parts.numbering)
        reader.setNumbering(parts.numbering->document_element());
    RichDocument document;
    if (!read(reader, document))
        return false;
    // The move has to come first: reportInto writes into the outcome's document attributes, which
    // the move would otherwise overwrite.
    outcome.document = std::move(document);
    pictures.reportInto(outcome);
    return true;
}

// The body a block at a time: one block's tree lives at once, not the whole part's.
bool readBodyInBlocks(const BodyParts &parts, const QByteArray &bytes, RichReadOutcome &outcome)
{
    const std::optional<xml::XmlBodyBlocks> blocks = xml::XmlBodyBlocks::find(bytes);
    if (!blocks)
        return false;
    return readBody(parts, outcome, [&](WordprocessingReader &reader, RichDocument &document) {
        reader.begin(document);
        for (const xml::XmlBodyBlocks::Block &block : blocks->blocks()) {
            const auto tree = blocks->parse(bytes, block);
            // One block that does not parse abandons the whole attempt, and readBody drops the
            // text gathered so far. Blocks outside the body are parsed as well, so a broken one
            // there also leads to the whole-tree read.
            if (!tree)
                return false;
            if (block.inBody)
                reader.readBlocksUnder(*tree);
        }
        reader.finish();
        return true;
    });
}
} // namespace

// Pairs a property element with the document attribute it fills; the table is built at the first
// call and shared afterwards.
const office::InformationNames &DocxCodec::coreInformationNames()
{
    static const office::InformationNames names{
        {"dc:title", "Title"},
        {"dc:creator", "Author"},
        {"dc:subject", "Subject"},
        {"cp:keywords", "Keywords"},
        {"dc:description", "Comment"},
        {"dcterms:created", "CreationTime"},
        {"dcterms:modified", "ModificationTime"},
    };
    return names;
}

int DocxCodec::documentType() const
{
    return DocumentTypeOfficeOpenXML;
}

RichReadOutcome DocxCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    RichReadOutcome outcome;
    const std::optional<ZipPackage> package = ZipPackage::open(contents, &outcome.fault);
    if (!package)
        return outcome;
    const Relationships packageRelationships = readRelationships(*package, QString());
    const QString documentPart = partOfType(packageRelationships, QString(), "officeDocument",
                                            QStringLiteral("word/document.xml"));
    // Without the main part there is no text, so here the fault goes to the caller's outcome.
    const std::optional<QByteArray> bytes = package->entry(documentPart, &outcome.fault);
    if (!bytes)
        return outcome;
    const QString folder = folderOf(documentPart);
    const Relationships relationships = readRelationships(*package, documentPart);
    const auto styles = optionalPart(*package, partOfType(relationships, folder, "styles",
                                                          folder + QStringLiteral("styles.xml")));
    const auto numbering =
        optionalPart(*package, partOfType(relationships, folder, "numbering",
                                          folder + QStringLiteral("numbering.xml")));
    const BodyParts parts{*package, relationships, folder, styles.get(), numbering.get()};
    if (!readBodyInBlocks(parts, *bytes, outcome)) {
        // Whole, as a tree: this also says what is wrong with a part the blocks could not take.
        const auto document = xml::parse(*bytes, documentPart, &outcome.fault);
        if (!document)
            return outcome;
        const pugi::xml_node body = xml::child(document->document_element(), "body");
        if (!body) {
            outcome.fault = QStringLiteral("\"%1\" holds no document body.").arg(documentPart);
            return outcome;
        }
        // Always returns true, because a missing body has been ruled out above; readBody therefore
        // stores the document.
        readBody(parts, outcome, [&](WordprocessingReader &reader, RichDocument &document) {
            reader.read(body, document);
            return true;
        });
    }
    // Bound after the body read, so the properties below are added to the document that is
    // returned.
    RichDocument &result = outcome.document;
    if (const auto core =
            optionalPart(*package, partOfType(packageRelationships, QString(), "core-properties",
                                              QStringLiteral("docProps/core.xml"))))
        office::readInformation(core->document_element(), DocxCodec::coreInformationNames(),
                                result.documentAttributes);
    if (const auto app = optionalPart(*package, partOfType(packageRelationships, QString(),
                                                           "extended-properties",
                                                           QStringLiteral("docProps/app.xml"))))
        office::readInformation(app->document_element(), {{"Company", "Company"}},
                                result.documentAttributes);
    // Inserted last, so that no value read from the property parts can replace it.
    result.documentAttributes.insert(QStringLiteral("DocumentType"), DocumentFormat::OfficeOpenXML);
    outcome.ok = true;
    return outcome;
}

} // namespace rich
