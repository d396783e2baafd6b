#include "actions/kit/FileRun.h"

#include "actions/kit/FileStamp.h"

#include <QFileInfo>

#include <utility>

namespace actions {

namespace {
struct FileOutcome
{
    bool counted = false;
    QString notice;      // why the file was not converted
    QString editorError; // the editor could not be asked at all: the run stops
};

QString unsavedEditsNotice(const QString &path)
{
    return fileNotice(path, QStringLiteral("open in the editor with unsaved changes; skipped"));
}

// A document the run opened is closed once the next file's document is open (or at the end):
// an editor that closes its last window quits, and the run still needs it.
class FileRun
{
public:
    FileRun(IEditor &editor, const DocumentStep &step) : m_documents(editor), m_step(step) {}
    ~FileRun()
    {
        // The last document stays when it is the editor's only one: closing it would end the
        // editor the user has open.
        QString error;
        if (m_pendingClose && m_documents.isOnlyDocument(*m_pendingClose, &error))
            return;
        closePending();
    }

    FileOutcome runOnFile(const QString &path);

private:
    void closePending()
    {
        if (m_pendingClose)
            m_documents.command(*std::exchange(m_pendingClose, std::nullopt),
                                QStringLiteral("Close"));
    }

    EditorDocuments m_documents;
    const DocumentStep &m_step;
    std::optional<QString> m_pendingClose;
};

FileOutcome FileRun::runOnFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {false, fileNotice(path, QStringLiteral("no such file")), {}};
    QString error;
    // Known before the load: a load of a file the user has open answers the user's document.
    const QStringList before = m_documents.everyDocument(&error);
    if (!error.isEmpty())
        return {false, {}, error};
    const std::optional<QString> open = m_documents.documentOfFile(path, before);
    const std::optional<FileStamp> stampBefore = FileStamp::of(path);
    const std::optional<QString> document = open ? open : m_documents.load(path, &error);
    if (!document)
        return {false, fileNotice(path, error), {}};
    if (document != m_pendingClose)
        closePending();
    const bool openedByRun = !before.contains(*document) || document == m_pendingClose;
    if (m_documents.get(*document, QStringLiteral("modified")).first().toBool())
        return {false, unsavedEditsNotice(path), {}};
    if (const EditorReply reply = m_step(m_documents, *document); !reply.ok())
        return {false, fileNotice(path, reply.error), {}};
    if (const EditorReply saved = m_documents.command(*document, QStringLiteral("Save"));
        !saved.ok())
        return {false, fileNotice(path, saved.error), {}};
    if (!wasWritten(stampBefore, FileStamp::of(path)))
        return {false, fileNotice(path, QStringLiteral("the editor did not write the file")), {}};
    if (openedByRun)
        m_pendingClose = document;
    return {true, {}, {}};
}
} // namespace

ActionResult runOnFiles(const QStringList &files, IEditor &editor, const DocumentStep &step)
{
    QStringList notices;
    int counted = 0;
    {
        FileRun run(editor, step);
        for (const QString &file : files) {
            const FileOutcome outcome = run.runOnFile(QFileInfo(file).absoluteFilePath());
            if (!outcome.editorError.isEmpty())
                return ActionResult::failure(outcome.editorError);
            counted += outcome.counted ? 1 : 0;
            if (!outcome.notice.isEmpty())
                notices.append(outcome.notice);
        }
    }
    const QString summary =
        QStringLiteral("Converted %1 of %2 files.").arg(counted).arg(files.size());
    if (notices.isEmpty())
        return ActionResult::success(summary);
    return ActionResult::failure(summary + QLatin1Char('\n') + notices.join(QLatin1Char('\n')));
}

ActionResult runOnFrontDocument(IEditor &editor, const DocumentStep &step,
                                const QString &doneMessage)
{
    EditorDocuments documents(editor);
    QString error;
    const std::optional<QString> front = documents.frontDocument(&error);
    if (!front)
        return ActionResult::failure(
            error.isEmpty() ? QStringLiteral("No document is open in the editor.") : error);
    if (const EditorReply reply = step(documents, *front); !reply.ok())
        return ActionResult::failure(reply.error);
    return ActionResult::success(doneMessage);
}

} // namespace actions
