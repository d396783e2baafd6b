/*
 * Supplies collections, font names and display names through one replaceable Source. Callers go
 * through source(), which hands out gSource when one is set and otherwise the system's functions;
 * these query QFontDatabase on each call instead of keeping a list.
 */
#include "windows/Vx5FontCollections.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {
std::optional<Vx5FontCollections::Source> gSource;

QList<Vx5FontCollection> systemCollections()
{
    QList<Vx5FontCollection> list;
    Vx5FontCollection fixed{QStringLiteral("Fixed Width"), {}};
    // Monospaced CJK families mix two widths, so fontconfig does not call them fixed pitch.
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) ||
            family.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
            fixed.fontNames.append(family);
    }
    list.append(fixed);
    const std::pair<QFontDatabase::WritingSystem, const char *> systems[] = {
        {QFontDatabase::Latin, "Latin"},
        {QFontDatabase::Japanese, "Japanese"},
        {QFontDatabase::Korean, "Korean"},
        {QFontDatabase::SimplifiedChinese, "Simplified Chinese"},
        {QFontDatabase::TraditionalChinese, "Traditional Chinese"},
    };
    for (const auto &[system, name] : systems) {
        const QStringList families = QFontDatabase::families(system);
        if (!families.isEmpty())
            list.append({QString::fromLatin1(name), families});
    }
    return list;
}

std::optional<QString> systemDisplayName(const QString &name)
{
    // QFontInfo reports a substitute family for a font that is not installed, so missing names
    // have to be turned away first.
    if (!QFontDatabase::families().contains(name))
        return std::nullopt;
    return QFontInfo(QFont(name, 12)).family();
}
} // namespace

Vx5FontCollections::Source Vx5FontCollections::systemSource()
{
    return {systemCollections, [] { return QFontDatabase::families(); }, systemDisplayName};
}

void Vx5FontCollections::setSource(std::optional<Source> source)
{
    gSource = std::move(source);
}

// The reference points into gSource while one is set, so do not keep it across setSource.
const Vx5FontCollections::Source &Vx5FontCollections::source()
{
    static const Source system = systemSource();
    return gSource ? *gSource : system;
}

// Positions count after the trimming: if Fixed Width is empty and Latin is not, Latin moves from 1
// to 0.
QList<Vx5FontCollection> Vx5FontCollections::collections()
{
    QList<Vx5FontCollection> list = source().collections();
    while (!list.isEmpty() && list.first().fontNames.isEmpty())
        list.removeFirst();
    return list;
}

// With count 6, a stored 2 stays 2, while 6 and -1 (a huge number once unsigned) become kAllFonts,
// so the cast to int sees just values below count.
int Vx5FontCollections::effectiveCollection(qint64 stored, int count)
{
    return quint64(stored) >= quint64(count) ? kAllFonts : int(stored);
}
