/*
 * Finds the next paragraph end by testing eight units per step where SSE2 is compiled in, then
 * single units for what is left.
 */
#include "platform/text/ParagraphSeparators.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

qsizetype findParagraphSeparator(const char16_t *text, qsizetype length, qsizetype from)
{
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight units at a time: compare with LF, CR and U+2029 and test the combined mask.
    const __m128i lf = _mm_set1_epi16(0x000A);
    const __m128i cr = _mm_set1_epi16(0x000D);
    const __m128i ps = _mm_set1_epi16(0x2029);
    for (; i + 8 <= length; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, lf), _mm_cmpeq_epi16(units, cr)),
                         _mm_cmpeq_epi16(units, ps));
        // The mask has two bits per unit, so its lowest set bit is halved: a match in unit 3 sets
        // bits 6 and 7, and 6 / 2 gives 3.
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < length; ++i) {
        if (isParagraphSeparator(text[i]))
            return i;
    }
    return length;
}

} // namespace platform
