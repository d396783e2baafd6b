/*
 * Tests code points against fixed ranges or their Unicode letter category; fullwidth Latin letters
 * belong to neither set.
 */
#include "document/Vx5CharacterSets.h"

#include <QChar>

bool isInJapaneseSet(char32_t c)
{
    // The upper ends are exclusive: U+3041 to U+30FF, and U+3400 to U+9FFF.
    return (c >= 0x3041 && c < 0x3041 + 191) || (c >= 0x3400 && c < 0x3400 + 0x6C00);
}

bool isInEnglishSet(char32_t c)
{
    if ((c >= 0xFF21 && c < 0xFF21 + 26) || (c >= 0xFF41 && c < 0xFF41 + 26))
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Letter_Lowercase || category == QChar::Letter_Uppercase;
}
