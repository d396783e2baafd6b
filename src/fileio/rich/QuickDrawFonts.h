// QuickDraw font families in older files: family numbers become names through the classic
// numbering (there is no font manager to ask on Linux), names become fonts through the table of
// Japanese family names, and faces become font traits.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QuickDrawFonts
{
public:
    // The family name of a classic family number; empty for numbers the table lacks.
    static QString familyName(quint16 familyNumber);
    // The font of a QuickDraw family name: a row of the Japanese table, else an installed family
    // of that name; nullopt when neither.
    static std::optional<QFont> GetNSFontFromQuickDrawName(const QString &familyName, qreal size);
    // Bold, italic, condensed and extended; underline is an attribute, outline and shadow are
    // dropped.
    static void ConvertToNSFontTraitMask(quint8 face, QFont &font);
    // Families of the table that Linux lacks are drawn with a near installed one; the name stays.
    static void registerSubstitutions();
};
