/*
 * Produces the marker text of list items while keeping running counts. next() advances the count
 * of an item's level within its list, then fills the level's pattern, where "%1" to "%9" stand for
 * the counts of the levels. The counts persist between calls, so items must be passed in document
 * order.
 */
#include "fileio/rich/ListMarkers.h"

#include <algorithm>

namespace rich {

namespace {

// Levels run from 0 to 8, so each placeholder has a single digit.
constexpr int MaximumLevels = 9;

QString roman(int number)
{
    // The subtractive pairs sit in the descending table, so taking the largest value that fits is
    // enough: 1994 gives m, cm, xc, iv.
    static const std::pair<int, const char *> digits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    for (const auto &[value, letters] : digits)
        for (; number >= value; number -= value)
            text += QLatin1String(letters);
    return text;
}

// a … z, aa … zz, as word processors count past the alphabet.
QString letters(int number)
{
    // Needs a number of at least 1. 28 gives 27 / 26 + 1 = 2 copies of letter 1, "bb"; the cap of
    // 50 keeps huge numbers short.
    const int repeat = (number - 1) / 26 + 1;
    return QString(std::min(repeat, 50), QChar(u'a' + (number - 1) % 26));
}

} // namespace

// Numbers a style cannot express, such as 0 in letters or 4000 in Roman, fall back to decimal
// digits.
QString ListMarkers::numberText(int number, ListNumbering numbering)
{
    number = std::clamp(number, 0, 1 << 20);
    switch (numbering) {
    case ListNumbering::None:
    case ListNumbering::Bullet:
        return {};
    case ListNumbering::Decimal:
        return QString::number(number);
    case ListNumbering::LowerLetter:
        return number > 0 ? letters(number) : QString::number(number);
    case ListNumbering::UpperLetter:
        return number > 0 ? letters(number).toUpper() : QString::number(number);
    case ListNumbering::LowerRoman:
        return number > 0 && number < 4000 ? roman(number) : QString::number(number);
    case ListNumbering::UpperRoman:
        return number > 0 && number < 4000 ? roman(number).toUpper() : QString::number(number);
    }
    return {};
}

ListNumbering ListMarkers::numberingOfWordCode(int code)
{
    switch (code) {
    case 1:
        return ListNumbering::UpperRoman;
    case 2:
        return ListNumbering::LowerRoman;
    case 3:
        return ListNumbering::UpperLetter;
    case 4:
        return ListNumbering::LowerLetter;
    case 23:
        return ListNumbering::Bullet;
    case 255:
        return ListNumbering::None;
    default:
        return ListNumbering::Decimal;
    }
}

QString ListMarkers::bulletText(const QString &bullet)
{
    // Symbol fonts keep their glyphs in this private range, which other fonts cannot show, so a
    // common bullet or small square replaces them.
    if (bullet.size() == 1 && bullet[0].unicode() >= 0xF000 && bullet[0].unicode() <= 0xF0FF)
        return bullet[0].unicode() == 0xF0A7 ? QStringLiteral("\u25AA") : QStringLiteral("\u2022");
    if (bullet == QString(QChar(0x00B7)))
        return QStringLiteral("\u2022");
    return bullet;
}

QString ListMarkers::next(const QString &list, int level, const QList<ListLevel> &levels)
{
    level = std::clamp(level, 0, MaximumLevels - 1);
    QList<int> &counts = m_counts[list];
    counts.resize(level + 1); // deeper levels start again
    const auto levelAt = [&levels](int i) {
        return i < levels.size() ? levels[i] : ListLevel{ListNumbering::Decimal, {}, 1};
    };
    // Growing the list filled new levels with 0, read here as not yet used. The count moves on
    // even if no number is shown.
    counts[level] = counts[level] == 0 ? levelAt(level).start : counts[level] + 1;
    const ListLevel shown = levelAt(level);
    if (shown.numbering == ListNumbering::None)
        return {};
    if (shown.numbering == ListNumbering::Bullet)
        return bulletText(shown.pattern.isEmpty() ? QStringLiteral("\u2022") : shown.pattern);
    QString marker = shown.pattern.isEmpty()
                         ? QLatin1Char('%') + QString::number(level + 1) + QLatin1Char('.')
                         : shown.pattern;
    for (int i = MaximumLevels; i >= 1; --i) {
        const QString placeholder = QLatin1Char('%') + QString::number(i);
        if (!marker.contains(placeholder))
            continue;
        // A level skipped on the way down still holds 0 and shows its start: a first item at level
        // 1 with "%1.%2." gives "1.1.".
        const int count = i - 1 < counts.size() ? std::max(counts[i - 1], levelAt(i - 1).start)
                                                : levelAt(i - 1).start;
        // A bullet level has no number text, so its count appears in decimal.
        const ListNumbering numbering = levelAt(i - 1).numbering == ListNumbering::Bullet
                                            ? ListNumbering::Decimal
                                            : levelAt(i - 1).numbering;
        marker.replace(placeholder, numberText(count, numbering));
    }
    return marker;
}

} // namespace rich
