// Reading a document's file into its text storage, with the records kept beside it.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "fileio/Vx5OpenOptions.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "fileio/rich/OldFormatReader.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/Alert.h"
#include "platform/EncodingNumbers.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"

#include <utility>

namespace {
ReadResult readDocumentFile(const QString &path, const Vx5OpenOptions &options,
                            EditorServices &services)
{
    const ReadingSettings settings =
        ReadingSettings::fromUserDefaults(platform::UserDefaults::standard(), options);
    Vx5RichTextReaders readers;
    Vx5ReadingEngine engine(settings, services.encodingQuestionsForReading(), &readers);
    engine.setExcludeTest(
        [](const QString &file) { return editorServices().isExcludedFile(file); });
    return engine.loadFromPath(path);
}

// The reader's summary and explanation, one per line, in the user's language.
QString failureReason(const ReadError &error)
{
    QStringList lines;
    for (const QString &line : {error.title, error.message}) {
        if (!line.isEmpty())
            lines.append(platform::localizedString(line));
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

bool Vx5Document::loadFromPath(const QString &path)
{
    ReadResult result;
    return loadFromPath(path, editorServices().currentOpenOptions(), result);
}

// The reading engine has set the digest and the file date before the records are tested.
bool Vx5Document::loadFromPath(const QString &path, const Vx5OpenOptions &options,
                               ReadResult &result)
{
    result = readDocumentFile(path, options, editorServices());
    if (!result.ok) {
        if (result.cancelled)
            editorServices().noteOpenCanceled();
        else
            editorServices().noteOpenFailure(failureReason(result.error));
        return false;
    }
    applyReadResult(result);
    loadAttributeRecords(path, result);
    return true;
}

void Vx5Document::applyReadResult(ReadResult &result)
{
    if (result.hasAttributes && result.documentTypeCode == DocumentTypeOldOwnFormat)
        OldFormatReader::fitPicturesToWidth(result.attributedText, docWidth());
    // The new text starts without attributes: anchors and links of an earlier text (revert)
    // must not spread over it. The storage takes the decoded text over, so the first edit
    // does not copy it.
    m_textStorage->beginEditing();
    m_textStorage->replaceCharacters(
        platform::Range{0, m_textStorage->length()},
        result.hasAttributes ? std::exchange(result.attributedText, {})
                             : platform::AttributedString(std::exchange(result.text, {})));
    m_textStorage->endEditing();
    const FileFormat &format = result.format;
    m_settings.plainTextFlag = !format.isRichText;
    m_openFileDocumentType = m_revertDocumentType = result.documentTypeCode;
    keepFileFormat(format);
    m_fileType = result.fileType;
    m_fileModDate = result.fileModificationDate;
    m_md5Digest = result.md5Digest;
    m_convertedDocument = result.convertedDocument;
    m_lossy = result.lossy;
    m_picturesLeftOut = result.picturesLeftOut;
    m_richDocumentAttributes = format.isRichText ? result.documentAttributes : QVariantMap();
}

// A rich file read without an encoding or line endings keeps the document's: a revert as plain
// text and the per-file record use them.
void Vx5Document::keepFileFormat(const FileFormat &format)
{
    const FileFormat previous = std::exchange(m_fileFormat, format);
    if (format.encoding)
        m_saveFormat.encoding = format.encoding;
    else
        m_fileFormat.encoding = previous.encoding;
    if (format.lineEndings != LineEnding::None)
        m_saveFormat.lineEndings = format.lineEndings;
    else
        m_fileFormat.lineEndings = previous.lineEndings;
    m_fileMarkKnown = !format.isRichText && format.encoding.has_value();
}

void Vx5Document::tellOfPicturesLeftOut()
{
    if (m_picturesLeftOut <= 0 || !windowWidget())
        return;
    platform::AlertSpec spec;
    spec.title = platform::localized("Some pictures are not shown.");
    spec.message =
        platform::localized(
            "The pictures of this document need more memory than a document may use; "
            "%1 of them are shown as placeholders. Saving over the file would lose them.")
            .arg(m_picturesLeftOut);
    spec.buttons = {platform::localized("OK")};
    spec.window = windowWidget();
    platform::Alert::beginSheet(spec, [](int) {});
}
