// Finding paragraph ends (LF, CR, U+2029) in UTF-16 text quickly: the scan behind paragraph
// indexes and line tables, vectorised where the processor allows.
#pragma once

#include <QChar>
#include <QtGlobal>

namespace platform {

inline bool isParagraphSeparator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029;
}

// The index of the first paragraph separator in [from, length), or length when there is none.
qsizetype findParagraphSeparator(const char16_t *text, qsizetype length, qsizetype from);

// Calls found(index) for every paragraph separator in [from, length), in order.
template <typename Found>
void forEachParagraphSeparator(const char16_t *text, qsizetype length, qsizetype from,
                               Found &&found)
{
    for (qsizetype i = findParagraphSeparator(text, length, from); i < length;
         i = findParagraphSeparator(text, length, i + 1))
        found(i);
}

} // namespace platform
