#include "find/marklist/LineFeedCount.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

qint64 countLineFeeds(const QChar *from, const QChar *to)
{
    const char16_t *at = reinterpret_cast<const char16_t *>(from);
    const char16_t *end = reinterpret_cast<const char16_t *>(to);
    qint64 count = 0;
#if defined(__SSE2__)
    // Eight characters a step; each lane counts its matches down from zero (a match compares
    // as -1), for fewer steps than a lane can count before it is added up.
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    while (end - at >= 8) {
        const qint64 steps = std::min<qint64>((end - at) / 8, 0x7FFF);
        __m128i lanes = _mm_setzero_si128();
        for (qint64 i = 0; i < steps; ++i, at += 8) {
            const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(characters, lineFeed));
        }
        alignas(16) quint16 sums[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), lanes);
        for (const quint16 sum : sums)
            count += sum;
    }
#endif
    for (; at < end; ++at)
        count += *at == u'\n';
    return count;
}
