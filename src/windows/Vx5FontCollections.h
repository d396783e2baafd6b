// The font collections the font pop-up lists. Linux has no named collections, so ours are
// "Fixed Width" and one per writing system the installed fonts cover, read from the font
// database; tests put a source of their own in its place.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Vx5FontCollection
{
    QString name;
    QStringList fontNames;
};

class Vx5FontCollections
{
public:
    static constexpr int kAllFonts = 9999;

    struct Source
    {
        std::function<QList<Vx5FontCollection>()> collections;
        std::function<QStringList()> allFontNames;
        // The name a font shows under; nullopt when there is no such font.
        std::function<std::optional<QString>(const QString &)> displayName;
    };
    static Source systemSource();
    // nullopt goes back to the system's fonts.
    static void setSource(std::optional<Source> source);
    static const Source &source();

    // The collections without the empty ones at the head of the list.
    static QList<Vx5FontCollection> collections();
    // The collection a stored value lists: kAllFonts when it is not below count (compared
    // unsigned, so a negative value is all fonts too).
    static int effectiveCollection(qint64 stored, int count);
};
