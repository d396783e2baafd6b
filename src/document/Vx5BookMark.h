// One node of a document's bookmark tree. The root (identifier 0, named "root bookmark") holds
// the document's bookmarks; every other node names an anchor in the text by its identifier and
// caches the range where that anchor was last found ({NotFound, 0} once it is gone).
//
// Archives: the sequential form (used for files and the bookmark drag type) keeps the fields in
// a fixed order, the identifier as 8 little-endian bytes and the range as two big-endian 32-bit
// values; the keyed form names them "Vx5Bookmark_identifier", "Vx5Bookmark_displayName",
// "Vx5Bookmark_children" and "Vx5Bookmark_range". Both read back through fromArchive.
#pragma once

#include "platform/Archive.h"
#include "platform/Range.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class AttributedString;
class TextStorage;
} // namespace platform

enum class Vx5ArchiveForm { Sequential, Keyed };

class Vx5BookMark
{
public:
    Vx5BookMark() = default;
    Vx5BookMark(double identifier, const QString &displayName, platform::Range range);
    Vx5BookMark(const Vx5BookMark &) = delete;
    Vx5BookMark &operator=(const Vx5BookMark &) = delete;

    static std::unique_ptr<Vx5BookMark> makeRoot();
    static QString rootName() { return QStringLiteral("root bookmark"); }
    // A deep copy; its parent is none.
    std::unique_ptr<Vx5BookMark> clone() const;

    double identifier() const { return m_identifier; }
    void setIdentifier(double identifier) { m_identifier = identifier; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    platform::Range range() const { return m_range; }
    void setRange(platform::Range range) { m_range = range; }
    Vx5BookMark *parentBookMark() const { return m_parent; }

    int childCount() const { return int(m_children.size()); }
    Vx5BookMark *childAt(int index) const;
    int indexOfChild(const Vx5BookMark *child) const;
    Vx5BookMark *addChildBookMark(std::unique_ptr<Vx5BookMark> child);
    // After the sibling, or at the end when the sibling is not a child of this node.
    Vx5BookMark *insertChildBookMark(std::unique_ptr<Vx5BookMark> child, const Vx5BookMark *after);
    // Takes the node out of its parent and hands it to the caller (nullptr for the root).
    std::unique_ptr<Vx5BookMark> removeMe();
    void removeAllChildren() { m_children.clear(); }

    // Children and, recursively, their children: by name ignoring case, or by location (nodes
    // whose anchor is gone last).
    void sortByName();
    void sortByLocation();

    // Every node below this one takes the range of its anchor in the text.
    void updateLocationFor(const platform::AttributedString &text);
    // This node and every node below it put an anchor over their range; nodes whose range is
    // not inside the text get none.
    void restoreAnchorsTo(platform::TextStorage &storage) const;

    bool isMyAncestor(const Vx5BookMark *node) const;
    int childDepth() const; // 1 for a child of the root
    int descendantCount() const;

    platform::ArchiveRecord toRecord(Vx5ArchiveForm form) const;
    QByteArray toArchive(Vx5ArchiveForm form = Vx5ArchiveForm::Sequential) const;
    // nullptr for data that is not an archived bookmark tree.
    static std::unique_ptr<Vx5BookMark> fromRecord(const platform::ArchiveRecord &record);
    static std::unique_ptr<Vx5BookMark> fromArchive(const QByteArray &data);

    // The bookmark drag type: an array of nodes with their subtrees.
    static QByteArray archiveArray(const QList<const Vx5BookMark *> &nodes,
                                   Vx5ArchiveForm form = Vx5ArchiveForm::Sequential);
    static std::optional<std::vector<std::unique_ptr<Vx5BookMark>>>
    unarchiveArray(const QByteArray &data);

    static QString className() { return QStringLiteral("Vx5BookMark"); }
    static constexpr int Version = 1;

private:
    static std::unique_ptr<Vx5BookMark> fromRecord(const platform::ArchiveRecord &record,
                                                   int depth);
    Vx5BookMark *adopt(std::unique_ptr<Vx5BookMark> child, qsizetype at);
    void sortChildren(bool (*less)(const Vx5BookMark &, const Vx5BookMark &));

    double m_identifier = 0;
    QString m_displayName;
    platform::Range m_range;
    Vx5BookMark *m_parent = nullptr; // not owned
    std::vector<std::unique_ptr<Vx5BookMark>> m_children;
};

// The fixed-size fields of the archives.
namespace Vx5ArchiveFields {
QByteArray identifierBytes(double identifier); // 8 bytes, little-endian
std::optional<double> identifierFromBytes(const QByteArray &bytes);
QByteArray rangeBytes(platform::Range range); // location, length: big-endian 32 bits each
std::optional<platform::Range> rangeFromBytes(const QByteArray &bytes);
} // namespace Vx5ArchiveFields
