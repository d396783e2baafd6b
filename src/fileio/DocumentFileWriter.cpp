/*
 * Settles everything that can refuse a save before anything is written, then builds the new file
 * under a temporary name. saveToPath resolves links, asks refusal(), makes the bytes and their
 * digest, and only then runs open, write, attachAttributes and commit, in that order, because the
 * attributes belong on the file that commit puts in place. An empty optional from refusal(),
 * attachAttributes or dropCarriedResources means success; from plainTextBytes it means the
 * encoding cannot hold the text. RTFD leaves this path right after refusal() and goes to
 * savePackage.
 */
#include "fileio/DocumentFileWriter.h"

#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndingConversion.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/RichTextWriter.h"
#include "fileio/TextEncodingAttribute.h"
#include "platform/Encodings.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FinderInfo.h"
#include "platform/ResourceForkStore.h"
#include "platform/SafeFileReplace.h"

#include <QFileInfo>

#include <unistd.h>

using platform::Encodings;
using platform::ExtendedAttributes;
using platform::FileError;
using platform::FinderInfo;
using platform::fourCharCode;
using platform::SafeFileReplace;

bool DocumentFileWriter::isRichType(int type)
{
    // The last test is a range over negative codes: -14 to -10 takes in rich HTML, web archive and
    // Office Open XML besides the two ends named. A new code inside the range becomes rich by its
    // number alone; codes outside it, such as -4 (HTML source), count as plain text.
    return type == DocumentTypeRTF || type == DocumentTypeRTFD || type == DocumentTypeWord ||
           (type <= DocumentTypeWordXML && type >= DocumentTypeOpenDocument);
}

// Formats whose saved bytes are digested and carry the other-attributes record, so that the
// record can recognise the file again.
bool DocumentFileWriter::carriesDigest(int type)
{
    // Leaves out RTFD, Word, Word XML, web archive, Office Open XML and OpenDocument.
    return !isRichType(type) || type == DocumentTypeRTF || type == DocumentTypeHTMLRich;
}

SaveResult DocumentFileWriter::failed(int code, const QString &message)
{
    SaveResult result;
    result.code = code;
    result.message = message;
    return result;
}

SaveResult DocumentFileWriter::failed(const FileError &error)
{
    // Only an unwritable folder keeps a code of its own. A missing folder or a write error ends as
    // SaveResultFailed, told apart by the message alone.
    const int code = error.kind == FileError::Kind::FolderNotWritable ? SaveResultFolderNotWritable
                                                                      : SaveResultFailed;
    return failed(code, error.message());
}

namespace {

// Lets the free functions below, which are outside the class's scope, make the same short call as
// the members.
SaveResult failed(int code, const QString &message)
{
    return DocumentFileWriter::failed(code, message);
}

SaveResult failed(const FileError &error)
{
    return DocumentFileWriter::failed(error);
}

bool isWritable(const QString &path)
{
    // Used for folders as well as files; access() answers for the process's real user ID, not the
    // effective one.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The changed-on-disk test applies to the document's own file only.
bool isEditedExternally(const SaveRequest &request, const QString &target)
{
    if (request.documentName.isEmpty() || !request.recordedModificationDate)
        return false;
    // Links are resolved on both sides, so a document opened through a link and saved to the
    // link's target still counts as the same file. A name that cannot be resolved gives an empty
    // optional, which equals no string, and the test is skipped.
    if (SafeFileReplace::resolvedPath(request.documentName) != target)
        return false;
    // Any difference counts, an earlier date included, as when an older copy was put back over the
    // file.
    return QFileInfo(target).lastModified() != *request.recordedModificationDate;
}

// Answers before anything is written: read-only target, changed file, unwritable folder.
std::optional<SaveResult> refusal(const SaveRequest &request, const QString &target)
{
    const QFileInfo info(target);
    if (info.exists()) {
        // An existing folder is accepted for RTFD only, and an existing ordinary file for the
        // other types only. overwriteOK does not lift this rule.
        if (info.isDir() != (request.documentType == DocumentTypeRTFD))
            return failed(FileError{FileError::Kind::IsFolder, EISDIR, target});
        // Tested before the change on disk, so a file that is both read-only and changed is
        // reported as read-only.
        if (!isWritable(target) && !request.overwriteOK)
            return failed(SaveResultReadOnly,
                          FileError{FileError::Kind::NotWritable, 0, target}.message());
        if (!request.overwriteOK && isEditedExternally(request, target))
            return failed(SaveResultChangedExternally, QString());
        return std::nullopt;
    }
    // The target is new from here on, so its folder decides. A missing folder must be caught
    // first, because access() fails on it too and it would be reported as unwritable.
    if (!QFileInfo(info.path()).isDir())
        return failed(FileError{FileError::Kind::FolderMissing, ENOENT, target});
    if (!isWritable(info.path()))
        return failed(FileError{FileError::Kind::FolderNotWritable, EACCES, target});
    return std::nullopt;
}

void prependMark(QByteArray &bytes, const char *mark, int size, bool always)
{
    // With `always` unset, empty bytes stay empty and bytes that already begin with the mark are
    // left alone. With it set, empty text becomes a file of just the mark, 3 bytes for UTF-8.
    if (always || (bytes.size() >= 2 && !bytes.startsWith(QByteArray(mark, size))))
        bytes.prepend(mark, size);
}

} // namespace

FinderInfo DocumentFileWriter::finderInfoForSave(const std::optional<FinderInfo> &old, int type,
                                                 bool existed, const SaveRequest &request)
{
    // Starts from the old information, so whatever no branch below sets is kept. An existing plain
    // text file saved without saveAsVLQ5Creator keeps both codes; a new one gets VLXQ and TEXT.
    FinderInfo info = old.value_or(FinderInfo());
    const bool newFile = !existed;
    const platform::FourCharCode editor = fourCharCode("VLXQ");
    const platform::FourCharCode oldCreator = existed ? info.creator() : 0;
    const bool foreignFormat = type == DocumentTypeWordXML || type == DocumentTypeWebArchive ||
                               type == DocumentTypeOfficeOpenXML ||
                               type == DocumentTypeOpenDocument;
    // An existing Word file with a creator keeps it, whatever saveAsVLQ5Creator says; one whose
    // creator is 0 gets MSWD.
    const bool keepsCreator = oldCreator != 0 && (type == DocumentTypeWord || foreignFormat);
    if (!keepsCreator) { // another application's format stays that application's file
        if (type == DocumentTypeWord)
            info.setCreator(fourCharCode("MSWD"));
        else if (foreignFormat)
            info.setCreator(0);
        else if (newFile || request.saveAsVLQ5Creator)
            info.setCreator(editor);
    }

    // Unlike the creator, the type is replaced on existing files too for RTFD, RTF and Word, and
    // cleared for the foreign formats. Rich HTML is in none of these groups and follows the plain
    // text rule at the end.
    if (type == DocumentTypeRTFD)
        info.setType(fourCharCode("RTFD"));
    else if (type == DocumentTypeRTF)
        info.setType(fourCharCode("RTF "));
    else if (type == DocumentTypeWord)
        info.setType(fourCharCode("W8BN"));
    else if (foreignFormat)
        info.setType(0);
    else if (newFile || request.saveAsVLQ5Creator)
        info.setType(fourCharCode("TEXT"));

    // The mask keeps a label value from setting other Finder flags. An existing file keeps the
    // label it has.
    if (newFile && request.labelColor != 0)
        info.setFlags(info.flags() | (request.labelColor & FinderInfo::LabelColorMask));
    return info;
}

namespace {

QString attributeFailure(const QString &target, int error)
{
    // Names the target, although the error arose on the temporary file.
    return FileError{FileError::Kind::AttributesFailed, error, target}.message();
}

} // namespace

bool DocumentFileWriter::isPlainTextType(int documentType)
{
    return !isRichType(documentType);
}

std::optional<QByteArray> DocumentFileWriter::plainTextBytes(const SaveRequest &request)
{
    const FileFormat &format = request.format;
    const platform::StringEncoding encoding = format.encodingNumber();
    // Line endings are converted while the text is still characters; after encoding, a line feed
    // may be more than one byte, as in UTF-16.
    const QString text = ConvertUnicodeLFToOther(request.text, format.lineEndings);
    platform::EncodeResult encoded = Encodings::encode(text, encoding);
    // The strict attempt comes first, so the lossy mode is used only when something would really
    // be lost and the request allows it.
    if (!encoded.ok) {
        if (!request.allowLossyConversion)
            return std::nullopt;
        encoded = Encodings::encode(text, encoding, platform::EncodeMode::Lossy);
    }
    QByteArray bytes = encoded.bytes;
    namespace E = platform::StringEncodings;
    // With keepsByteOrderMark set, the file's own state beats the settings: byteOrderMark false
    // and utf8WithBOM true still gives no mark. Otherwise the settings alone decide.
    const bool keepMark = request.keepsByteOrderMark;
    const bool utf8Mark = keepMark ? format.byteOrderMark : request.utf8WithBOM;
    const bool utf16Mark = keepMark ? format.byteOrderMark : request.utf16WithBOM;
    if (encoding == E::UTF8 && utf8Mark)
        prependMark(bytes, "\xEF\xBB\xBF", 3, true);
    else if (encoding == E::UTF16BigEndian && utf16Mark)
        prependMark(bytes, "\xFE\xFF", 2, false);
    else if (encoding == E::UTF16LittleEndian && utf16Mark)
        prependMark(bytes, "\xFF\xFE", 2, false);
    return bytes;
}

SaveResult DocumentFileWriter::saveToPath(const SaveRequest &asked) const
{
    // A copy, because an encoding chosen below replaces the one asked for, and the bytes, the
    // encoding attribute, the record and the result must all name the same one.
    SaveRequest request = asked;
    const std::optional<QString> target = SafeFileReplace::resolvedPath(request.path);
    if (!target)
        return failed(FileError{FileError::Kind::FolderMissing, ENOENT, request.path});
    if (auto refused = refusal(request, *target))
        return *refused;

    const int type = request.documentType;
    if (type == DocumentTypeRTFD)
        return savePackage(request, *target);
    std::optional<QByteArray> bytes;
    if (isPlainTextType(type)) {
        bytes = plainTextBytes(request);
        if (!bytes && request.chooseEncoding) {
            const qint64 chosen = request.chooseEncoding(
                QFileInfo(request.path).fileName(), request.text, request.format.encodingNumber());
            if (chosen < 0)
                return failed(SaveResultFailed, QString());
            request.format.encoding = platform::StringEncoding(chosen);
            // The second try is as strict as the first and the question is not repeated: if the
            // chosen encoding cannot hold the text either, the save fails with that encoding's
            // name in the message.
            bytes = plainTextBytes(request);
        }
        if (!bytes)
            return failed(SaveResultEncodingCannotHold,
                          QStringLiteral("The text has characters the encoding %1 cannot hold.")
                              .arg(Encodings::name(request.format.encodingNumber())));
    } else {
        UnsupportedRichTextWriter unsupported;
        bytes = (m_richWriter ? m_richWriter : &unsupported)->contents(type);
        if (!bytes)
            return failed(SaveResultFailed,
                          QStringLiteral("Documents of this format cannot be saved yet."));
    }
    // Taken from the final bytes, after line endings, encoding and mark, so it matches the file
    // rather than the text in memory.
    const QString digest = carriesDigest(type) ? digestMD5For(*bytes) : QString();

    SafeFileReplace::Options options;
    options.keepBackup = request.keepBackup;
    options.makeWritable = request.saveAsWritable;
    SafeFileReplace replace(*target, options);
    if (auto error = replace.open())
        return failed(*error);
    if (auto error = replace.write(*bytes))
        return failed(*error);
    if (auto message = attachAttributes(request, replace, digest)) {
        replace.discard();
        return failed(SaveResultFailed, *message);
    }
    if (auto error = replace.commit())
        return failed(*error);

    SaveResult result;
    result.code = SaveResultSaved;
    result.writtenPath = *target;
    result.digest = digest;
    // Looked up in the bytes rather than the settings, since a mark that was asked for may not be
    // there, as with empty UTF-16 text.
    result.byteOrderMark = isPlainTextType(type) && encodings::startsWithByteOrderMark(
                                                        *bytes, request.format.encodingNumber());
    // Must be read after the commit; before it, the path still leads to the previous file.
    result.modificationDate = QFileInfo(*target).lastModified();
    result.encoding = request.format.encodingNumber();
    return result;
}

// Everything beside the contents goes onto the temporary file, so a failure here still leaves
// the target untouched.
std::optional<QString> DocumentFileWriter::attachAttributes(const SaveRequest &request,
                                                            const SafeFileReplace &replace,
                                                            const QString &digest)
{
    const QString temporary = replace.temporaryPath();
    const QString target = replace.targetPath();
    const int type = request.documentType;
    if (isPlainTextType(type)) {
        const QByteArray value =
            textEncodingAttributeValue(request.format.encodingNumber()).toUtf8();
        const int error =
            ExtendedAttributes::setValue(temporary, ExtendedAttributes::TextEncodingName, value,
                                         ExtendedAttributes::Links::DontFollow);
        // The encoding attribute is only a hint for other programs: no room for it is no fault.
        if (error != 0 && !ExtendedAttributes::doesNotFit(error))
            return attributeFailure(target, error);
    }

    // The attachResource setting governs plain text only. RTF and rich HTML get the
    // other-attributes record regardless of it, and the remaining rich formats get none.
    const bool writesRecords = isPlainTextType(type) ? request.attachResource : carriesDigest(type);
    if (writesRecords && request.documentAttributes && isPlainTextType(type)) {
        if (auto error = ResourceForkAttributes::saveDocumentAttribute(temporary,
                                                                       *request.documentAttributes))
            return error->message();
    }
    if (writesRecords && request.otherAttributes) {
        // Works on a copy, as the request is const; these values are known only at the moment of
        // saving.
        OtherAttributeRecord record = *request.otherAttributes;
        record.md5Digest = digest.isEmpty() ? std::nullopt : std::optional(digest);
        record.savedDate = QDateTime::currentDateTime();
        if (isPlainTextType(type))
            record.encoding = platform::numberOf(request.format.encodingNumber());
        if (auto error = ResourceForkAttributes::saveOtherAttribute(temporary, record))
            return error->message();
    }
    // Comes after the records are saved and reads the fork afresh, so passing false once records
    // were written would remove them again.
    if (auto message = dropCarriedResources(request, temporary, writesRecords))
        return message;

    // Whether the target existed must come from the replacement: the temporary file exists in
    // either case.
    const FinderInfo info =
        finderInfoForSave(FinderInfo::read(temporary), type, replace.targetExisted(), request);
    if (auto error = FinderInfo::write(temporary, info))
        return error->message();
    return std::nullopt;
}

// Resources carried over from the previous file that must not survive this save: stale records
// when none are written, and the Finder resources when the editor claims the file as creator.
std::optional<QString> DocumentFileWriter::dropCarriedResources(const SaveRequest &request,
                                                                const QString &temporary,
                                                                bool recordsWritten)
{
    std::optional<platform::ResourceFile> fork = platform::ResourceForkStore::read(temporary);
    if (!fork || fork->isEmpty())
        return std::nullopt;
    bool changed = false;
    if (!recordsWritten) {
        // The |= form runs each removal whatever `changed` already holds; a short-circuiting ||
        // would skip the second one after the first succeeded.
        changed |= fork->removeResource(ResourceForkAttributes::DocumentAttributeType,
                                        ResourceForkAttributes::RecordId);
        changed |= fork->removeResource(ResourceForkAttributes::OtherAttributeType,
                                        ResourceForkAttributes::RecordId);
    }
    if (request.saveAsVLQ5Creator) {
        for (const platform::FourCharCode code : {fourCharCode("usro"), fourCharCode("icns")}) {
            // Removes one resource per type, the first found; further ones of the same type stay.
            if (const platform::Resource *resource = fork->firstResourceOfType(code))
                changed |= fork->removeResource(code, resource->id);
        }
    }
    // Nothing was removed, so the fork is not rewritten.
    if (!changed)
        return std::nullopt;
    if (auto error = platform::ResourceForkStore::write(temporary, *fork))
        return error->message();
    return std::nullopt;
}
