/*
 * Finds the bracket group around a caret in two scans. The backward scan counts nesting for all
 * pairs at once and settles which kind of bracket encloses the caret; the forward scan then
 * follows that kind alone to its closing bracket. The pair list comes from bracketPairs and is
 * handed in by the caller, so the search itself reads no string table.
 */
#include "document/Vx5BracketMatcher.h"

#include "platform/Localization.h"

#include <algorithm>

QVector<BracketPair> bracketPairs(bool htmlSource)
{
    const QString table = QStringLiteral("Parentheses");
    const QString left = platform::localizedString(table, QStringLiteral("Left Parentheses"));
    const QString right = platform::localizedString(table, QStringLiteral("Right Parentheses"));
    QVector<BracketPair> pairs;
    // Strings of unequal length are cut to the shorter one, so a character without a partner makes
    // no pair.
    for (qsizetype k = 0; k < std::min(left.size(), right.size()); ++k)
        pairs.append(BracketPair{left[k], right[k]});
    if (htmlSource)
        pairs.append(BracketPair{u'<', u'>'});
    return pairs;
}

namespace {
bool isCloser(QChar c, const QVector<BracketPair> &pairs)
{
    return std::any_of(pairs.cbegin(), pairs.cend(),
                       [c](const BracketPair &pair) { return pair.close == c; });
}

// The opening bracket whose group holds `from`, scanning backwards; -1 when there is none.
qsizetype openingBefore(QStringView text, qsizetype from, const QVector<BracketPair> &pairs,
                        qsizetype *pairIndex)
{
    // One counter per kind, zero or negative: a closing bracket takes one off and its opening
    // bracket adds it back. An opening bracket met at zero has no partner in the scanned text, so
    // it encloses `from`. In "(a(b)c)" from index 5, the bracket at 4 gives -1, the one at 2 gives
    // 0, and the one at 0 is the answer.
    QVector<int> depth(pairs.size(), 0);
    for (qsizetype n = from; n >= 0; --n) {
        for (qsizetype k = 0; k < pairs.size(); ++k) {
            if (text[n] == pairs[k].close) {
                --depth[k];
            } else if (text[n] == pairs[k].open) {
                if (depth[k] == 0) {
                    *pairIndex = k;
                    return n;
                }
                ++depth[k];
            }
        }
    }
    return -1;
}

qsizetype closingAfter(QStringView text, qsizetype from, const BracketPair &pair)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == pair.open) {
            ++depth;
        } else if (text[i] == pair.close) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}
} // namespace

std::optional<platform::Range> balancedBracketRange(QStringView text, qsizetype start,
                                                    const QVector<BracketPair> &pairs)
{
    // An empty text has to leave here, because the clamp below needs an upper bound of at least 0.
    if (text.size() < 2 || pairs.isEmpty())
        return std::nullopt;
    // At the very end there is no character under the caret: start at the last one.
    qsizetype s = std::clamp<qsizetype>(start, 0, text.size() - 1);
    if (isCloser(text[s], pairs))
        s -= 1; // a caret before a closing bracket means the group it closes
    if (s < 0)
        return std::nullopt;
    qsizetype pair = -1;
    const qsizetype open = openingBefore(text, s, pairs, &pair);
    if (open < 0)
        return std::nullopt;
    // Between the opening bracket and s this kind is balanced, so the forward count may start at
    // zero after s. In "(a(b)c)" with s at 5 it stops at index 6, and the range is location 0,
    // length 7.
    const qsizetype close = closingAfter(text, s + 1, pairs[pair]);
    if (close < 0)
        return std::nullopt;
    return platform::Range{open, close - open + 1};
}
