/*
 * Rewrites CSS lengths in HTML text by nested pattern replacement. Style elements and style
 * attributes are found first, then the wanted declarations inside them, then the lengths in each
 * value. Text outside the matches is copied through unchanged.
 */
#include "fileio/rich/HtmlCssLengths.h"

#include <QRegularExpression>

namespace rich {

namespace {

// Ems count against the 12-point text HTML gives when it names no size.
double pointsPerUnit(QStringView unit)
{
    if (unit.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0)
        return 72;
    // An inch is 2.54 cm, so 1.27cm comes to 36 points.
    if (unit.compare(QLatin1String("cm"), Qt::CaseInsensitive) == 0)
        return 72 / 2.54;
    if (unit.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
        return 72 / 25.4;
    if (unit.compare(QLatin1String("pc"), Qt::CaseInsensitive) == 0)
        return 12;
    if (unit.compare(QLatin1String("em"), Qt::CaseInsensitive) == 0 ||
        unit.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0)
        return 12;
    return 1; // pt
}

// Copies the text between matches and puts the rewritten match in place of each. The copied index
// marks the end of the last match, and the tail after it is added at the end.
template <typename Rewrite>
QString replaced(const QString &text, const QRegularExpression &pattern, Rewrite rewrite)
{
    QString out;
    qsizetype copied = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(copied, match.capturedStart() - copied);
        out += rewrite(match);
        copied = match.capturedEnd();
    }
    // The patterns used here cannot match empty text, so zero means that nothing matched.
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QString HtmlCssLengths::inPixels(const QString &html)
{
    static const QRegularExpression styleElement(
        QStringLiteral("(<style\\b[^>]*>)(.*?)(</style\\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression styleAttribute(
        QStringLiteral("(\\sstyle\\s*=\\s*)(\"[^\"]*\"|'[^']*')"),
        QRegularExpression::CaseInsensitiveOption);
    const QString elements = replaced(html, styleElement, [](const QRegularExpressionMatch &m) {
        return m.captured(1) + declarationsInPixels(m.captured(2)) + m.captured(3);
    });
    // The captured value still includes its quotes; the declaration pattern stops at them, so they
    // survive. Lengths already rewritten by the first pass now end in px and are not converted
    // again.
    return replaced(elements, styleAttribute, [](const QRegularExpressionMatch &m) {
        return m.captured(1) + declarationsInPixels(m.captured(2));
    });
}

QString HtmlCssLengths::declarationsInPixels(const QString &css)
{
    // The lookbehind keeps longer names out: max-width and line-height are not taken for width and
    // height.
    static const QRegularExpression declaration(
        QStringLiteral(
            "((?<![-\\w])(?:margin(?:-left|-right|-top|-bottom)?|text-indent|width|height)"
            "\\s*:)([^;}\"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression length(
        QStringLiteral("(-?(?:\\d+\\.?\\d*|\\.\\d+))(in|cm|mm|pt|pc|rem|em)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return replaced(css, declaration, [](const QRegularExpressionMatch &m) {
        const QString value = replaced(m.captured(2), length, [](const QRegularExpressionMatch &l) {
            // "margin: 0.5in 10px" becomes "margin: 36px 10px"; pixels, percentages and bare
            // numbers do not match and stay.
            const double points = l.captured(1).toDouble() * pointsPerUnit(l.capturedView(2));
            return QString::number(points, 'g', 6) + QStringLiteral("px");
        });
        return m.captured(1) + value;
    });
}

} // namespace rich
