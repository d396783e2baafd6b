// Saving a package format: the folder is built beside the target and exchanged with it, so a
// failure leaves the previous package as it was.
#include "fileio/DocumentFileWriter.h"

#include "fileio/PackageFileReplace.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/RichTextWriter.h"
#include "fileio/TiffRecompression.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString PackageTextName = QStringLiteral("TXT.rtf");

bool isTiffName(const QString &name)
{
    const QString extension = QFileInfo(name).suffix().toLower();
    return extension == QLatin1String("tiff") || extension == QLatin1String("tif");
}

void compressTiffFiles(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (isTiffName(name))
            TiffRecompression::compressWithLzw(folder + QLatin1Char('/') + name);
    }
}

} // namespace

SaveResult DocumentFileWriter::savePackage(const SaveRequest &request, const QString &target) const
{
    const std::optional<PackageFiles> files =
        m_richWriter ? m_richWriter->packageFiles(request.documentType) : std::nullopt;
    if (!files)
        return failed(SaveResultFailed,
                      QStringLiteral("Documents of this format cannot be saved yet."));
    PackageFileReplace replace(target, request.keepBackup);
    if (auto error = replace.open())
        return failed(*error);
    if (auto error = replace.write(*files))
        return failed(*error);
    // The package's type file, unless the format's writer made it already.
    const bool hasPkgInfo = std::any_of(files->begin(), files->end(), [](const auto &file) {
        return file.first == QLatin1String("PkgInfo");
    });
    if (!hasPkgInfo) {
        if (auto error =
                replace.writeFile(QStringLiteral("PkgInfo"), QByteArrayLiteral("RTFDVLXQ")))
            return failed(*error);
    }
    if (request.compressTiffAttachments)
        compressTiffFiles(replace.temporaryPath());
    attachPackageAttributes(request, replace.temporaryPath(), replace.targetExisted());
    if (auto error = replace.commit())
        return failed(*error);

    SaveResult result;
    result.code = SaveResultSaved;
    result.writtenPath = target;
    result.modificationDate = QFileInfo(target).lastModified();
    result.encoding = request.format.encodingNumber();
    return result;
}

// The record and the Finder information are hints for this editor; a package saved without
// them is still whole, so their failures do not fail the save.
void DocumentFileWriter::attachPackageAttributes(const SaveRequest &request, const QString &folder,
                                                 bool existed)
{
    if (request.otherAttributes) {
        OtherAttributeRecord record = *request.otherAttributes;
        record.md5Digest = std::nullopt;
        record.savedDate = QDateTime::currentDateTime();
        const QString text = folder + QLatin1Char('/') + PackageTextName;
        if (QFileInfo::exists(text))
            ResourceForkAttributes::saveOtherAttribute(text, record);
    }
    const std::optional<platform::FinderInfo> old =
        existed ? platform::FinderInfo::read(request.path) : std::nullopt;
    platform::FinderInfo::write(folder,
                                finderInfoForSave(old, request.documentType, existed, request));
}
