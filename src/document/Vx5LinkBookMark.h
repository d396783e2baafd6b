// A link to a bookmark: the value of the link attribute over a run of text. It names the target
// document (display name and an alias relative to the document holding the link; no alias when
// the target is that same document), the bookmark's name and its anchor's identifier (0: a link
// to the plain range, which is then also the range selected in the target).
//
// Archives, like the bookmark's: the sequential form in the fixed order document name, alias
// (one byte 0 for none), bookmark name, identifier (8 little-endian bytes), range (big-endian
// location and length); the keyed form under the "Vx5LinkMark_..." keys.
#pragma once

#include "document/Vx5BookMark.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace platform {
class AttributedString;
class TextStorage;
} // namespace platform

class Vx5LinkBookMark
{
public:
    QString documentName;
    QByteArray documentAlias; // empty: the link points into its own document
    QString markName;
    double identifier = 0;
    platform::Range range; // the run the link covers in its own text

    static QString linkAttributeName() { return QStringLiteral("Link"); }

    platform::ArchiveRecord toRecord(Vx5ArchiveForm form) const;
    static std::optional<Vx5LinkBookMark> fromRecord(const platform::ArchiveRecord &record);
    static QByteArray archiveArray(const QList<Vx5LinkBookMark> &links,
                                   Vx5ArchiveForm form = Vx5ArchiveForm::Sequential);
    // nullopt for data that is not an archived array of link marks.
    static std::optional<QList<Vx5LinkBookMark>> unarchiveArray(const QByteArray &data);

    static std::optional<Vx5LinkBookMark> fromVariant(const QVariant &value);
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    static QString className() { return QStringLiteral("Vx5LinkBookMark"); }
    static constexpr int Version = 1;

    bool operator==(const Vx5LinkBookMark &) const = default;
};
Q_DECLARE_METATYPE(Vx5LinkBookMark)

namespace Vx5LinkBookMarks {
// Every run of the link attribute whose value is a link mark, with that run as its range, in
// text order.
QList<Vx5LinkBookMark> linkBookMarkArray(const platform::AttributedString &text);
// Puts each link over its range; links whose range is not inside the text are skipped.
void setLinkBookMarks(platform::TextStorage &storage, const QList<Vx5LinkBookMark> &links);
} // namespace Vx5LinkBookMarks
