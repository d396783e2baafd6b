// The save road of a document: the path, the writer, and what a saved document becomes.
#include "document/Vx5Document.h"

#include "fileio/DocumentFileWriter.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextStorage.h"
#include "windows/Vx6TabbedWindow.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
Vx5Document::SavePanelResponder &savePanelResponder()
{
    static Vx5Document::SavePanelResponder responder;
    return responder;
}
} // namespace

void Vx5Document::setSavePanelResponder(SavePanelResponder responder)
{
    savePanelResponder() = std::move(responder);
}

bool Vx5Document::canSaveWithoutSheet() const
{
    return !isUntitled() && DocumentFileWriter::isPlainTextType(m_revertDocumentType);
}

QString Vx5Document::chooseSavePath()
{
    if (savePanelResponder())
        return savePanelResponder()(this);
    const QString folder = isUntitled() ? potentialSaveDirectory()
                                        : QFileInfo(m_documentName).absolutePath();
    const QString name = isUntitled() ? displayName() : QFileInfo(m_documentName).fileName();
    return QFileDialog::getSaveFileName(window(), localizedString(QStringLiteral("Save"), true),
                                        folder + QLatin1Char('/') + name);
}

void Vx5Document::saveDocument(bool rememberName, bool shouldClose, Vx5Continuation whenDone)
{
    QString path = isUntitled() ? chooseSavePath() : m_documentName;
    const bool saved = !path.isEmpty() && writeToPath(path, rememberName);
    if (saved && shouldClose)
        close();
    if (whenDone)
        whenDone(saved);
}

void Vx5Document::saveDocumentAs(Vx5Continuation whenDone)
{
    const QString path = chooseSavePath();
    const bool saved = !path.isEmpty() && writeToPath(path, true);
    if (whenDone)
        whenDone(saved);
}

bool Vx5Document::writeToPath(const QString &path, bool rememberName)
{
    const auto &defaults = platform::UserDefaults::standard();
    SaveRequest request;
    request.path = path;
    request.documentType = isRichText() ? m_revertDocumentType : Vx5TypePlainText;
    if (m_revertDocumentType == Vx5TypeHTMLSource)
        request.documentType = Vx5TypeHTMLSource;
    request.text = string();
    request.encoding = m_revertEncoding;
    request.lineEndings = int(m_revertLineEndings);
    request.attachResource = defaults.boolForKey(QStringLiteral("Vx5AttachResourceFork"));
    request.keepBackup = !defaults.boolForKey(QStringLiteral("Vx5DeleteBackupFile"));
    request.saveAsWritable = defaults.boolForKey(QStringLiteral("Vx5SaveAsWritable"));
    request.utf8WithBOM = defaults.boolForKey(QStringLiteral("Vx5SaveUTF8WithBOM"));
    request.utf16WithBOM = defaults.boolForKey(QStringLiteral("Vx5SaveUTF16LEBEWithBOM"));
    request.documentName = m_documentName;
    if (m_fileModDate.isValid() && !isUntitled() &&
        cleanedUpPath(path) == cleanedUpPath(m_documentName))
        request.recordedModificationDate = m_fileModDate;

    const SaveResult result = DocumentFileWriter().saveToPath(request);
    if (result.code != SaveResultSaved) {
        platform::AlertSpec spec;
        spec.title = localizedString(QStringLiteral("Couldn't save the document."), true);
        spec.message = result.message;
        spec.window = window();
        platform::Alert::runModal(spec);
        return false; // the document stays edited and its file as it was
    }
    if (rememberName) {
        m_md5DigestString = result.digest;
        m_fileModDate = result.modificationDate;
        setDocumentName(result.writtenPath.isEmpty() ? path : result.writtenPath, true);
        setDocumentEdited(false);
        if (!defaults.boolForKey(QStringLiteral("Vx5DontClearUndoWhenSaving")))
            m_undoManager->removeAllActions();
    }
    return true;
}
