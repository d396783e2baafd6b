/*
 * Decides whether a format can store a text by finding its hardest attachment and comparing that
 * one kind with the format's limit. Types that take everything answer before the text is scanned.
 */
#include "fileio/rich/RichFormatCapacity.h"

#include "fileio/DocumentTypes.h"
#include "platform/text/RichTextAttributes.h"

namespace rich {

namespace {

// The order is the ranking: hardestAttachment compares the integer values, so a new kind must
// stand between the easier and the harder ones.
enum class AttachmentKind { PngOrJpeg, OtherPicture, File };

AttachmentKind kindOf(const platform::TextAttachment &attachment)
{
    const QByteArray contents = attachment.contents();
    // The leading bytes decide, not the file name, so a PNG named otherwise still counts as PNG.
    if (contents.startsWith("\x89PNG\r\n\x1a\n") || contents.startsWith("\xFF\xD8\xFF"))
        return AttachmentKind::PngOrJpeg;
    return attachment.isPicture() ? AttachmentKind::OtherPicture : AttachmentKind::File;
}

// The least capable kind among the text's attachments; nothing without any.
std::optional<AttachmentKind> hardestAttachment(const platform::AttributedString &text)
{
    std::optional<AttachmentKind> hardest;
    const QString &string = text.string();
    for (qsizetype at = string.indexOf(QChar(platform::AttachmentCharacter)); at >= 0;
         at = string.indexOf(QChar(platform::AttachmentCharacter), at + 1)) {
        const QVariant value = text.attributesAt(at).value(platform::AttachmentAttributeName);
        const auto attachment = value.value<platform::TextAttachment>();
        if (attachment.isNull())
            continue; // the writers keep the bare character
        const AttachmentKind kind = kindOf(attachment);
        if (!hardest || int(kind) > int(*hardest))
            hardest = kind;
        // File ranks highest, so nothing later in the text could change the answer.
        if (kind == AttachmentKind::File)
            break;
    }
    return hardest;
}

} // namespace

bool documentTypeHoldsText(int documentType, const platform::AttributedString &text)
{
    switch (documentType) {
    case DocumentTypePlainText:
    case DocumentTypeRTFD:
    case DocumentTypeWebArchive:
        return true;
    default:
        break;
    }
    const std::optional<AttachmentKind> hardest = hardestAttachment(text);
    if (!hardest)
        return true;
    switch (documentType) {
    case DocumentTypeRTF:
        return *hardest == AttachmentKind::PngOrJpeg;
    case DocumentTypeOfficeOpenXML:
    case DocumentTypeOpenDocument:
    case DocumentTypeWordXML:
        return *hardest != AttachmentKind::File;
    // Reached only when some attachment exists, so a type without a case above is refused whatever
    // the kind.
    default:
        return false;
    }
}

} // namespace rich
