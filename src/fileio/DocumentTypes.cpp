/*
 * Maps between type codes, format strings, file extensions and the formats that a file's name or
 * first bytes suggest. The functions share no state and none reads the disk: names are judged as
 * strings and contents as bytes handed in. The two guesses differ when unsure, since the name
 * gives an empty string and the contents give plain text.
 */
#include "fileio/DocumentTypes.h"

#include <QFileInfo>
#include <QStringList>

namespace {

bool startsWithIgnoringCase(QByteArrayView data, QByteArrayView prefix)
{
    // The length test must come first, because first() may not be asked for more bytes than the
    // view has.
    return data.size() >= prefix.size() &&
           QByteArrayView(data.first(prefix.size())).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The bytes after a UTF-8 mark and leading white space.
QByteArrayView withoutLeadingSpace(const QByteArray &contents)
{
    // The view points into `contents` and is valid only as long as that array is. The mark is
    // removed only at the very start, not after white space.
    QByteArrayView view(contents);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    while (!view.isEmpty() && QChar::isSpace(uchar(view.front())))
        view = view.sliced(1);
    return view;
}

} // namespace

int documentTypeCodeForFormat(const QString &format, int unchanged)
{
    using namespace DocumentFormat;
    if (format == RTF)
        return DocumentTypeRTF;
    if (format == RTFD)
        return DocumentTypeRTFD;
    if (format == PlainText)
        return DocumentTypePlainText;
    // HTML maps to the source code, which is saved as plain text, and not to DocumentTypeHTMLRich.
    // DocumentFormat::SimpleText has no branch and so gives `unchanged`.
    if (format == HTML)
        return DocumentTypeHTMLSource;
    if (format == Word)
        return DocumentTypeWord;
    if (format == WordXML)
        return DocumentTypeWordXML;
    if (format == OfficeOpenXML)
        return DocumentTypeOfficeOpenXML;
    if (format == OpenDocument)
        return DocumentTypeOpenDocument;
    if (format == WebArchive)
        return DocumentTypeWebArchive;
    return unchanged;
}

QString documentTypeFromFileName(const QString &path, bool loadHTMLasRichtext)
{
    static const QStringList htmlExtensions = {"html", "shtml", "htm", "shtm"};
    static const QStringList plainTextExtensions = {"txt",  "c",     "h",   "m",  "plist", "css",
                                                    "js",   "tex",   "cgi", "pl", "pm",    "php",
                                                    "php3", "phtml", "inc", "log"};
    if (loadHTMLasRichtext)
        return QString();
    // Only the part after the last dot counts: "page.HTML" gives "html", and "notes.txt.gz" gives
    // "gz", which is in neither list.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (htmlExtensions.contains(extension))
        return DocumentFormat::HTML;
    if (plainTextExtensions.contains(extension))
        return DocumentFormat::PlainText;
    return QString();
}

QString documentFormatOfContents(const QByteArray &contents)
{
    // The size is clamped because first() needs that many bytes. Marker strings are sought in
    // these 4096 bytes only, while `text` skips white space through the whole contents.
    const QByteArrayView head =
        QByteArrayView(contents).first(std::min<qsizetype>(contents.size(), 4096));
    const QByteArrayView text = withoutLeadingSpace(contents);
    if (text.startsWith("{\\rtf"))
        return DocumentFormat::RTF;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return DocumentFormat::Word;
    // A zip archive with none of these markers in its head falls through the tests below and ends
    // as plain text.
    if (head.startsWith("PK\x03\x04")) {
        if (head.contains("application/vnd.oasis.opendocument.text"))
            return DocumentFormat::OpenDocument;
        if (head.contains("word/") || head.contains("[Content_Types].xml"))
            return DocumentFormat::OfficeOpenXML;
    }
    if (head.startsWith("bplist00") && head.contains("WebMainResource"))
        return DocumentFormat::WebArchive;
    // Needs both the XML start and the Word marker. XHTML that opens with an XML declaration fails
    // here and in the HTML test too, so it counts as plain text.
    if (startsWithIgnoringCase(text, "<?xml") && head.contains("w:wordDocument"))
        return DocumentFormat::WordXML;
    if (startsWithIgnoringCase(text, "<!DOCTYPE html") || startsWithIgnoringCase(text, "<html"))
        return DocumentFormat::HTML;
    return DocumentFormat::PlainText;
}

QString richTextExtension(int documentType)
{
    switch (documentType) {
    case DocumentTypeRTFD:
        return QStringLiteral("rtfd");
    case DocumentTypeWord:
        return QStringLiteral("doc");
    case DocumentTypeWordXML:
        return QStringLiteral("xml");
    case DocumentTypeHTMLRich:
        return QStringLiteral("html");
    case DocumentTypeWebArchive:
        return QStringLiteral("webarchive");
    case DocumentTypeOfficeOpenXML:
        return QStringLiteral("docx");
    case DocumentTypeOpenDocument:
        return QStringLiteral("odt");
    // Takes in RTF itself and the plain text codes, HTML source among them.
    default:
        return QStringLiteral("rtf");
    }
}

bool documentTypeHoldsPictures(int documentType)
{
    return documentType == DocumentTypeOfficeOpenXML || documentType == DocumentTypeOpenDocument;
}
