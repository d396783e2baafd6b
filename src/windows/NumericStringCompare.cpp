/*
 * Walks two strings in step, skipping equal non-digits and comparing digit runs by value, until a
 * difference or an end decides. Each string has its own index, because runs of equal value may
 * differ in length. The variant that ignores case upper-cases copies and runs the same walk.
 */
#include "windows/NumericStringCompare.h"

#include <QString>

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype digitRunEnd(QStringView s, qsizetype from)
{
    while (from < s.size() && isDigit(s[from]))
        ++from;
    return from;
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares two digit runs by value: fewer significant digits is smaller, then digit by digit.
int compareDigitRuns(QStringView left, QStringView right)
{
    auto significant = [](QStringView run) {
        qsizetype zeros = 0;
        while (zeros < run.size() && run[zeros] == QLatin1Char('0'))
            ++zeros;
        return run.mid(zeros);
    };
    const QStringView l = significant(left);
    const QStringView r = significant(right);
    // With the zeros gone the longer run is the larger number, so nothing is converted to an
    // integer and nothing can overflow. A run of zeros becomes empty and equals any other such
    // run.
    if (l.size() != r.size())
        return l.size() < r.size() ? -1 : 1;
    for (qsizetype k = 0; k < l.size(); ++k) {
        if (l[k] != r[k])
            return l[k] < r[k] ? -1 : 1;
    }
    return 0;
}
} // namespace

int compareNumerically(QStringView left, QStringView right)
{
    if (left.data() == right.data() && left.size() == right.size())
        return 0;
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        // Stops at digits even when they match, so that runs are compared whole: in "a12" and
        // "a1b" it is 12 against 1, not 2 against b.
        while (i < left.size() && j < right.size() && left[i] == right[j] && !isDigit(right[j])) {
            ++i;
            ++j;
        }
        // The string with text left over is the larger: "x" against "x1" gives 0 - 1, so -1.
        if (i == left.size() || j == right.size())
            return sign((left.size() - i) - (right.size() - j));
        const QChar l = left[i];
        const QChar r = right[j];
        if (!isDigit(l) || !isDigit(r))
            return l.unicode() < r.unicode() ? -1 : l.unicode() > r.unicode() ? 1 : 0;
        const qsizetype lEnd = digitRunEnd(left, i);
        const qsizetype rEnd = digitRunEnd(right, j);
        if (int order = compareDigitRuns(left.mid(i, lEnd - i), right.mid(j, rEnd - j)))
            return order;
        i = lEnd;
        j = rEnd;
    }
}

int compareNumericallyIngoringCase(QStringView left, QStringView right)
{
    return compareNumerically(left.toString().toUpper(), right.toString().toUpper());
}
