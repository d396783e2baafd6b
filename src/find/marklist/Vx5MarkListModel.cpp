/*
 * Presents the marked files and their marks as a tree of two levels and keeps it in step with the
 * documents. File rows carry no internal pointer and mark rows carry their file node, which is how
 * parent() and fileMarkOf() find their way. Additions share one model reset that stays open until
 * reloadAfterAdditions() or the event loop ends it, and the removing methods end it before they
 * start their own change. Rows and paths are looked up in indexes built on demand, which must be
 * forgotten whenever a node leaves m_files or changes its path.
 */
#include "find/marklist/Vx5MarkListModel.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/PathHelpers.h"
#include "find/marklist/LineFeedCount.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QPoint>
#include <QTimer>

#include <malloc.h>

using platform::Range;

namespace {

QIcon fileIcon(const QString &path)
{
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

} // namespace

Vx5MarkListModel::Vx5MarkListModel(QObject *parent) : QAbstractItemModel(parent) {}

Vx5MarkListModel::~Vx5MarkListModel() = default;

Vx5FileMark *Vx5MarkListModel::fileMarkForDocument(const Vx5Document *document) const
{
    if (!document)
        return nullptr;
    for (const auto &file : m_files) {
        if (file->document() == document)
            return file.get();
    }
    return nullptr;
}

// The first node (in list order) whose path is the cleaned path or the path as given.
Vx5FileMark *Vx5MarkListModel::fileMarkForPath(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    indexNodes();
    Vx5FileMark *byCleaned = m_nodesByPath.value(cleanedPathOf(path));
    Vx5FileMark *asGiven = m_nodesByPath.value(path);
    if (!byCleaned || !asGiven)
        return byCleaned ? byCleaned : asGiven;
    // Both spellings can name different nodes; the one higher in the list wins, as a scan from the
    // top would find it first.
    return rowOf(byCleaned) <= rowOf(asGiven) ? byCleaned : asGiven;
}

QString Vx5MarkListModel::cleanedPathOf(const QString &path) const
{
    // Adding many matches of one closed file asks for the same path each time, so the last result
    // is remembered, but only for the length of a batch.
    if (m_batchOpen && !path.isEmpty() && m_lastCleaned.first == path)
        return m_lastCleaned.second;
    QString cleaned = Vx5Document::cleanedUpPath(resolveAliasFile(path));
    if (m_batchOpen)
        m_lastCleaned = {path, cleaned};
    return cleaned;
}

void Vx5MarkListModel::indexNodes() const
{
    // Built on the first lookup after forgetNodeIndexes(), so several removals in a row cost one
    // rebuild.
    if (m_nodesIndexed)
        return;
    m_rows.clear();
    m_nodesByPath.clear();
    for (size_t i = 0; i < m_files.size(); ++i) {
        m_rows.insert(m_files[i].get(), int(i));
        // Two nodes can have the same path, for instance an empty one; the first in list order
        // keeps the entry.
        if (!m_nodesByPath.contains(m_files[i]->pathName()))
            m_nodesByPath.insert(m_files[i]->pathName(), m_files[i].get());
    }
    m_nodesIndexed = true;
}

void Vx5MarkListModel::forgetNodeIndexes()
{
    m_nodesIndexed = false;
    m_rows.clear();
    m_nodesByPath.clear();
}

qsizetype Vx5MarkListModel::totalMarkCount() const
{
    qsizetype total = 0;
    for (const auto &file : m_files)
        total += file->markCount();
    return total;
}

// --- adding

bool Vx5MarkListModel::addMarkWithDocument(Vx5Document *document, Range range, const QString &path,
                                           const QString &text, const QString &digest)
{
    // A null text means "use the document's"; an empty but non-null text is taken as the text
    // itself.
    if (!document && text.isNull())
        return false;
    const QString &source = text.isNull() && document ? document->textStorage()->string() : text;
    // Checked before beginBatch(), so a refused range opens no reset and creates no node.
    if (range.location < 0 || range.length < 0 || range.end() > source.size())
        return false;
    beginBatch();
    Vx5FileMark *fileMark = fileMarkForAdding(document, path, digest);
    std::optional<MarkExcerpt> excerpt;
    // While the node's document is open and no excerpts are kept, none is made here, since the
    // node derives it from the text on demand.
    if (!document || fileMark->document() != document || fileMark->keepsExcerpts())
        excerpt = MarkExcerpt::make(source, range);
    const qsizetype at = fileMark->insertMark(range, Vx5ItemMark{}, std::move(excerpt));
    // The range was already held. A node just created has no marks to collide with, so a refusal
    // leaves no empty file behind, and the last target stays as it was.
    if (at < 0)
        return false;
    fileMark->setParaNum(at, paragraphIndexCountedOn(source, range.location));
    m_lastTarget = fileMark;
    m_lastTargetRange = range;
    return true;
}

Vx5FileMark *Vx5MarkListModel::fileMarkForAdding(Vx5Document *document, const QString &path,
                                                 const QString &digest)
{
    Vx5FileMark *found = document ? fileMarkForDocument(document) : fileMarkForPath(path);
    if (found)
        return found;
    const QString pathName =
        document || path.isEmpty() ? path : Vx5Document::cleanedUpPath(resolveAliasFile(path));
    // The indexes are brought up to date first and then extended by the new node, so adding many
    // files does not rebuild them for each one.
    indexNodes();
    m_files.push_back(std::make_unique<Vx5FileMark>(document, pathName));
    Vx5FileMark *added = m_files.back().get();
    added->setDigest(digest);
    m_rows.insert(added, int(m_files.size() - 1));
    if (!m_nodesByPath.contains(pathName))
        m_nodesByPath.insert(pathName, added);
    return added;
}

// Matches arrive in text order: each mark's line feeds are counted on from the previous mark
// of the same text, so a pass over a whole text stays linear.
qint32 Vx5MarkListModel::paragraphIndexCountedOn(QStringView text, qsizetype location)
{
    // The text is recognised by its address alone; another text or a step backwards starts from
    // zero. In "a\nb\nc" a mark at 2 counts 1 line feed, and one at 4 counts on from there to 2.
    if (m_cursor.text != text.data() || location < m_cursor.position)
        m_cursor = CountCursor{text.data(), 0, 0};
    m_cursor.count +=
        qint32(countLineFeeds(text.data() + m_cursor.position, text.data() + location));
    m_cursor.position = location;
    return m_cursor.count;
}

void Vx5MarkListModel::beginBatch()
{
    if (m_batchOpen)
        return;
    m_batchOpen = true;
    // Qt resets do not nest, so m_batchOpen lets only the first addition begin one; views are told
    // of the new rows when it ends.
    beginResetModel();
    // A caller that never reloads still leaves the outline whole once the event loop runs.
    QTimer::singleShot(0, this, [this] {
        if (m_batchOpen)
            reloadAfterAdditions();
    });
}

void Vx5MarkListModel::reloadAfterAdditions()
{
    // Cleared even when no batch is open: the address in the cursor may not outlive the text it
    // was taken from.
    m_cursor = CountCursor{};
    m_lastCleaned = {};
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    endResetModel();
}

Vx5FileMark *Vx5MarkListModel::lastTargetFileMark() const
{
    // The pointer may belong to a node already removed, so it is only looked up by address and not
    // followed until a row is found.
    return rowOf(m_lastTarget) >= 0 ? m_lastTarget : nullptr;
}

qsizetype Vx5MarkListModel::lastTargetMarkIndex() const
{
    // The mark is found again by its range, because insertions and removals before it shift its
    // index; the result is -1 when no mark has that range any more.
    const Vx5FileMark *file = lastTargetFileMark();
    if (!file)
        return -1;
    // Find all adds in text order, so the mark is usually the last one.
    for (qsizetype i = file->markCount() - 1; i >= 0; --i) {
        if (file->markRange(i) == m_lastTargetRange)
            return i;
    }
    return -1;
}

// --- following the documents

void Vx5MarkListModel::didProcessEditing(Vx5Document *document, Range edited, qsizetype change)
{
    Vx5FileMark *fileMark = fileMarkForDocument(document);
    if (!fileMark)
        return;
    // The counted text has changed, so counting on from the old position could give wrong numbers.
    m_cursor = CountCursor{};
    const std::vector<qsizetype> gone =
        fileMark->trackEdit(edited, change, document->textStorage()->length());
    // Must come before removeMarks(), which deletes the node when all its marks are gone.
    scheduleRecount(fileMark);
    removeMarks(fileMark, gone);
}

void Vx5MarkListModel::scheduleRecount(Vx5FileMark *fileMark)
{
    QTimer &timer = fileMark->recountTimer();
    // The timer lasts as long as the node, so the property keeps repeated edits from connecting it
    // again and recounting several times per timeout.
    if (!timer.property("vxConnected").toBool()) {
        connect(&timer, &QTimer::timeout, this,
                [this, fileMark] { recalcuParagraphNumbers(fileMark); });
        timer.setProperty("vxConnected", true);
    }
    // Starting a running timer restarts it, so the recount waits for a pause of 500 ms in the
    // typing.
    timer.start();
}

void Vx5MarkListModel::recalcuParagraphNumbers(Vx5FileMark *fileMark)
{
    if (rowOf(fileMark) < 0 || !fileMark->document())
        return;
    const QString &text = fileMark->document()->textStorage()->string();
    const QChar *cursor = text.constData();
    const QChar *end = cursor + text.size();
    qint32 count = 0;
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    for (qsizetype i = 0; i < fileMark->markCount(); ++i) {
        const qsizetype location = std::min(fileMark->markRange(i).location, text.size());
        const QChar *at = text.constData() + location;
        // The walk goes forward only, counting the stretch since the previous mark, so the text is
        // read once however many marks there are.
        if (at > cursor) {
            count += qint32(countLineFeeds(cursor, std::min(at, end)));
            cursor = at;
        }
        if (fileMark->mark(i).paraNum != count) {
            fileMark->setParaNum(i, count);
            if (firstChanged < 0)
                firstChanged = i;
            lastChanged = i;
        }
    }
    // One signal covers the span from the first to the last changed row, including unchanged rows
    // between them, instead of one signal per mark.
    if (firstChanged >= 0) {
        emit dataChanged(indexOfMark(fileMark, firstChanged, ParaNumColumn),
                         indexOfMark(fileMark, lastChanged, ParaNumColumn));
    }
}

void Vx5MarkListModel::documentWillClose(Vx5Document *document)
{
    Vx5FileMark *fileMark = fileMarkForDocument(document);
    if (!fileMark)
        return;
    const int row = rowOf(fileMark);
    // An untitled document has no file to go back to, so its marks go with it.
    if (document->isUntitled()) {
        removeFileMarkAt(row);
        return;
    }
    fileMark->recountTimer().stop();
    fileMark->setPathName(document->documentName());
    // The path index still has the node under its old path. The row taken above stays valid, as
    // the order of the files does not change.
    forgetNodeIndexes();
    // Only a text equal to the file's lets a later replace rewrite the file at these ranges.
    fileMark->setDigest(document->isDocumentEdited() ? QString() : document->md5DigestString());
    // The excerpts must be made while the text is still there; once the document is cleared, a
    // node without kept excerpts returns empty ones.
    fileMark->keepExcerptsOf(document->textStorage()->string());
    fileMark->setMyDocument(nullptr);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void Vx5MarkListModel::documentDidOpen(Vx5Document *document)
{
    if (!document || document->isUntitled() || fileMarkForDocument(document))
        return;
    for (const auto &file : m_files) {
        // Only a node without a document is taken over, and only the first with this path.
        // Excerpts it kept stay with it, so marks added later bring their own.
        if (!file->document() && file->pathName() == document->documentName()) {
            file->setMyDocument(document);
            const int row = rowOf(file.get());
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            return;
        }
    }
}

void Vx5MarkListModel::documentDidSave(Vx5Document *document)
{
    const int row = rowOf(fileMarkForDocument(document));
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// --- removing

void Vx5MarkListModel::clearAll()
{
    // Ends an open batch first, since a second reset must not begin inside it.
    reloadAfterAdditions();
    const qsizetype freed = totalMarkCount();
    beginResetModel();
    m_files.clear();
    forgetNodeIndexes();
    m_lastTarget = nullptr;
    endResetModel();
    // A million marks are a million small excerpts scattered over the heap: the allocator keeps
    // their pages unless asked, and the editor would stay hundreds of MB larger after Clear.
    if (freed >= ManyMarks)
        malloc_trim(0);
}

void Vx5MarkListModel::removeItems(const Removal &removal)
{
    reloadAfterAdditions();
    beginResetModel();
    for (const auto &[fileMark, indexes] : removal.marks) {
        // A removal may name a node that has left the list since it was put together; the lookup
        // skips it without touching it.
        if (rowOf(fileMark) >= 0)
            fileMark->removeMarks(indexes);
    }
    // Files that lost their last mark go together with those chosen as a whole, so no file row is
    // left without children.
    std::erase_if(m_files, [&](const std::unique_ptr<Vx5FileMark> &file) {
        const auto &whole = removal.wholeFiles;
        return file->markCount() == 0 ||
               std::find(whole.begin(), whole.end(), file.get()) != whole.end();
    });
    forgetNodeIndexes();
    endResetModel();
}

void Vx5MarkListModel::removeMarks(Vx5FileMark *fileMark, const std::vector<qsizetype> &indexes)
{
    if (indexes.empty() || rowOf(fileMark) < 0)
        return;
    reloadAfterAdditions();
    // With every mark gone the file row itself goes, which is one removal in place of many. The
    // caller's node pointer is invalid afterwards.
    if (qsizetype(indexes.size()) == fileMark->markCount()) {
        removeFileMarkAt(rowOf(fileMark));
        return;
    }
    const QModelIndex parent = indexOfFile(fileMark, 0);
    // Runs of neighbouring rows from the last to the first, so the earlier indexes stay valid.
    size_t runEnd = indexes.size();
    // For the indexes 2, 3 and 7 this removes row 7 first and then rows 2 to 3, giving views two
    // signals. The indexes must be ascending for the runs to be found.
    while (runEnd > 0) {
        size_t runStart = runEnd - 1;
        while (runStart > 0 && indexes[runStart - 1] + 1 == indexes[runStart])
            --runStart;
        beginRemoveRows(parent, int(indexes[runStart]), int(indexes[runEnd - 1]));
        fileMark->removeMarks(
            {indexes.begin() + qsizetype(runStart), indexes.begin() + qsizetype(runEnd)});
        endRemoveRows();
        runEnd = runStart;
    }
}

void Vx5MarkListModel::removeFileMarkAt(int row)
{
    if (row < 0)
        return;
    reloadAfterAdditions();
    beginRemoveRows(QModelIndex(), row, row);
    if (m_lastTarget == m_files[size_t(row)].get())
        m_lastTarget = nullptr;
    m_files.erase(m_files.begin() + row);
    // Done before endRemoveRows(), because views then ask for rows and parents, and the old index
    // would give positions that have shifted.
    forgetNodeIndexes();
    endRemoveRows();
}

int Vx5MarkListModel::rowOf(const Vx5FileMark *fileMark) const
{
    if (!fileMark)
        return -1;
    // A node not in the list gives -1, which is how callers test whether a pointer is still valid
    // before using it.
    indexNodes();
    return m_rows.value(fileMark, -1);
}

// --- the outline

QModelIndex Vx5MarkListModel::indexOfFile(const Vx5FileMark *fileMark, int column) const
{
    const int row = rowOf(fileMark);
    return row < 0 ? QModelIndex() : createIndex(row, column, nullptr);
}

QModelIndex Vx5MarkListModel::indexOfMark(const Vx5FileMark *fileMark, qsizetype mark,
                                          int column) const
{
    if (rowOf(fileMark) < 0 || mark < 0 || mark >= fileMark->markCount())
        return QModelIndex();
    // The pointer stored here is the file node, not the mark; the row alone tells which mark it
    // is.
    return createIndex(int(mark), column, const_cast<Vx5FileMark *>(fileMark));
}

Vx5FileMark *Vx5MarkListModel::fileMarkOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalPointer())
        return static_cast<Vx5FileMark *>(index.internalPointer());
    return index.row() < int(m_files.size()) ? m_files[size_t(index.row())].get() : nullptr;
}

bool Vx5MarkListModel::isMarkRow(const QModelIndex &index)
{
    return index.isValid() && index.internalPointer() != nullptr;
}

void Vx5MarkListModel::setDisplayFont(const QFont &font)
{
    m_font = font;
    if (!m_files.empty())
        emit layoutChanged();
}

QString Vx5MarkListModel::displayNameOf(const Vx5FileMark &fileMark)
{
    if (fileMark.document())
        return fileMark.document()->displayName();
    return displayFileName(fileMark.pathName());
}

QModelIndex Vx5MarkListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    if (!parent.isValid())
        return row < int(m_files.size()) ? createIndex(row, column, nullptr) : QModelIndex();
    // Marks have no children, so the tree ends at the second level.
    if (isMarkRow(parent))
        return QModelIndex();
    Vx5FileMark *fileMark = fileMarkOf(parent);
    return fileMark && row < fileMark->markCount() ? createIndex(row, column, fileMark)
                                                   : QModelIndex();
}

QModelIndex Vx5MarkListModel::parent(const QModelIndex &child) const
{
    if (!isMarkRow(child))
        return QModelIndex();
    return indexOfFile(static_cast<Vx5FileMark *>(child.internalPointer()), 0);
}

int Vx5MarkListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_files.size());
    if (isMarkRow(parent))
        return 0;
    const Vx5FileMark *fileMark = fileMarkOf(parent);
    return fileMark ? int(fileMark->markCount()) : 0;
}

int Vx5MarkListModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant Vx5MarkListModel::data(const QModelIndex &index, int role) const
{
    const Vx5FileMark *fileMark = fileMarkOf(index);
    if (!fileMark)
        return QVariant();
    // The number column gets no font of its own, so there the view's font applies.
    if (role == Qt::FontRole)
        return index.column() == ParaNumColumn ? QVariant() : QVariant(m_font);
    return isMarkRow(index) ? markData(*fileMark, index.row(), index.column(), role)
                            : fileData(*fileMark, index.column(), role);
}

QVariant Vx5MarkListModel::fileData(const Vx5FileMark &fileMark, int column, int role) const
{
    if (column == ContentsColumn && role == Qt::DisplayRole)
        return displayNameOf(fileMark);
    if (column == IconColumn && role == Qt::DecorationRole) {
        const QString path =
            fileMark.document() ? fileMark.document()->fileName() : fileMark.pathName();
        return path.isEmpty() ? QVariant() : QVariant(fileIcon(path));
    }
    if (role == Qt::ToolTipRole)
        return fileMark.document() ? fileMark.document()->fileName() : fileMark.pathName();
    return QVariant();
}

QVariant Vx5MarkListModel::markData(const Vx5FileMark &fileMark, qsizetype mark, int column,
                                    int role) const
{
    if (column == ContentsColumn && role == Qt::DisplayRole)
        return fileMark.excerpt(mark).text;
    if (column == ContentsColumn && role == HighlightRole) {
        // Location and length travel as the x and y of a QPoint, for whoever draws the highlight
        // to unpack. They refer to the excerpt's text, not to the document.
        const Range highlight = fileMark.excerpt(mark).highlight;
        return QPoint(int(highlight.location), int(highlight.length));
    }
    const qint32 paraNum = fileMark.mark(mark).paraNum;
    // Stored numbers start at 0 and shown ones at 1, padded to six digits: 4 appears as "000005".
    // A number not yet counted is -1 and shows nothing.
    if (column == ParaNumColumn && role == Qt::DisplayRole && paraNum >= 0)
        return QStringLiteral("%1").arg(paraNum + 1, 6, 10, QLatin1Char('0'));
    return QVariant();
}

Qt::ItemFlags Vx5MarkListModel::flags(const QModelIndex &index) const
{
    // Only the invisible root accepts drops, so a drop goes to the list as a whole and not to a
    // row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
