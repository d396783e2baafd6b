// The mark list's data: file nodes in the order files were first marked, each with its marks,
// served to the outline as a tree (file rows at the top level, mark rows below). It follows
// the edits, opens, saves and closes of documents and recounts paragraph numbers half a second
// after a document's last edit. Needs no window.
#pragma once

#include "find/marklist/Vx5FileMark.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class Vx5Document;

class Vx5MarkListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { IconColumn, ParaNumColumn, ContentsColumn, ColumnCount };
    // A mark row's highlighted characters in its excerpt (a QPoint of start and length).
    static constexpr int HighlightRole = Qt::UserRole + 1;

    explicit Vx5MarkListModel(QObject *parent = nullptr);
    ~Vx5MarkListModel() override;

    const std::vector<std::unique_ptr<Vx5FileMark>> &markFiles() const { return m_files; }
    Vx5FileMark *fileMarkForDocument(const Vx5Document *document) const;
    Vx5FileMark *fileMarkForPath(const QString &path) const;
    qsizetype totalMarkCount() const;

    // One mark for a range of the document's text (document may be nullptr for a closed file
    // at path, text then being the file's text; digest that text's MD5 when known). False when
    // the file already holds the range (while it holds fewer than 1000 marks). The outline
    // learns of additions at reloadAfterAdditions().
    bool addMarkWithDocument(Vx5Document *document, platform::Range range, const QString &path,
                             const QString &text, const QString &digest = QString());
    // Ends a batch of additions; the node and mark added last, for the outline to show.
    void reloadAfterAdditions();
    Vx5FileMark *lastTargetFileMark() const;
    qsizetype lastTargetMarkIndex() const;

    // --- following the documents
    void didProcessEditing(Vx5Document *document, platform::Range edited, qsizetype change);
    void recalcuParagraphNumbers(Vx5FileMark *fileMark);
    void documentWillClose(Vx5Document *document);
    void documentDidOpen(Vx5Document *document);
    void documentDidSave(Vx5Document *document);

    // --- removing
    // Clearing at least this many marks hands their memory back to the system.
    static constexpr qsizetype ManyMarks = 100000;
    void clearAll();
    // Removes the marks of each node (ascending indexes), then the nodes listed whole and every
    // node left without marks; the outline is reloaded.
    struct Removal
    {
        std::vector<Vx5FileMark *> wholeFiles;
        std::vector<std::pair<Vx5FileMark *, std::vector<qsizetype>>> marks;
    };
    void removeItems(const Removal &removal);
    // Marks of a node, without a reload (the node goes when it has none left).
    void removeMarks(Vx5FileMark *fileMark, const std::vector<qsizetype> &indexes);

    // --- the outline
    QModelIndex indexOfFile(const Vx5FileMark *fileMark, int column = ContentsColumn) const;
    QModelIndex indexOfMark(const Vx5FileMark *fileMark, qsizetype mark,
                            int column = ContentsColumn) const;
    // The node of a file row, or the node holding a mark row.
    Vx5FileMark *fileMarkOf(const QModelIndex &index) const;
    static bool isMarkRow(const QModelIndex &index);
    void setDisplayFont(const QFont &font);
    QFont displayFont() const { return m_font; }
    // The name a file row shows.
    static QString displayNameOf(const Vx5FileMark &fileMark);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct CountCursor
    {
        const QChar *text = nullptr;
        qsizetype position = 0;
        qint32 count = 0;
    };
    Vx5FileMark *fileMarkForAdding(Vx5Document *document, const QString &path,
                                   const QString &digest);
    qint32 paragraphIndexCountedOn(QStringView text, qsizetype location);
    void beginBatch();
    int rowOf(const Vx5FileMark *fileMark) const;
    void indexNodes() const;
    void forgetNodeIndexes();
    QString cleanedPathOf(const QString &path) const;
    void removeFileMarkAt(int row);
    void scheduleRecount(Vx5FileMark *fileMark);
    QVariant fileData(const Vx5FileMark &fileMark, int column, int role) const;
    QVariant markData(const Vx5FileMark &fileMark, qsizetype mark, int column, int role) const;

    std::vector<std::unique_ptr<Vx5FileMark>> m_files;
    // Rows and paths of the nodes, so that a run over thousands of files finds each node at
    // once; rebuilt after a node goes or is renamed.
    mutable QHash<const Vx5FileMark *, int> m_rows;
    mutable QHash<QString, Vx5FileMark *> m_nodesByPath;
    mutable bool m_nodesIndexed = false;
    // The path last cleaned within a batch: every match of a file asks for the same one.
    mutable std::pair<QString, QString> m_lastCleaned;
    bool m_batchOpen = false;
    CountCursor m_cursor;
    Vx5FileMark *m_lastTarget = nullptr;
    platform::Range m_lastTargetRange;
    QFont m_font;
};
