// The rows of the multi-replace table as the table shows them: the row number and the two
// editable strings, rows dragged with their numbers under "Vx5ReplacePairPboardType", and every
// change of the rows stored at once in the user default "Vx5MultiReplacePairs". Also remembers
// the pairs file loaded last. No widget is involved.
#pragma once

#include "find/multifile/MultiReplacePairList.h"
#include "names/Vx5SettingsKeys.h"

#include <QAbstractTableModel>

#include <functional>

namespace platform {
class UserDefaults;
}

class Vx5MultiReplaceDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    static inline const QString pairsKey = settingskey::multiReplacePairs;
    static inline const QString pboardType = QStringLiteral("Vx5ReplacePairPboardType");
    enum Column { NumberColumn = 0, FindStringColumn = 1, ReplaceStringColumn = 2 };

    // The stored rows, or 200 empty ones when none are stored (or they can't be read).
    explicit Vx5MultiReplaceDataSource(platform::UserDefaults &defaults, QObject *parent = nullptr);

    const QList<Vx5MultiReplacePair> &replacePairsArray() const
    {
        return m_rows.replacePairsArray();
    }
    QList<Vx5MultiReplacePair> actualReplacePairs() const { return m_rows.actualReplacePairs(); }
    QStringList actualFindStrings() const { return m_rows.actualFindStrings(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A finished cell edit: the string becomes the row's find or replace string.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    // The numbers of the rows of the indexes, ascending.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // Moves the dragged rows before `row` (the end for -1) and answers where they went; nothing
    // moves (first -1) when the data doesn't decode or names rows that don't exist.
    struct MovedRows
    {
        qsizetype first = -1;
        qsizetype count = 0;
    };
    MovedRows acceptDrop(const QMimeData *data, qsizetype row);

    // Empties the strings of every row, or of the given rows, keeping the rows.
    void clearAll();
    void clearRows(const QList<qsizetype> &rows);
    // An empty row after `afterRow`, or at the end for -1; answers its index.
    qsizetype insertNewRow(qsizetype afterRow);
    void deleteRows(const QList<qsizetype> &rows);
    // The rows of a pairs file: nothing changes for an empty list.
    void fillWith(const QList<Vx5MultiReplacePair> &pairs);
    // False, changing nothing, for an empty find list or a shorter replace list.
    bool loadArrays(const QStringList &findStrings, const QStringList &replaceStrings);

    QString lastPathName() const { return m_lastPathName; }
    void setLastPathName(const QString &path) { m_lastPathName = path; }

private:
    void changeRows(const std::function<void()> &change);
    void store();

    platform::UserDefaults &m_defaults;
    MultiReplacePairList m_rows;
    QString m_lastPathName;
};
