// Document type codes (the format a document was read from and is written in) and the format
// strings readers report.
#pragma once

#include <QString>

enum DocumentTypeCode : int {
    DocumentTypeNone = -1,
    DocumentTypeRTF = -2,
    DocumentTypeRTFD = -3,
    DocumentTypeHTMLSource = -4,
    DocumentTypeSimpleText = -5,
    DocumentTypeOldOwnFormat = -6,
    DocumentTypePlainText = -7,
    DocumentTypeWord = -8,
    DocumentTypeTextClipping = -9,
    DocumentTypeWordXML = -10,
    DocumentTypeHTMLRich = -11,
    DocumentTypeWebArchive = -12,
    DocumentTypeOfficeOpenXML = -13,
    DocumentTypeOpenDocument = -14,
};

// Format strings, as a rich-text reader reports them.
namespace DocumentFormat {
inline const QString RTF = QStringLiteral("NSRTF");
inline const QString RTFD = QStringLiteral("NSRTFD");
inline const QString HTML = QStringLiteral("NSHTML");
inline const QString PlainText = QStringLiteral("NSPlainText");
inline const QString SimpleText = QStringLiteral("NSMacSimpleText");
inline const QString Word = QStringLiteral("NSDocFormat");
inline const QString WordXML = QStringLiteral("NSWordML");
inline const QString WebArchive = QStringLiteral("NSWebArchive");
inline const QString OfficeOpenXML = QStringLiteral("NSOfficeOpenXML");
inline const QString OpenDocument = QStringLiteral("NSOpenDocument");
} // namespace DocumentFormat

// The code of a format string; `unchanged` for a string the table does not know.
int documentTypeCodeForFormat(const QString &format, int unchanged);

// The file extension of a rich-text type code ("rtfd", "doc", "xml", "html", "webarchive",
// "docx", "odt"); "rtf" for every other code.
QString richTextExtension(int documentType);

// The format the file name alone decides: HTML for "html", "shtml", "htm", "shtm", plain text for
// "txt", "c", "h", "m", "plist", "css", "js", "tex", "cgi", "pl", "pm", "php", "php3", "phtml",
// "inc", "log" (case ignored); empty for any other name, and always when HTML is read as rich text.
QString documentTypeFromFileName(const QString &path, bool loadHTMLasRichtext);

// The format the bytes show: RTF, HTML, Word, Office Open XML, OpenDocument, Word XML, web
// archive; plain text for anything else.
QString documentFormatOfContents(const QByteArray &contents);

// Whether the format keeps pictures inside the file (docx and odt as package parts), so a text
// with attachments can stay in it rather than go to RTFD.
bool documentTypeHoldsPictures(int documentType);
