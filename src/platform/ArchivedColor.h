// Colours as archived records ("Color"), the form settings and file records keep them in:
// a fixed colour (RGB, CMYK or grey components with alpha), or a system colour that is looked
// up in the palette whenever it is read, so it follows the desktop theme.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPalette>

#include <optional>

namespace platform {

enum class SystemColor { Text, TextBackground, SelectedTextBackground };

class ArchivedColor
{
public:
    static QByteArray archive(const QColor &color);
    static QByteArray archive(SystemColor color);
    // A grey of the given white level (0 black, 1 white).
    static QByteArray archiveGray(double white, double alpha = 1.0);

    // Empty for data that is not an archived colour.
    static std::optional<QColor> unarchive(const QByteArray &data);
    static std::optional<QColor> unarchive(const QByteArray &data, const QPalette &palette);
};

} // namespace platform
