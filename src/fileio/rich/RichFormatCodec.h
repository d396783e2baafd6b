// A rich-text format's reader and writer: bytes (or a package folder's files) to attributed
// text with the document's attributes, and back. Readers take untrusted bytes: every count,
// size and offset is checked, nesting is bounded, and a damaged file answers a fault naming
// what is wrong, never a crash.
#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace rich {

// Bounds every reader keeps.
inline constexpr int MaximumNestingDepth = 256;         // RTF groups, XML and HTML elements
inline constexpr qint64 MaximumEntrySize = 512LL << 20; // one zip or OLE2 stream, unpacked
inline constexpr qint64 MaximumCompressionRatio = 200;  // unpacked size per packed byte

struct RichDocument
{
    platform::AttributedString text;
    // "DocumentType" and "CocoaRTFVersion", information keys ("Title", "Author", "Subject",
    // "Keywords", "Comment", "Company", "Copyright", "CreationTime", "ModificationTime"), page
    // keys ("PaperSize" as QSizeF in points, "LeftMargin", "RightMargin", "TopMargin",
    // "BottomMargin", "ViewMode", "ViewZoom"), "Converted" (-1: the reader dropped what the text
    // cannot hold), "BackgroundColor", "DefaultTabInterval".
    QVariantMap documentAttributes;
};

struct RichReadContext
{
    QString path;                  // the file or package folder read; may be empty (pasteboard)
    qint64 characterEncoding = -1; // Cocoa number for formats that hold plain text, -1: none
};

struct RichReadOutcome
{
    bool ok = false;
    RichDocument document;
    QString fault; // when not ok: what is wrong, for the user (English; localised by the caller)
    int picturesLeftOut = 0; // pictures past the document's bounds, shown as placeholders
};

struct RichWriteOutcome
{
    bool ok = false;
    QByteArray contents; // single-file formats
    // Folder formats (RTFD): the files of the package, by name (single path components).
    QList<QPair<QString, QByteArray>> packageFiles;
    bool isPackage = false;
    QString fault;
};

class RichFormatCodec
{
public:
    virtual ~RichFormatCodec() = default;
    virtual int documentType() const = 0; // a DocumentTypeCode
    // Package formats read the folder at context.path; contents is empty for them.
    virtual RichReadOutcome read(const QByteArray &contents,
                                 const RichReadContext &context) const = 0;
    // options: the writer's settings the caller reads from the user defaults (HTML export
    // options, "Vx5SaveHTMLEncoding" …), by their keys.
    virtual RichWriteOutcome write(const RichDocument &document,
                                   const QVariantMap &options) const = 0;
};

// The codec of a document type code; null when the format has none.
const RichFormatCodec *codecForDocumentType(int documentType);

} // namespace rich
