/*
 * Decides where and in which format attributed text is saved, then passes the request to
 * DocumentFileWriter. A type that must not be written over its file first gets a new path and
 * possibly a new type. That final type, not the one asked for, then chooses between the plain-text
 * save and the rich one. The new path is also returned in convertedTo, so the caller can tell that
 * the original file was not the target.
 */
#include "fileio/rich/AttributedTextWriter.h"

#include "fileio/DocumentTypes.h"
#include "fileio/NewPathName.h"
#include "fileio/rich/RichDocumentWriter.h"
#include "platform/SafeFileReplace.h"
#include "platform/text/RichTextAttributes.h"

namespace {

// The last two listed types depend on how the file was read: as plain text they are written over
// their own path, as rich text they go to a new file.
bool writesBeside(int type, bool isRichText)
{
    switch (type) {
    case DocumentTypeTextClipping:
    case DocumentTypeWord:
    case DocumentTypeWordXML:
    case DocumentTypeHTMLRich:
    case DocumentTypeWebArchive:
    case DocumentTypeOfficeOpenXML:
    case DocumentTypeOpenDocument:
        return true;
    case DocumentTypeSimpleText:
    case DocumentTypeOldOwnFormat:
        return isRichText;
    default:
        return false;
    }
}

// The order of the tests matters: plain text wins over attachments, and attachments win over the
// type. A docx with a picture therefore becomes rtfd, while one without stays docx.
std::pair<QString, int> formatBeside(int type, bool isRichText, bool hasAttachments)
{
    if (!isRichText)
        return {QStringLiteral("txt"), DocumentTypePlainText};
    if (hasAttachments)
        return type == DocumentTypeWebArchive
                   ? std::pair{QStringLiteral("webarchive"), int(DocumentTypeWebArchive)}
                   : std::pair{QStringLiteral("rtfd"), int(DocumentTypeRTFD)};
    switch (type) {
    case DocumentTypeWord:
        return {QStringLiteral("doc"), type};
    case DocumentTypeWordXML:
        return {QStringLiteral("xml"), type};
    case DocumentTypeOfficeOpenXML:
        return {QStringLiteral("docx"), type};
    case DocumentTypeOpenDocument:
        return {QStringLiteral("odt"), type};
    case DocumentTypeHTMLRich:
        return {QStringLiteral("html"), type};
    // Clippings, SimpleText and the older own format end here, and so does a web archive without
    // attachments.
    default:
        return {QStringLiteral("rtf"), DocumentTypeRTF};
    }
}

} // namespace

bool AttributedTextWriter::hasAttachments(const platform::AttributedString &text)
{
    return text.string().contains(QChar(platform::AttachmentCharacter));
}

std::optional<AttributedTextWriter::Target> AttributedTextWriter::newTargetFor(const QString &path,
                                                                               int documentType,
                                                                               bool isRichText,
                                                                               bool hasAttachments)
{
    if (!writesBeside(documentType, isRichText))
        return std::nullopt;
    const auto [extension, type] = formatBeside(documentType, isRichText, hasAttachments);
    // The new name is built from the resolved path, or from the path as given when resolving
    // yields nothing.
    const QString target = platform::SafeFileReplace::resolvedPath(path).value_or(path);
    return Target{makeNewPathNameWithExtension(target, extension, QStringLiteral("Replaced")),
                  type};
}

AttributedTextWriter::Result AttributedTextWriter::saveToPath(SaveRequest request,
                                                              const rich::RichDocument &document,
                                                              bool isRichText,
                                                              const QVariantMap &options,
                                                              RichTextWriter *writer)
{
    Result result;
    // The request was taken by value, so the new path and type change only this copy. This has to
    // come before the plain-text test: a clipping that was not read as rich text has become plain
    // text by then.
    if (const std::optional<Target> target = newTargetFor(
            request.path, request.documentType, isRichText, hasAttachments(document.text))) {
        request.path = target->path;
        request.documentType = target->documentType;
        result.convertedTo = target->path;
    }
    if (DocumentFileWriter::isPlainTextType(request.documentType)) {
        request.text = document.text.string();
        result.save = DocumentFileWriter().saveToPath(request);
        return result;
    }
    // A copy, because the caller's document must keep its attributes. DocumentType may still name
    // the format the text was read from, so it is replaced by the type being written.
    rich::RichDocument written = document;
    written.documentAttributes.insert(QStringLiteral("DocumentType"), request.documentType);
    // Lives until the function returns, so the pointer passed to the file writer stays valid
    // throughout the save.
    RichDocumentWriter codecs(std::move(written), options);
    result.save = DocumentFileWriter(writer ? writer : &codecs).saveToPath(request);
    return result;
}
