// Reading a document's file into its text storage.
#include "document/Vx5Document.h"

#include "app/Vx5DocumentController.h"
#include "fileio/Vx5ReadingEngine.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextStorage.h"

#include <QFileInfo>

namespace {
ReadResult readFile(const QString &path, const Vx5OpenOptions &options)
{
    const ReadingSettings settings =
        ReadingSettings::fromUserDefaults(platform::UserDefaults::standard(), options);
    Vx5ReadingEngine engine(settings, nullptr, nullptr);
    engine.setExcludeTest(&isExcludeFile);
    return engine.loadFromPath(path);
}
} // namespace

bool Vx5Document::loadFromPath(const QString &path)
{
    const ReadResult result =
        readFile(path, Vx5DocumentController::sharedDocumentController()->openOptions());
    if (!result.ok) {
        if (result.cancelled)
            Vx5DocumentController::setOpenCanceled(true);
        return false;
    }
    applyReadResult(result);
    return true;
}

void Vx5Document::applyReadResult(const ReadResult &result)
{
    m_textStorage->beginEditing();
    m_textStorage->setString(result.text);
    m_textStorage->endEditing();
    m_settings.plainTextFlag = !result.isRichText;
    m_openFileDocumentType = m_revertDocumentType = result.documentTypeCode;
    if (result.encoding >= 0)
        m_openNSEncoding = m_revertEncoding = quint32(result.encoding);
    if (result.lineEndings > 0)
        m_openLineEndings = m_revertLineEndings = quint32(result.lineEndings);
    m_fileType = result.fileType;
    m_fileModDate = result.fileModificationDate;
    m_md5DigestString = result.md5DigestString;
    m_convertedDocument = result.convertedDocument;
    m_lossy = result.lossy;
}

bool Vx5Document::doRevert()
{
    // Read with the encoding the document was read or saved in; a failed read keeps the text,
    // the edited state and undo.
    Vx5OpenOptions options = Vx5DocumentController::sharedDocumentController()->openOptions();
    options.sniffOrNot = false;
    options.nsEncodingForPlainText = m_revertEncoding;
    const ReadResult result = readFile(m_revertFileName, options);
    if (!result.ok)
        return false;
    applyReadResult(result);
    m_undoManager->removeAllActions();
    setDocumentEdited(false);
    return true;
}
