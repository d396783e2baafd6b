// Autosave copies: after enough edits and a pause in typing the text views ask the document to
// write a copy of itself into the support folder's "backups" folder, listed in the controller's
// backup list so that a crashed run's work can be recovered at the next launch.
#include "document/Vx5Document.h"

#include "fileio/PathHelpers.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/EncodingNumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct BackupFormat
{
    int documentType;
    QString extension;
};

// The document's extension: of its file when it has one, else of its display name.
QString documentExtension(const QString &documentName, const QString &displayName)
{
    return QFileInfo(documentName.isEmpty() ? displayName : documentName).suffix();
}

// Rich text keeps its own format, except that text with attachments needs a package.
BackupFormat richBackupFormat(int revertType, bool hasAttachments, const QString &extension)
{
    int type = DocumentTypeRTF;
    if (revertType == DocumentTypeWebArchive)
        type = DocumentTypeWebArchive;
    else if (hasAttachments)
        type = DocumentTypeRTFD;
    else if (revertType == DocumentTypeWord || revertType == DocumentTypeWordXML ||
             revertType == DocumentTypeHTMLRich || revertType == DocumentTypeOfficeOpenXML ||
             revertType == DocumentTypeOpenDocument)
        type = revertType;
    if (type == DocumentTypeHTMLRich && !extension.isEmpty())
        return {type, extension}; // HTML keeps the document's own extension
    return {type, richTextExtension(type)};
}

// A copy is a file, or a folder for a package format.
void removeCopy(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

void Vx5Document::noteEditForBackup()
{
    if (isEditable() && m_isDocumentAwaken)
        ++m_keyStrokesAfterBackup;
    else
        m_keyStrokesAfterBackup = 0;
}

void Vx5Document::saveBackup()
{
    // A question on the window (it also stops the tick) holds the copy back; the edits stay
    // counted, so the copy follows once the question is answered.
    if (hasSheet() && !m_closing)
        return;
    m_keyStrokesAfterBackup = 0;
    EditorServices &application = editorServices();
    // Nothing while opening, nor once closing has discarded the changes.
    if (m_didOpenTimer.isActive() || m_closing || !application.keepsBackupList())
        return;
    displayShortMessage(localizedString(QStringLiteral("backuping..."), true), QColor(), 0);
    if (!m_backupInfo) {
        m_backupInfo = std::make_shared<Vx5BackupInfo>(this);
        application.addToBackupList(m_backupInfo);
    }
    if (doSaveBackup())
        m_backupInfo->updateLastSavedDate();
    application.saveBackupList();
    eraseShortMessage();
}

bool Vx5Document::doSaveBackup()
{
    if (!m_backupInfo || hasSheet())
        return false;
    const QString text = string();
    const QString extension = documentExtension(m_documentName, displayName());
    BackupFormat format{DocumentTypePlainText,
                        extension.isEmpty() ? QStringLiteral("txt") : extension};
    platform::StringEncoding encoding = m_saveFormat.encodingNumber();
    if (isRichText()) {
        format = richBackupFormat(m_revertDocumentType, text.contains(QChar(0xFFFC)), extension);
    } else if (encoding == platform::NoEncoding || !canHoldText(encoding)) {
        encoding = platform::StringEncodings::Unicode;
    }

    const QString oldPath = m_backupInfo->backupName();
    const QString path = pathWithExtension(oldPath, format.extension);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The copy goes through the save road's writing step like a save, with overwriting allowed
    // and the per-file records attached; the document's identity does not change.
    auto info = std::make_shared<DocumentSaveInfo>();
    info->savePath = info->sourcePath = path;
    info->proposedName = QFileInfo(path).fileName();
    info->saveType = format.documentType;
    info->format.setEncodingNumber(encoding);
    info->format.lineEndings = m_saveFormat.lineEndings;
    info->rememberName = false;
    info->isBackupCopy = true;
    if (!doSaveWithName(info, true))
        return false; // reported; the record keeps naming the previous copy, still there
    if (path != oldPath)
        removeCopy(oldPath);
    m_backupInfo->setOriginalName(m_documentName);
    m_backupInfo->setBackupName(path);
    return true;
}

void Vx5Document::clearBackup()
{
    if (!m_backupInfo)
        return;
    const std::shared_ptr<Vx5BackupInfo> info = std::move(m_backupInfo);
    m_backupInfo.reset();
    removeCopy(info->backupName());
    editorServices().removeFromBackupList(info);
    editorServices().saveBackupList();
}

void Vx5Document::adoptBackupInfo(const std::shared_ptr<Vx5BackupInfo> &info)
{
    clearBackup();
    m_backupInfo = info;
    if (m_backupInfo)
        m_backupInfo->setDocument(this);
}
