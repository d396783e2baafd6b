// A bookmark's place in the text: the value of the text attribute "Vx5AnchorAttributeName" over
// the marked characters, so it moves with the text as it is edited. Anchors are never archived;
// the bookmark tree names them by identifier and writes them back into the text after a read.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class AttributedString;
class TextStorage;
} // namespace platform

struct Vx5Anchor
{
    double identifier = 0; // seconds since 1970 when the anchor was made: its identity
    QString displayName;

    // A new anchor identified by the current time, later than every anchor made before it.
    static Vx5Anchor make(const QString &displayName = QString());
    static QString attributeName() { return QStringLiteral("Vx5AnchorAttributeName"); }

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // nullopt for a value that is not an anchor.
    static std::optional<Vx5Anchor> fromVariant(const QVariant &value);

    bool operator==(const Vx5Anchor &) const = default;
};
Q_DECLARE_METATYPE(Vx5Anchor)

struct Vx5AnchorRun
{
    Vx5Anchor anchor;
    platform::Range range;
};

namespace Vx5Anchors {
// The longest runs of anchors in the text (or in a part of it), in text order.
QList<Vx5AnchorRun> anchorRuns(const platform::AttributedString &text);
QList<Vx5AnchorRun> anchorRuns(const platform::AttributedString &text, platform::Range within);
// The range of the first anchor run with the identifier; {NotFound, 0} when it is gone.
platform::Range findRangeOfBookMark(const platform::AttributedString &text, double identifier);
void removeAnchorOfIdentifier(platform::TextStorage &storage, double identifier);
void removeAllAnchors(platform::TextStorage &storage);
} // namespace Vx5Anchors
