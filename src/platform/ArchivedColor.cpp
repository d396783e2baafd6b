/*
 * Stores a colour as a "Color" record whose "space" field tells which other fields to read: rgb,
 * cmyk, gray or system. The archive functions write one of these forms, and unarchive picks the
 * matching branch. Fixed colours carry their components, while a system colour carries just a name
 * that is resolved against a palette at reading time. Data that is no such record, or names an
 * unknown space or system colour, gives an empty result; damaged components are repaired instead.
 */
#include "platform/ArchivedColor.h"

#include "platform/Archive.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

const QString kClass = QStringLiteral("Color");
constexpr int kColorVersion = 1;

struct SystemColorName
{
    SystemColor color;
    const char *name;
    QPalette::ColorRole role;
};

// Used in both directions: archive writes the name for a colour, and systemColor finds the palette
// role for a name. The names are stored in archives, so changing one makes existing data
// unreadable.
constexpr std::array kSystemColors{
    SystemColorName{SystemColor::Text, "textColor", QPalette::Text},
    SystemColorName{SystemColor::TextBackground, "textBackgroundColor", QPalette::Base},
    SystemColorName{SystemColor::SelectedTextBackground, "selectedTextBackgroundColor",
                    QPalette::Highlight},
};

double component(const ArchiveRecord &record, const QString &key)
{
    // A missing or non-numeric component counts as 0. NaN needs its own test because clamp would
    // pass it through; other values are limited, so 1.7 becomes 1.0.
    const double value = record.real(key).value_or(0.0);
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

std::optional<QColor> systemColor(const ArchiveRecord &record, const QPalette &palette)
{
    const QString name = record.string("name").value_or(QString());
    for (const SystemColorName &entry : kSystemColors) {
        if (name == QLatin1String(entry.name))
            return palette.color(QPalette::Active, entry.role);
    }
    return std::nullopt;
}

} // namespace

QByteArray ArchivedColor::archive(const QColor &color)
{
    ArchiveRecord record(kClass, kColorVersion);
    // CMYK is kept as it is so that its four components survive; a colour in any other spec is
    // stored after conversion to RGB.
    if (color.spec() == QColor::Cmyk) {
        record.setString("space", "cmyk");
        record.setReal("cyan", color.cyanF());
        record.setReal("magenta", color.magentaF());
        record.setReal("yellow", color.yellowF());
        record.setReal("black", color.blackF());
    } else {
        const QColor rgb = color.toRgb();
        record.setString("space", "rgb");
        record.setReal("red", rgb.redF());
        record.setReal("green", rgb.greenF());
        record.setReal("blue", rgb.blueF());
    }
    record.setReal("alpha", color.alphaF());
    return Archive::write(record);
}

QByteArray ArchivedColor::archive(SystemColor color)
{
    ArchiveRecord record(kClass, kColorVersion);
    record.setString("space", "system");
    for (const SystemColorName &entry : kSystemColors) {
        if (entry.color == color)
            record.setString("name", QString::fromLatin1(entry.name));
    }
    return Archive::write(record);
}

QByteArray ArchivedColor::archiveGray(double white, double alpha)
{
    ArchiveRecord record(kClass, kColorVersion);
    record.setString("space", "gray");
    // Stored as given. The range is enforced on reading, where a white of 1.5 comes back as 1.0.
    record.setReal("white", white);
    record.setReal("alpha", alpha);
    return Archive::write(record);
}

std::optional<QColor> ArchivedColor::unarchive(const QByteArray &data)
{
    return unarchive(data, QGuiApplication::palette());
}

std::optional<QColor> ArchivedColor::unarchive(const QByteArray &data, const QPalette &palette)
{
    const ArchiveResult result = Archive::read(data, kClass, kColorVersion);
    if (!result)
        return std::nullopt;
    const ArchiveRecord &record = *result.record;
    const QString space = record.string("space").value_or(QString());
    // Absent alpha means opaque, so it is tested before component() could turn it into 0, fully
    // transparent.
    const double alpha = record.contains("alpha") ? component(record, "alpha") : 1.0;
    if (space == QLatin1String("rgb")) {
        return QColor::fromRgbF(component(record, "red"), component(record, "green"),
                                component(record, "blue"), alpha);
    }
    if (space == QLatin1String("cmyk")) {
        return QColor::fromCmykF(component(record, "cyan"), component(record, "magenta"),
                                 component(record, "yellow"), component(record, "black"), alpha);
    }
    if (space == QLatin1String("gray")) {
        const double white = component(record, "white");
        // Grey comes back as an RGB colour with three equal components, so archiving it again
        // writes the rgb form.
        return QColor::fromRgbF(white, white, white, alpha);
    }
    if (space == QLatin1String("system"))
        return systemColor(record, palette);
    return std::nullopt;
}

} // namespace platform
