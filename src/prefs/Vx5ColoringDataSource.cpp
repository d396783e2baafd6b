/*
 * Presents the rules of one coloring set as an editable table with drag and drop. The store owns
 * the rules: an edit goes through the editing functions first, and the local copy in m_rules is
 * then read back. m_identities runs parallel to m_rules, one number per row, and every change of
 * rows must keep the two the same length and in the same order. When another set is shown, the
 * identities of the old one are parked by set name, so that placeOfIdentity can still find a rule
 * there.
 */
#include "prefs/Vx5ColoringDataSource.h"

#include "coloring/Vx5ColoringSetEditing.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "platform/ArchivedColor.h"
#include "platform/Localization.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace editing = Vx5ColoringSetEditing;

namespace {
// A rule may hold its color as text or as archived bytes; a missing value or one of another type
// gives no color.
std::optional<QColor> colorShownForRule(const QVariantMap &rule)
{
    const QVariant value = rule.value(QLatin1String(languageset::color));
    if (value.typeId() == QMetaType::QString)
        return colorFromString(value.toString());
    if (value.typeId() == QMetaType::QByteArray)
        return platform::ArchivedColor::unarchive(value.toByteArray());
    return std::nullopt;
}

bool isRuleFlagColumn(int column)
{
    return column == Vx5ColoringDataSource::UnderLine ||
           column == Vx5ColoringDataSource::ExclusiveData ||
           column == Vx5ColoringDataSource::IgnoreCase;
}

bool isRuleTextColumn(int column)
{
    return column == Vx5ColoringDataSource::Description ||
           column == Vx5ColoringDataSource::StartExpression ||
           column == Vx5ColoringDataSource::EndExpression;
}
} // namespace

Vx5ColoringDataSource::Vx5ColoringDataSource(QObject *parent) : QAbstractTableModel(parent) {}

void Vx5ColoringDataSource::setSetName(const QString &name)
{
    beginResetModel();
    // Parking comes before the take below. When reload calls this with the name already shown, the
    // set's own identities are put away and taken straight back, to be checked against the new
    // number of rules.
    if (!m_setName.isEmpty())
        m_identitiesOfHiddenSets.insert(m_setName, m_identities);
    m_setName = name;
    m_rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(name);
    m_identities = m_identitiesOfHiddenSets.take(name);
    // A set shown for the first time has no parked identities, and one whose rule count changed
    // can no longer be matched row by row. Both get fresh numbers, so an identity handed out
    // earlier finds nothing rather than a wrong rule.
    if (m_identities.size() != m_rules.size()) {
        m_identities.clear();
        for (qsizetype i = 0; i < m_rules.size(); ++i)
            m_identities.append(newIdentity());
    }
    endResetModel();
}

void Vx5ColoringDataSource::reload()
{
    const QVariantList rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(m_setName);
    // Only the count is compared. With the same count each row keeps its identity whatever its new
    // content; with another count the model is reset.
    if (rules.size() != m_rules.size()) {
        setSetName(m_setName);
        return;
    }
    // Reporting changed data instead of a reset lets the view keep its selection. An empty table
    // has no valid corner indexes, so nothing is reported for it.
    m_rules = rules;
    if (!m_rules.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

quint64 Vx5ColoringDataSource::identityOfRow(int row) const
{
    // A row out of range answers 0, which no rule has, because newIdentity counts up before it
    // answers and so starts at 1.
    return m_identities.value(row, 0);
}

std::optional<int> Vx5ColoringDataSource::rowOfIdentity(quint64 identity) const
{
    const qsizetype row = m_identities.indexOf(identity);
    return row < 0 ? std::nullopt : std::optional<int>(int(row));
}

std::optional<Vx5ColoringDataSource::RulePlace>
Vx5ColoringDataSource::placeOfIdentity(quint64 identity) const
{
    // The shown set is looked at first; its identities are not among the parked ones, since
    // setSetName took them out.
    if (const std::optional<int> row = rowOfIdentity(identity))
        return RulePlace{m_setName, *row};
    for (auto set = m_identitiesOfHiddenSets.cbegin(); set != m_identitiesOfHiddenSets.cend();
         ++set) {
        const qsizetype row = set->indexOf(identity);
        // A set whose rules were added or taken away meanwhile no longer knows its rows.
        const qsizetype rules =
            Vx5SyntaxColoringStore::sharedInstance().ruleArray(set.key()).size();
        // A parked list of 4 identities whose set now has 5 rules in the store is passed over,
        // even if the identity is in it.
        if (row >= 0 && rules == set->size())
            return RulePlace{set.key(), int(row)};
    }
    return std::nullopt;
}

int Vx5ColoringDataSource::insertNewRule(int selectedRow)
{
    // The store inserts first because it decides the row; that answer then places both the model's
    // row and the new identity, which keeps the two lists parallel.
    const int row = editing::insertNewRule(m_setName, selectedRow);
    beginInsertRows({}, row, row);
    m_rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(m_setName);
    m_identities.insert(row, newIdentity());
    endInsertRows();
    return row;
}

void Vx5ColoringDataSource::deleteRule(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    editing::deleteRule(m_setName, row);
    // rowCount still gives the old number here, since m_rules is read again only after this call.
    // Qt expects the model to change between the begin and end calls.
    beginRemoveRows({}, row, row);
    m_rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(m_setName);
    m_identities.removeAt(row);
    endRemoveRows();
}

int Vx5ColoringDataSource::dropRules(const QList<int> &rows, int row, bool copy)
{
    QList<int> dragged = rows;
    // The rows may come out of dropped data, so they are put in order and cleared of repeats and
    // of numbers outside the table: 3, 1, 3, 9 in a table of 5 becomes 1, 3. With nothing left,
    // the call saves nothing and sends no signal.
    std::sort(dragged.begin(), dragged.end());
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    dragged.erase(std::remove_if(dragged.begin(), dragged.end(),
                                 [this](int r) { return r < 0 || r >= rowCount(); }),
                  dragged.end());
    if (dragged.isEmpty())
        return row;
    // The identities follow the rules the same way the store's list does.
    QList<quint64> identities = m_identities;
    QList<quint64> moving;
    // Moved rules carry their identities along; copies are new rules and get new ones, so a color
    // choice pending for the original does not reach its copy.
    for (int r : dragged)
        moving.append(copy ? newIdentity() : identities.at(r));
    const int first = editing::dropRules(m_setName, dragged, row, copy);
    // Removing from the highest row down keeps the lower row numbers valid. Take identities 11 to
    // 15 with rows 1 and 3 moving: 14 and then 12 go, leaving 11, 13, 15. If the store answers 2
    // as the first row, the inserts give 11, 13, 12, 14, 15.
    if (!copy) {
        for (auto r = dragged.crbegin(); r != dragged.crend(); ++r)
            identities.removeAt(*r);
    }
    for (int i = 0; i < moving.size(); ++i)
        identities.insert(first + i, moving.at(i));
    beginResetModel();
    m_rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(m_setName);
    m_identities = identities;
    endResetModel();
    // Sent after the reset has ended, because the reset clears the view's selection and the row
    // numbers in the signal are those of the new order.
    emit rulesDropped(first, int(dragged.size()));
    return first;
}

void Vx5ColoringDataSource::toggleFlag(int row, Column column)
{
    if (!isRuleFlagColumn(column) || row < 0 || row >= rowCount())
        return;
    const QString key = keyOfColumn(column);
    // A rule without the key reads as false, so the first toggle stores true.
    editing::setRuleValue(m_setName, row, key, !ruleAt(row).value(key).toBool());
    reload();
}

QVariantMap Vx5ColoringDataSource::ruleAt(int row) const
{
    // A row out of range gives an empty map, from which the readers get empty text, false flags
    // and no color.
    return m_rules.value(row).toMap();
}

QString Vx5ColoringDataSource::keyOfColumn(Column column)
{
    using namespace languageset;
    switch (column) {
    case Description:
        return QLatin1String(ruleName);
    case StartExpression:
        return QLatin1String(startString);
    case EndExpression:
        return QLatin1String(endString);
    case Color:
        return QLatin1String(color);
    case UnderLine:
        return QLatin1String(underline);
    case ExclusiveData:
        return QLatin1String(exclusiveData);
    case IgnoreCase:
        return QLatin1String(ignoreCase);
    // ColumnCount is the number of columns, not a column, and gives an empty key like a value
    // outside the enum.
    case ColumnCount:
        break;
    }
    return {};
}

int Vx5ColoringDataSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children; the same holds for the
    // columns.
    return parent.isValid() ? 0 : int(m_rules.size());
}

int Vx5ColoringDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant Vx5ColoringDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QVariantMap rule = ruleAt(index.row());
    const auto column = Column(index.column());
    if (isRuleTextColumn(column) && (role == Qt::DisplayRole || role == Qt::EditRole))
        return rule.value(keyOfColumn(column)).toString();
    if (isRuleFlagColumn(column) && role == Qt::CheckStateRole)
        return rule.value(keyOfColumn(column)).toBool() ? Qt::Checked : Qt::Unchecked;
    // Without a color the cell answers an invalid value, which the pane also uses to tell that
    // there is none to show.
    if (column == Color && role == Qt::DecorationRole) {
        if (const std::optional<QColor> color = colorShownForRule(rule))
            return *color;
    }
    return {};
}

QVariant Vx5ColoringDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles stand in the order of the Column enum, so section 3 is Color. A column added to
    // the enum needs its title at the same place.
    static const char *const titles[ColumnCount] = {
        "Description", "Start", "End", "Color", "Underline", "Exclusive", "Ignore Case"};
    return section >= 0 && section < ColumnCount ? platform::localized(titles[section])
                                                 : QVariant();
}

bool Vx5ColoringDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const auto column = Column(index.column());
    if (isRuleTextColumn(column) && role == Qt::EditRole) {
        editing::setRuleValue(m_setName, index.row(), keyOfColumn(column), value.toString());
        reload();
        return true;
    }
    if (isRuleFlagColumn(column) && role == Qt::CheckStateRole) {
        // The passed value is not read: the stored flag is flipped.
        toggleFlag(index.row(), column);
        return true;
    }
    return false;
}

Qt::ItemFlags Vx5ColoringDataSource::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // An invalid index stands for the space outside the rows, which only has to accept drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (isRuleTextColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    if (isRuleFlagColumn(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList Vx5ColoringDataSource::mimeTypes() const
{
    return {pasteboardType};
}

QMimeData *Vx5ColoringDataSource::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    // A dragged row brings one index for each of its cells, so the row number is kept once.
    for (const QModelIndex &index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // dropMimeData reads the same QList<int> back, so the two must change together.
    stream << rows;
    auto *data = new QMimeData;
    data->setData(pasteboardType, bytes);
    return data;
}

Qt::DropActions Vx5ColoringDataSource::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions Vx5ColoringDataSource::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool Vx5ColoringDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                            const QModelIndex &) const
{
    // The position does not matter here; dropMimeData works out the row.
    return data && data->hasFormat(pasteboardType);
}

bool Vx5ColoringDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                         const QModelIndex &parent)
{
    if (!data || !data->hasFormat(pasteboardType))
        return true; // taken, and nothing done
    QList<int> rows;
    QDataStream stream(data->data(pasteboardType));
    stream >> rows;
    // A drop between rows brings its row directly; a drop on a cell has row -1 and goes before the
    // row of that cell; a drop in the empty space goes to the end, which is row 4 when there are 4
    // rules.
    int at = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    dropRules(rows, at, action == Qt::CopyAction);
    // The rows are in place already: the view must not remove the dragged ones again.
    return false;
}
