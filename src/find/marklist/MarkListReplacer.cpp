/*
 * Replaces inside marked ranges, file by file, with the finder's current strings and options. The
 * marks in scope are first copied out of the model, since replacing in an open document can change
 * the list being walked. Each copied node then goes one of two ways: through the document and its
 * undo manager if it is open, or through a read, an in-memory replace and a write back if it is
 * closed. Both ways add to one count, and only the closed way reports problems.
 */
#include "find/marklist/MarkListReplacer.h"

#include "document/Vx5Document.h"
#include "fileio/DocumentFileWriter.h"
#include "find/ClosedFileWriteBack.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/MarkedFileReading.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/text/TextViewBase.h"

#include <QFileInfo>
#include <QPointer>

using platform::Range;

namespace {

// What the walk needs of a node, taken before any replacement edits the list.
struct NodeSnapshot
{
    // Turns null if the document is destroyed before its turn comes; the node is then treated as a
    // closed file.
    QPointer<Vx5Document> document;
    QString path;
    QString digest;
    std::vector<Range> marks; // the marks to process, in list order
};

QString problem(const char *format, const QString &path)
{
    return platform::localized(format).replace(QStringLiteral("%@"), QFileInfo(path).fileName());
}

// Selects each mark in turn and lets replaceAll work without the WholeText bit. When there is no
// view or it allows no undo, the replacements still run, but ungrouped.
int replaceInDocument(Vx5Document &document, const NodeSnapshot &node, Vx5TextFinder &finder,
                      unsigned word)
{
    platform::TextViewBase *first = document.firstTextView();
    platform::UndoManager *undo = first && first->allowsUndo() ? first->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    int replaced = 0;
    // Held by value over the loop, so every mark gets the same strings whatever replaceAll does to
    // the finder's own.
    const QString findString = finder.findString();
    const QString replaceString = finder.replaceString();
    // Last mark first, so that a change in length does not move the marks still to come. With
    // marks at 5 and 20, growing the text at 5 by 2 first would leave the second range 2
    // characters short of its text. This relies on the marks being in ascending order.
    for (auto mark = node.marks.rbegin(); mark != node.marks.rend(); ++mark) {
        document.setSelectedRange(*mark, false, false);
        replaced += finder.replaceAll(findString, replaceString, word, false, &document, false);
    }
    if (undo)
        undo->endUndoGrouping();
    return replaced;
}

// Returns nullopt on success; otherwise the writer's own message, or a general one if it gave
// none.
std::optional<QString> writeBack(const QString &path, const ReadResult &read, QString text,
                                 bool saveBackup)
{
    const SaveResult result = writeClosedFileBack(path, read, std::move(text), saveBackup);
    if (result.code == SaveResultSaved)
        return std::nullopt;
    return result.message.isEmpty() ? problem("\"%@\" could not be saved.", path) : result.message;
}

int replaceInClosedFile(const NodeSnapshot &node, Vx5TextFinder &finder, bool saveBackup,
                        QStringList &problems)
{
    const ReadResult read = readMarkedFile(node.path);
    if (!read.ok) {
        problems << problem("\"%@\" cannot be read.", node.path);
        return 0;
    }
    // An empty digest counts as changed: without one, nothing shows that the mark ranges still fit
    // the text.
    if (node.digest.isEmpty() || node.digest != read.md5Digest.value()) {
        problems << problem("\"%@\" has changed since it was searched.", node.path);
        return 0;
    }
    if (!DocumentFileWriter::isPlainTextType(read.documentTypeCode) || !read.format.encoding) {
        problems << problem("\"%@\" is not a plain-text file.", node.path);
        return 0;
    }
    QString text = read.text;
    int replaced = 0;
    for (auto mark = node.marks.rbegin(); mark != node.marks.rend(); ++mark)
        replaced += finder.replaceAllinRange(*mark, text);
    // Nothing replaced means no write, so the file on disk is left as it is.
    if (replaced == 0)
        return 0;
    // The replacements so far exist only in memory, so a failed write must count as 0.
    if (const std::optional<QString> failure = writeBack(node.path, read, text, saveBackup)) {
        problems << *failure;
        return 0;
    }
    return replaced;
}

std::vector<NodeSnapshot> snapshot(const Vx5MarkListModel &model,
                                   const MarkListReplacer::Scope &inScope)
{
    std::vector<NodeSnapshot> nodes;
    for (const auto &file : model.markFiles()) {
        NodeSnapshot node{file->document(), file->pathName(), file->digest(), {}};
        for (qsizetype i = 0; i < file->markCount(); ++i) {
            if (inScope(*file, i))
                node.marks.push_back(file->markRange(i));
        }
        // A node with no mark in scope is dropped here, so its file is neither read nor named
        // among the problems.
        if (!node.marks.empty())
            nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace

MarkListReplacer::Outcome MarkListReplacer::replace(Vx5MarkListModel &model, Vx5TextFinder &finder,
                                                    const Scope &inScope, bool saveBackup)
{
    Outcome outcome;
    // WholeText is cleared so that replaceAll keeps to the selection, which is set to one mark at
    // a time.
    const unsigned word = finder.findOptions() & ~unsigned(FindOption::WholeText);
    for (const NodeSnapshot &node : snapshot(model, inScope)) {
        if (node.document)
            outcome.replaced += replaceInDocument(*node.document, node, finder, word);
        else
            outcome.replaced += replaceInClosedFile(node, finder, saveBackup, outcome.problems);
    }
    return outcome;
}
