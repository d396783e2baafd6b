/*
 * Keeps a tree of bookmarks in step with the anchors in the text and converts it to and from
 * archives. Parents own their children through unique_ptr and children point back unowned; adopt
 * and removeMe keep the two directions matched. updateLocationFor copies anchor ranges from the
 * text into the tree, and restoreAnchorsTo writes them the other way. toRecord and fromRecord walk
 * the tree recursively for both archive forms, using the byte conversions in Vx5ArchiveFields.
 */
#include "document/Vx5BookMark.h"

#include "document/Vx5Anchor.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

using platform::ArchiveRecord;
using platform::Range;

namespace {

// The sequential form keeps its fields under their positions.
const QString kSeqIdentifier = QStringLiteral("0");
const QString kSeqName = QStringLiteral("1");
const QString kSeqChildren = QStringLiteral("2");
const QString kSeqRange = QStringLiteral("3");
const QString kKeyIdentifier = QStringLiteral("Vx5Bookmark_identifier");
const QString kKeyName = QStringLiteral("Vx5Bookmark_displayName");
const QString kKeyChildren = QStringLiteral("Vx5Bookmark_children");
const QString kKeyRange = QStringLiteral("Vx5Bookmark_range");
const QString kBookMarkArrayClass = QStringLiteral("Vx5BookMarkArray");

// Deeper trees are refused rather than read with unbounded recursion.
constexpr int kMaxDepth = 256;

bool nameLess(const Vx5BookMark &a, const Vx5BookMark &b)
{
    return a.displayName().compare(b.displayName(), Qt::CaseInsensitive) < 0;
}

bool locationLess(const Vx5BookMark &a, const Vx5BookMark &b)
{
    return a.range().location < b.range().location;
}

} // namespace

namespace Vx5ArchiveFields {

// Copies the bits rather than rounding, since findRangeOfBookMark compares identifiers with ==.
// The value 1.0 becomes 00 00 00 00 00 00 F0 3F on any host.
QByteArray identifierBytes(double identifier)
{
    quint64 bits = 0;
    std::memcpy(&bits, &identifier, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

std::optional<double> identifierFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 8)
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double identifier = 0;
    std::memcpy(&identifier, &bits, sizeof identifier);
    return identifier;
}

QByteArray rangeBytes(Range range)
{
    // Clamping keeps a value too big for 32 bits from wrapping: a location above 0xFFFFFFFF is
    // stored as 4294967295 and reads back as that number, and a negative one becomes 0. The range
    // {5, 3} gives 00 00 00 05 00 00 00 03.
    const auto clamp = [](qsizetype value) {
        return quint32(std::clamp<qsizetype>(value, 0, qsizetype(0xFFFFFFFFu)));
    };
    QByteArray bytes(8, '\0');
    qToBigEndian(clamp(range.location), bytes.data());
    qToBigEndian(clamp(range.length), bytes.data() + 4);
    return bytes;
}

std::optional<Range> rangeFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 8)
        return std::nullopt;
    return Range{qsizetype(qFromBigEndian<quint32>(bytes.constData())),
                 qsizetype(qFromBigEndian<quint32>(bytes.constData() + 4))};
}

} // namespace Vx5ArchiveFields

Vx5BookMark::Vx5BookMark(double identifier, const QString &displayName, Range range)
    : m_identifier(identifier), m_displayName(displayName), m_range(range)
{
}

std::unique_ptr<Vx5BookMark> Vx5BookMark::makeRoot()
{
    auto root = std::make_unique<Vx5BookMark>();
    root->setDisplayName(rootName());
    return root;
}

// The copy keeps the identifiers, so both trees name the same anchors in the text.
std::unique_ptr<Vx5BookMark> Vx5BookMark::clone() const
{
    auto copy = std::make_unique<Vx5BookMark>(m_identifier, m_displayName, m_range);
    for (const auto &child : m_children)
        copy->addChildBookMark(child->clone());
    return copy;
}

Vx5BookMark *Vx5BookMark::childAt(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

int Vx5BookMark::indexOfChild(const Vx5BookMark *child) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (m_children[size_t(i)].get() == child)
            return i;
    }
    return -1;
}

// Insertions go through here so that m_parent is set together with the ownership. at must lie
// between 0 and the child count. The returned pointer is not owned and stays valid while the node
// lives, even if the vector grows or is sorted.
Vx5BookMark *Vx5BookMark::adopt(std::unique_ptr<Vx5BookMark> child, qsizetype at)
{
    if (!child)
        return nullptr;
    child->m_parent = this;
    return m_children.insert(m_children.begin() + at, std::move(child))->get();
}

Vx5BookMark *Vx5BookMark::addChildBookMark(std::unique_ptr<Vx5BookMark> child)
{
    return adopt(std::move(child), qsizetype(m_children.size()));
}

Vx5BookMark *Vx5BookMark::insertChildBookMark(std::unique_ptr<Vx5BookMark> child,
                                              const Vx5BookMark *after)
{
    // A null or foreign sibling gives -1 and so the end; a sibling at index 1 puts the child at 2.
    const int index = indexOfChild(after);
    return adopt(std::move(child), index < 0 ? qsizetype(m_children.size()) : index + 1);
}

std::unique_ptr<Vx5BookMark> Vx5BookMark::removeMe()
{
    if (!m_parent)
        return nullptr;
    auto &siblings = m_parent->m_children;
    const int index = m_parent->indexOfChild(this);
    // Ownership must leave the vector before erase, which would otherwise destroy this node while
    // its method runs. A caller that drops the result deletes the node and its subtree.
    std::unique_ptr<Vx5BookMark> self = std::move(siblings[size_t(index)]);
    siblings.erase(siblings.begin() + index);
    m_parent = nullptr;
    return self;
}

void Vx5BookMark::sortChildren(bool (*less)(const Vx5BookMark &, const Vx5BookMark &))
{
    // Stable, so bookmarks with equal keys, such as names differing only in case, keep their
    // order.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [less](const auto &a, const auto &b) { return less(*a, *b); });
    for (const auto &child : m_children)
        child->sortChildren(less);
}

void Vx5BookMark::sortByName()
{
    sortChildren(&nameLess);
}

void Vx5BookMark::sortByLocation()
{
    sortChildren(&locationLess);
}

void Vx5BookMark::updateLocationFor(const platform::AttributedString &text)
{
    for (const auto &child : m_children) {
        // Each node searches the whole text again, so the cost grows with nodes times anchor runs;
        // the node the call starts from keeps its own range.
        child->m_range = Vx5Anchors::findRangeOfBookMark(text, child->m_identifier);
        child->updateLocationFor(text);
    }
}

void Vx5BookMark::restoreAnchorsTo(platform::TextStorage &storage) const
{
    // A stale range can reach past the end of a shortened text, and NotFound or an empty range
    // marks nothing; such nodes are skipped but their children are still visited.
    const bool inside = m_range.location != platform::NotFound && m_range.length > 0 &&
                        m_range.end() <= storage.length();
    if (inside) {
        storage.addAttribute(m_range, Vx5Anchor::attributeName(),
                             Vx5Anchor{m_identifier, m_displayName}.toVariant());
    }
    for (const auto &child : m_children)
        child->restoreAnchorsTo(storage);
}

// Starts at the parent, so a node is not its own ancestor, and null gives false.
bool Vx5BookMark::isMyAncestor(const Vx5BookMark *node) const
{
    for (const Vx5BookMark *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == node)
            return true;
    }
    return false;
}

int Vx5BookMark::childDepth() const
{
    int depth = 0;
    for (const Vx5BookMark *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ++depth;
    return depth;
}

int Vx5BookMark::descendantCount() const
{
    int count = 0;
    for (const auto &child : m_children)
        count += 1 + child->descendantCount();
    return count;
}

// --- archives

ArchiveRecord Vx5BookMark::toRecord(Vx5ArchiveForm form) const
{
    const bool keyed = form == Vx5ArchiveForm::Keyed;
    ArchiveRecord record(className(), Version);
    if (keyed)
        record.setReal(kKeyIdentifier, m_identifier);
    else
        record.setData(kSeqIdentifier, Vx5ArchiveFields::identifierBytes(m_identifier));
    // A null name is left out and reads back as null, while an empty but non-null one is written.
    if (!m_displayName.isNull())
        record.setString(keyed ? kKeyName : kSeqName, m_displayName);
    if (!m_children.empty()) {
        QList<ArchiveRecord> children;
        for (const auto &child : m_children)
            children.append(child->toRecord(form));
        record.setRecords(keyed ? kKeyChildren : kSeqChildren, children);
    }
    record.setData(keyed ? kKeyRange : kSeqRange, Vx5ArchiveFields::rangeBytes(m_range));
    return record;
}

QByteArray Vx5BookMark::toArchive(Vx5ArchiveForm form) const
{
    return platform::Archive::write(toRecord(form));
}

std::unique_ptr<Vx5BookMark> Vx5BookMark::fromRecord(const ArchiveRecord &record)
{
    return fromRecord(record, 0);
}

std::unique_ptr<Vx5BookMark> Vx5BookMark::fromRecord(const ArchiveRecord &record, int depth)
{
    // The starting node has depth 0, so depth 256 is still read and 257 refuses the tree.
    if (depth > kMaxDepth)
        return nullptr;
    // Only the keyed form has this key, so its presence decides how the other fields are named;
    // each child record is tested anew.
    const bool keyed = record.contains(kKeyIdentifier);
    std::optional<double> identifier =
        keyed ? record.real(kKeyIdentifier)
              : Vx5ArchiveFields::identifierFromBytes(record.data(kSeqIdentifier).value_or(""));
    const auto range = Vx5ArchiveFields::rangeFromBytes(
        record.data(keyed ? kKeyRange : kSeqRange).value_or(QByteArray()));
    if (!identifier || !range)
        return nullptr;
    auto node = std::make_unique<Vx5BookMark>(
        *identifier, record.string(keyed ? kKeyName : kSeqName).value_or(QString()), *range);
    const QString childrenKey = keyed ? kKeyChildren : kSeqChildren;
    // Leaves have no children key. If the key is there, its list must be readable and each child
    // valid, or the whole tree is refused.
    if (record.contains(childrenKey)) {
        const platform::ArchiveListResult children =
            record.records(childrenKey, className(), Version);
        if (!children)
            return nullptr;
        for (const ArchiveRecord &childRecord : *children.records) {
            auto child = fromRecord(childRecord, depth + 1);
            if (!child)
                return nullptr;
            node->addChildBookMark(std::move(child));
        }
    }
    return node;
}

std::unique_ptr<Vx5BookMark> Vx5BookMark::fromArchive(const QByteArray &data)
{
    const platform::ArchiveResult archive = platform::Archive::read(data, className(), Version);
    return archive ? fromRecord(*archive.record) : nullptr;
}

QByteArray Vx5BookMark::archiveArray(const QList<const Vx5BookMark *> &nodes, Vx5ArchiveForm form)
{
    QList<ArchiveRecord> records;
    // A node listed together with one of its descendants is written with its subtree, so the
    // descendant appears twice.
    for (const Vx5BookMark *node : nodes)
        records.append(node->toRecord(form));
    return platform::Archive::writeList(kBookMarkArrayClass, records, Version);
}

std::optional<std::vector<std::unique_ptr<Vx5BookMark>>>
Vx5BookMark::unarchiveArray(const QByteArray &data)
{
    const platform::ArchiveListResult records =
        platform::Archive::readList(data, kBookMarkArrayClass, className(), Version);
    if (!records)
        return std::nullopt;
    std::vector<std::unique_ptr<Vx5BookMark>> nodes;
    for (const ArchiveRecord &record : *records.records) {
        auto node = fromRecord(record);
        // All or nothing: the nodes already read are freed when a later one fails.
        if (!node)
            return std::nullopt;
        nodes.push_back(std::move(node));
    }
    return nodes;
}
