/*
 * Turns QuickDraw family numbers, family names and face bits into Qt fonts by way of two constant
 * tables. A number leads to a name, a name to a QFont, and the face bits are then applied to that
 * QFont in place. The lookups keep no state of their own. The substitutions are different: they go
 * into Qt's process-wide list and change which installed family draws a name, while the QFont
 * still carries the name it was given.
 */
#include "fileio/rich/QuickDrawFonts.h"

#include "fileio/rich/OldFormatResources.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct NumberedFamily
{
    quint16 number;
    const char *name;
};

// The classic family numbers; Japanese families start at the script's base, 16384.
constexpr std::array<NumberedFamily, 25> numberedFamilies{{
    {0, "Chicago"},        {1, "Geneva"},         {2, "New York"},
    {3, "Geneva"},         {4, "Monaco"},         {5, "Venice"},
    {6, "London"},         {7, "Athens"},         {8, "San Francisco"},
    {9, "Toronto"},        {11, "Cairo"},         {12, "Los Angeles"},
    {13, "Zapf Dingbats"}, {14, "Bookman"},       {15, "Helvetica Narrow"},
    {16, "Palatino"},      {18, "Zapf Chancery"}, {20, "Times"},
    {21, "Helvetica"},     {22, "Courier"},       {23, "Symbol"},
    {24, "Taliesin"},      {33, "Avant Garde"},   {34, "New Century Schlbk"},
    {16384, "Osaka"},
}};

struct NamedFamily
{
    const char *quickDrawName; // UTF-8
    const char *fontName;
};

// The right-hand names are the ones registerSubstitutions knows. A row added here needs one there
// too, or a system without that family draws it with whatever Qt picks.
constexpr std::array<NamedFamily, 12> QuickDrawFontNames{{
    {"平成明朝", "HeiseiMincho W3"},
    {"平成角ゴシック", "HeiseiKakuGothic W5"},
    {"ヒラギノ明朝 Pro W6", "Hiragino Mincho Pro W6"},
    {"ヒラギノ明朝 Pro W3", "Hiragino Mincho Pro W3"},
    {"ヒラギノ丸ゴ Pro W4", "Hiragino Maru Gothic Pro W4"},
    {"ヒラギノ角ゴ Std W8", "Hiragino Kaku Gothic Std W8"},
    {"ヒラギノ角ゴ Pro W6", "Hiragino Kaku Gothic Pro W6"},
    {"ヒラギノ角ゴ Pro W3", "Hiragino Kaku Gothic Pro W3"},
    {"Osaka", "Osaka"},
    {"Osaka−等幅", "Osaka-Mono"},
    {"ＭＳ 明朝", "MS Mincho"},
    {"ＭＳ ゴシック", "MS Gothic"},
}};

// A size of zero or less leaves Qt's default size in place, since setPointSizeF takes only
// positive values.
QFont fontNamed(const QString &family, qreal size)
{
    QFont font(family);
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

} // namespace

QString QuickDrawFonts::familyName(quint16 familyNumber)
{
    // Two numbers may share a name (1 and 3 are both Geneva), so a name does not lead back to one
    // number. A gap such as 10 falls through to the empty string.
    for (const NumberedFamily &family : numberedFamilies) {
        if (family.number == familyNumber)
            return QString::fromUtf8(family.name);
    }
    return {};
}

std::optional<QFont> QuickDrawFonts::GetNSFontFromQuickDrawName(const QString &familyName,
                                                                qreal size)
{
    if (familyName.isEmpty())
        return std::nullopt;
    // Names are compared as text: a file's Shift JIS name and the table's UTF-8 bytes never
    // match byte for byte.
    for (const NamedFamily &row : QuickDrawFontNames) {
        if (familyName == QString::fromUtf8(row.quickDrawName))
            return fontNamed(QString::fromUtf8(row.fontName), size);
    }
    // A classic family keeps its name whether installed or not (drawing substitutes), so a
    // save in another format still names it.
    const bool classic = std::any_of(
        numberedFamilies.begin(), numberedFamilies.end(),
        [&](const NumberedFamily &family) { return familyName == QString::fromUtf8(family.name); });
    // The installed fonts are asked about only when the classic table has no such name.
    if (classic || QFontDatabase::hasFamily(familyName))
        return fontNamed(familyName, size);
    return std::nullopt;
}

// Bits only add traits: a clear bit leaves what the font already had. With both condensed and
// extended set, extended wins because it is applied last.
void QuickDrawFonts::ConvertToNSFontTraitMask(quint8 face, QFont &font)
{
    using namespace oldformat;
    if (face & FaceBold)
        font.setBold(true);
    if (face & FaceItalic)
        font.setItalic(true);
    if (face & FaceCondensed)
        font.setStretch(QFont::Condensed);
    if (face & FaceExtended)
        font.setStretch(QFont::Expanded);
}

void QuickDrawFonts::registerSubstitutions()
{
    // The static initialiser runs once per process, so later calls add nothing. It needs Qt's font
    // database, and so a QGuiApplication. Families installed afterwards are not looked at again.
    static const bool done = [] {
        const QString sans = QStringLiteral("Noto Sans CJK JP");
        const QString serif = QStringLiteral("Noto Serif CJK JP");
        const QString mono = QStringLiteral("Noto Sans Mono CJK JP");
        const std::pair<const char *, QString> rows[] = {
            {"HeiseiMincho W3", serif},
            {"HeiseiKakuGothic W5", sans},
            {"Hiragino Mincho Pro W6", serif},
            {"Hiragino Mincho Pro W3", serif},
            {"Hiragino Maru Gothic Pro W4", sans},
            {"Hiragino Kaku Gothic Std W8", sans},
            {"Hiragino Kaku Gothic Pro W6", sans},
            {"Hiragino Kaku Gothic Pro W3", sans},
            {"Osaka", sans},
            {"Osaka-Mono", mono},
            {"MS Mincho", serif},
            {"MS Gothic", mono},
            {"Monaco", mono},
            {"Courier", mono},
        };
        for (const auto &[family, substitute] : rows) {
            // An installed family gets no substitute, so its own glyphs are used.
            if (!QFontDatabase::hasFamily(QString::fromUtf8(family)))
                QFont::insertSubstitution(QString::fromUtf8(family), substitute);
        }
        return true;
    }();
    (void)done;
}
