// The rules table of the Coloring pane: the rules of the set shown, one row each, edited in
// place. Each row keeps an identity of its own, kept while other sets are shown, so a colour
// chosen for a rule reaches that rule even after rows moved or the pane showed another set,
// and nothing once it is gone.
// Rules are dragged as their row numbers ("Vx5ColoringRulePboardType"); a copy drop copies.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <optional>

class Vx5ColoringDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Description,
        StartExpression,
        EndExpression,
        Color,
        UnderLine,
        ExclusiveData,
        IgnoreCase,
        ColumnCount
    };
    static inline const QString pasteboardType =
        QStringLiteral("application/x-vx5-coloring-rule-rows");

    explicit Vx5ColoringDataSource(QObject *parent = nullptr);

    // Shows the rules of the set (none for an empty name). Its rows take back the identities
    // they had when the set was last shown, unless its number of rules changed meanwhile.
    void setSetName(const QString &name);
    QString setName() const { return m_setName; }
    // Reads the rules again after the store changed them elsewhere, keeping identities when
    // the number of rules did not change.
    void reload();

    quint64 identityOfRow(int row) const;
    std::optional<int> rowOfIdentity(quint64 identity) const;
    // Where the rule of an identity is, in the shown set or in one shown before.
    struct RulePlace
    {
        QString setName;
        int row = -1;
    };
    std::optional<RulePlace> placeOfIdentity(quint64 identity) const;

    // The pane's commands on rows; each saves.
    int insertNewRule(int selectedRow);
    void deleteRule(int row);
    // Answers the first row of the dropped rules.
    int dropRules(const QList<int> &rows, int row, bool copy);
    void toggleFlag(int row, Column column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // The rows a drop placed, for the view to select.
    void rulesDropped(int firstRow, int count);

private:
    QVariantMap ruleAt(int row) const;
    static QString keyOfColumn(Column column);
    quint64 newIdentity() { return ++m_lastIdentity; }

    QString m_setName;
    QVariantList m_rules;
    QList<quint64> m_identities;
    QHash<QString, QList<quint64>> m_identitiesOfHiddenSets;
    quint64 m_lastIdentity = 0;
};
