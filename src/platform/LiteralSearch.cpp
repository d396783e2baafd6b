#include "platform/LiteralSearch.h"

#include <array>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// The units a needle's unit matches: itself, or under case folding every unit that folds to
// the same (a K also matches k and the Kelvin sign). Up to three; more, or a surrogate, and
// the search is left to Qt.
struct UnitSet
{
    std::array<char16_t, 3> units{};
    int count = 0;
    bool usable = true;

    bool contains(char16_t unit) const
    {
        for (int i = 0; i < count; ++i) {
            if (units[size_t(i)] == unit)
                return true;
        }
        return false;
    }
};

UnitSet foldingSet(char16_t unit);

UnitSet unitsMatching(char16_t unit, Qt::CaseSensitivity sensitivity)
{
    if (sensitivity == Qt::CaseSensitive) {
        UnitSet set;
        set.units[0] = unit;
        set.count = 1;
        return set;
    }
    // Finding every unit that folds alike reads all 65,536: remembered, as find all searches
    // once per match.
    thread_local std::unordered_map<char16_t, UnitSet> known;
    auto found = known.find(unit);
    if (found == known.end())
        found = known.emplace(unit, foldingSet(unit)).first;
    return found->second;
}

UnitSet foldingSet(char16_t unit)
{
    UnitSet set;
    if (QChar::isSurrogate(unit)) {
        set.usable = false;
        return set;
    }
    const char32_t folded = QChar::toCaseFolded(char32_t(unit));
    set.count = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c) || QChar::toCaseFolded(c) != folded)
            continue;
        if (set.count == 3) {
            set.usable = false;
            return set;
        }
        set.units[size_t(set.count++)] = char16_t(c);
    }
    return set;
}

bool matchesAt(const char16_t *at, QStringView needle, Qt::CaseSensitivity sensitivity)
{
    if (sensitivity == Qt::CaseSensitive)
        return std::memcmp(at, needle.utf16(), size_t(needle.size()) * sizeof(char16_t)) == 0;
    return QStringView(at, needle.size()).compare(needle, Qt::CaseInsensitive) == 0;
}

#if defined(__SSE2__)
__m128i equalToAny(__m128i units, const UnitSet &set)
{
    __m128i any = _mm_cmpeq_epi16(units, _mm_set1_epi16(short(set.units[0])));
    for (int i = 1; i < set.count; ++i)
        any =
            _mm_or_si128(any, _mm_cmpeq_epi16(units, _mm_set1_epi16(short(set.units[size_t(i)]))));
    return any;
}

// Eight candidate positions at once, each kept when both the needle's first and last unit may
// sit where they belong; two bits of the mask per position.
unsigned candidates(const char16_t *at, qsizetype lastOffset, const UnitSet &first,
                    const UnitSet &last)
{
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + lastOffset));
    return unsigned(
        _mm_movemask_epi8(_mm_and_si128(equalToAny(heads, first), equalToAny(tails, last))));
}
#endif

} // namespace

qsizetype indexOfLiteral(QStringView haystack, QStringView needle, Qt::CaseSensitivity sensitivity)
{
    const qsizetype n = haystack.size(), m = needle.size();
    if (m == 0)
        return 0;
    if (m > n)
        return -1;
    const UnitSet first = unitsMatching(needle.front().unicode(), sensitivity);
    const UnitSet last = unitsMatching(needle.back().unicode(), sensitivity);
    if (!first.usable || !last.usable)
        return haystack.indexOf(needle, 0, sensitivity);
    const char16_t *h = haystack.utf16();
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + m - 1 + 8 <= n; i += 8) {
        for (unsigned mask = candidates(h + i, m - 1, first, last); mask != 0;
             mask &= mask - 1, mask &= mask - 1) {
            const qsizetype at = i + __builtin_ctz(mask) / 2;
            if (matchesAt(h + at, needle, sensitivity))
                return at;
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (first.contains(h[i]) && matchesAt(h + i, needle, sensitivity))
            return i;
    }
    return -1;
}

qsizetype lastIndexOfLiteral(QStringView haystack, QStringView needle,
                             Qt::CaseSensitivity sensitivity)
{
    const qsizetype n = haystack.size(), m = needle.size();
    if (m == 0)
        return n;
    if (m > n)
        return -1;
    const UnitSet first = unitsMatching(needle.front().unicode(), sensitivity);
    const UnitSet last = unitsMatching(needle.back().unicode(), sensitivity);
    if (!first.usable || !last.usable)
        return haystack.lastIndexOf(needle, -1, sensitivity);
    const char16_t *h = haystack.utf16();
    qsizetype i = n - m; // the last position a match can start at
#if defined(__SSE2__)
    for (; i - 7 >= 0; i -= 8) {
        const qsizetype block = i - 7;
        for (unsigned mask = candidates(h + block, m - 1, first, last); mask != 0;) {
            const int high = 31 - __builtin_clz(mask);
            const qsizetype at = block + high / 2;
            if (matchesAt(h + at, needle, sensitivity))
                return at;
            mask &= ~(3u << (high - 1));
        }
    }
#endif
    for (; i >= 0; --i) {
        if (first.contains(h[i]) && matchesAt(h + i, needle, sensitivity))
            return i;
    }
    return -1;
}

} // namespace platform
