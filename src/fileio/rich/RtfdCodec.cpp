/*
 * Reads and writes a document as a folder with one RTF text and its attachments beside it. Reading
 * loads the text through packageFile(), parses it, and lets the parser call back for each
 * attachment by name, which goes through packageFile() again. Writing makes no folder itself: it
 * returns the files as name and content pairs.
 */
#include "fileio/rich/RtfdCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/RtfReader.h"
#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/RtfDocumentReader.h"
#include "fileio/rich/RtfDocumentWriter.h"
#include "platform/text/RichTextAttributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rich {

namespace {

// Refuses the folder itself, its parent and anything with a separator: "a.png" passes, "a/b.png"
// does not.
bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

RichReadOutcome refused(const QString &fault)
{
    RichReadOutcome outcome;
    outcome.fault = fault;
    return outcome;
}

} // namespace

int RtfdCodec::documentType() const
{
    return DocumentTypeRTFD;
}

std::optional<QByteArray> RtfdCodec::packageFile(const QString &folder, const QString &name)
{
    if (!isSingleComponent(name))
        return std::nullopt;
    const QFileInfo info(QDir(folder).filePath(name));
    const QString inside = QFileInfo(folder).canonicalFilePath();
    const QString target = info.canonicalFilePath();
    // Canonical paths have links resolved and are empty for what does not exist. Comparing the
    // target's folder with the package's own therefore refuses a link to a file elsewhere, yet
    // accepts one to a neighbour in the package and a package that is itself reached through a
    // link.
    if (inside.isEmpty() || target.isEmpty() || !info.isFile() ||
        QFileInfo(target).path() != inside || info.size() > MaximumEntrySize)
        return std::nullopt;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

RichReadOutcome RtfdCodec::read(const QByteArray &, const RichReadContext &context) const
{
    // The text comes from the folder at context.path; the contents argument is not used.
    const std::optional<QByteArray> text = packageFile(context.path, TextFileName);
    if (!text)
        return refused(QStringLiteral("The RTFD package holds no readable “TXT.rtf”."));
    if (!RtfReader::isRtf(*text))
        return refused(QStringLiteral("The “TXT.rtf” of the RTFD package is not RTF."));
    const QString folder = context.path;
    DocumentPictures pictures;
    RichReadOutcome outcome =
        rtf::RtfDocumentReader(*text, [&folder, &pictures](const QString &name) {
            const QFileInfo info(QDir(folder).filePath(name));
            // The size is given apart from the bytes, -1 meaning no regular file, and the file is
            // read when the inner function is called. Both lambdas hold references to locals,
            // which outlive this read() call.
            return pictures.attachment(name, name, info.isFile() ? info.size() : -1,
                                       [&] { return packageFile(folder, name); });
        }).read();
    pictures.reportInto(outcome);
    if (outcome.ok)
        outcome.document.documentAttributes.insert(QStringLiteral("DocumentType"),
                                                   DocumentFormat::RTFD);
    return outcome;
}

RichWriteOutcome RtfdCodec::write(const RichDocument &document, const QVariantMap &) const
{
    rtf::RtfDocumentWriter writer(document, rtf::RtfDocumentWriter::Attachments::PackageFiles);
    RichWriteOutcome outcome;
    outcome.isPackage = true;
    // rtf() runs before attachmentFiles(), which just hands out the writer's stored list and
    // gathers nothing itself.
    outcome.packageFiles.append({TextFileName, writer.rtf()});
    outcome.packageFiles.append(writer.attachmentFiles());
    outcome.packageFiles.append({PkgInfoFileName, PkgInfoContents});
    outcome.ok = true;
    return outcome;
}

} // namespace rich
