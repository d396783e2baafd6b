/*
 * Translates between the save panel's format tags, document type codes and file extensions. For
 * rich formats one table answers tag to type and tag to extension, while the way back from type to
 * tag is a separate switch, so a new format needs both a row and a case. Package formats are few
 * enough to be handled by direct comparison.
 */
#include "document/SaveFormatTags.h"

#include "fileio/DocumentTypes.h"

namespace SaveFormatTags {

namespace {
// One format of the rich accessory; the order of the table's rows is the order richTags() returns.
struct RichItem
{
    int tag;
    int type;
    const char *extension;
    bool allowsOthers;
};
// HTML and plain text are often saved under names of their own choosing.
constexpr RichItem kRichItems[] = {
    {RichRTF, DocumentTypeRTF, "rtf", false},
    {RichHTML, DocumentTypeHTMLRich, "html", true},
    {RichWord, DocumentTypeWord, "doc", false},
    {RichWordXML, DocumentTypeWordXML, "xml", false},
    {RichPlainText, DocumentTypePlainText, "txt", true},
    {RichOfficeOpenXML, DocumentTypeOfficeOpenXML, "docx", false},
    {RichOpenDocument, DocumentTypeOpenDocument, "odt", false},
};

// Gives nullptr for a tag without a row; callers supply their own RTF fallback.
const RichItem *richItem(int tag)
{
    for (const RichItem &item : kRichItems) {
        if (item.tag == tag)
            return &item;
    }
    return nullptr;
}
} // namespace

QList<int> richTags()
{
    QList<int> tags;
    for (const RichItem &item : kRichItems)
        tags.append(item.tag);
    return tags;
}

int richTagForType(int documentType)
{
    switch (documentType) {
    case DocumentTypeOpenDocument:
        return RichOpenDocument;
    case DocumentTypeOfficeOpenXML:
        return RichOfficeOpenXML;
    case DocumentTypeHTMLRich:
        return RichHTML;
    case DocumentTypeWordXML:
        return RichWordXML;
    case DocumentTypeWord:
        return RichWord;
    default:
        // Every type without a case lands here, DocumentTypePlainText included, although the table
        // has a plain-text row.
        return RichRTF;
    }
}

int packageTagForType(int documentType)
{
    return documentType == DocumentTypeWebArchive ? PackageWebArchive : PackageRTFD;
}

int typeForRichTag(int tag)
{
    const RichItem *item = richItem(tag);
    return item ? item->type : int(DocumentTypeRTF);
}

int typeForPackageTag(int tag, int currentType)
{
    if (tag == PackageWebArchive)
        return DocumentTypeWebArchive;
    if (tag == PackageRTFD)
        return DocumentTypeRTFD;
    return currentType;
}

PanelExtension richExtension(int tag)
{
    const RichItem *item = richItem(tag);
    // RichRTF has a row in the table, so item is not null after this second lookup.
    if (!item)
        item = richItem(RichRTF);
    return {QString::fromLatin1(item->extension), item->allowsOthers};
}

PanelExtension packageExtension(int tag)
{
    return {tag == PackageWebArchive ? QStringLiteral("webarchive") : QStringLiteral("rtfd"),
            false};
}

} // namespace SaveFormatTags
