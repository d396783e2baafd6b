// The character sets that decide where a space goes between Japanese and Latin text.
#pragma once

// Whether a character is in the Japanese or the Latin set fixed at launch.
bool isInJapaneseSet(char32_t c);
bool isInEnglishSet(char32_t c);
