/*
 * Converts text between half-width and full-width forms through one shared set of hash tables. The
 * set is filled on first use from the ASCII run, a few single pairs, the punctuation list and the
 * katakana list, and is only read after that. Going to half width maps each character by itself,
 * while going to full width also looks one character ahead, so that a letter and the mark after it
 * can merge into one.
 */
#include "tools/WidthTables.h"

#include <QHash>

namespace tools {

namespace {
constexpr char16_t VoicedMark = 0xFF9E;
constexpr char16_t SemiVoicedMark = 0xFF9F;

// Half-width katakana U+FF66-U+FF9D and the marks, with their full-width letters.
constexpr char16_t HalfKatakanaFull[] = {
    u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー', u'ア',
    u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス',
    u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ',
    u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ',
    u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
// Position i in the list above stands for code point 0xFF66 + i, so the entries must stay in code
// point order with the two marks last: カ at position 16 pairs with 0xFF76.
constexpr char16_t FirstHalfKatakana = 0xFF66;

using platform::firstHalfPunctuation;
using platform::japanesePunctuation;

// toHalf holds strings because a voiced letter needs two characters in half width; the other two
// maps yield a single one.
struct WidthTableSet
{
    QHash<char16_t, QString> toHalf;  // full-width character -> half-width form(s)
    QHash<char16_t, char16_t> toFull; // half-width character -> full-width form
    // (half-width letter, mark) -> the voiced or semi-voiced full-width letter
    QHash<QPair<char16_t, char16_t>, char16_t> joined;
};

// Expects a letter from the list above: the カ..ト range also spans voiced letters, which that list
// does not contain. ッ lies inside the range but takes no mark, so it is shut out by name.
bool isVoiceable(char16_t letter)
{
    return (letter >= u'カ' && letter <= u'ト' && letter != u'ッ') || letter == u'ウ' ||
           letter == u'ワ' || letter == u'ヲ' || (letter >= u'ハ' && letter <= u'ホ');
}

void addKatakana(WidthTableSet &widthTables)
{
    for (int i = 0; i < int(std::size(HalfKatakanaFull)); ++i) {
        const char16_t half = char16_t(FirstHalfKatakana + i);
        const char16_t full = HalfKatakanaFull[i];
        widthTables.toFull.insert(half, full);
        if (half == VoicedMark || half == SemiVoicedMark)
            continue;
        widthTables.toHalf.insert(full, QString(QChar(half)));
    }
    // Voiced letters: カ..ト (every other code point from カ), ハ..ホ (every third), and ヴ ヷ ヺ.
    for (int i = 0; i < int(std::size(HalfKatakanaFull)) - 2; ++i) {
        const char16_t half = char16_t(FirstHalfKatakana + i);
        const char16_t full = HalfKatakanaFull[i];
        if (!isVoiceable(full))
            continue;
        // The zero is never stored, since each letter that isVoiceable lets through meets one of
        // the branches; a letter added there needs a branch here too.
        char16_t voiced = 0;
        if (full >= u'カ' && full <= u'ホ')
            voiced = char16_t(full + 1);
        else if (full == u'ウ')
            voiced = u'ヴ';
        else if (full == u'ワ')
            voiced = u'ヷ';
        else if (full == u'ヲ')
            voiced = u'ヺ';
        widthTables.joined.insert({half, VoicedMark}, voiced);
        widthTables.toHalf.insert(voiced, QString(QChar(half)) + QChar(VoicedMark));
        if (full >= u'ハ' && full <= u'ホ') {
            const char16_t semiVoiced = char16_t(full + 2);
            widthTables.joined.insert({half, SemiVoicedMark}, semiVoiced);
            widthTables.toHalf.insert(semiVoiced, QString(QChar(half)) + QChar(SemiVoicedMark));
        }
    }
}

WidthTableSet makeWidthTables()
{
    WidthTableSet widthTables;
    for (char16_t ascii = 0x21; ascii <= 0x7E; ++ascii) {
        // Both runs keep the same order, so a fixed offset pairs them: A, 0x41, gives 0xFF01 +
        // 0x20 = 0xFF21. The space lies outside the run and is added on its own below.
        const char16_t full = char16_t(0xFF01 + (ascii - 0x21));
        widthTables.toHalf.insert(full, QString(QChar(ascii)));
        widthTables.toFull.insert(ascii, full);
    }
    widthTables.toHalf.insert(0x3000, QStringLiteral(" "));
    widthTables.toFull.insert(u' ', 0x3000);
    widthTables.toHalf.insert(0xFFE5, QString(QChar(0x00A5)));
    widthTables.toFull.insert(0x00A5, 0xFFE5);
    for (int i = 0; i < int(std::size(japanesePunctuation)); ++i) {
        const char16_t half = char16_t(firstHalfPunctuation + i);
        widthTables.toHalf.insert(japanesePunctuation[i], QString(QChar(half)));
        widthTables.toFull.insert(half, japanesePunctuation[i]);
    }
    addKatakana(widthTables);
    return widthTables;
}

const WidthTableSet &widthTables()
{
    // Built once, on the first call, even when several threads arrive together.
    static const WidthTableSet shared = makeWidthTables();
    return shared;
}

bool isRomanWidthPair(char16_t character)
{
    return (character >= 0x20 && character <= 0x7E) || character == 0x00A5 ||
           (character >= 0xFF01 && character <= 0xFF5E) || character == 0x3000 ||
           character == 0xFFE5;
}

bool isKatakanaWidthPair(char16_t character)
{
    return (character >= 0x30A1 && character <= 0x30FC) ||
           (character >= 0xFF61 && character <= 0xFF9F);
}

// Half-width katakana to full width from index; answers how many characters it took.
int appendFullKatakana(QStringView text, qsizetype index, QString &out)
{
    const WidthTableSet &t = widthTables();
    const char16_t character = text.at(index).unicode();
    if (index + 1 < text.size()) {
        const char16_t mark = text.at(index + 1).unicode();
        if (mark == VoicedMark || mark == SemiVoicedMark) {
            // ｶ with the voiced mark gives ガ and takes both characters. ｱ has no entry with it, so
            // ア is appended alone and the mark becomes ゛ on the next call.
            if (const auto it = t.joined.constFind({character, mark}); it != t.joined.cend()) {
                out += QChar(*it);
                return 2;
            }
        }
    }
    // A character without an entry is its own default, which lets toZenkaku send any text through
    // here.
    out += QChar(t.toFull.value(character, character));
    return 1;
}
} // namespace

QString toHankaku(QStringView text)
{
    const WidthTableSet &t = widthTables();
    QString out;
    // Only a first guess: a voiced letter turns into two characters, so the result can outgrow it.
    out.reserve(text.size());
    for (const QChar character : text) {
        const auto it = t.toHalf.constFind(character.unicode());
        if (it != t.toHalf.cend())
            out += *it;
        else
            out += character;
    }
    return out;
}

QString toZenkaku(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype index = 0; index < text.size();)
        index += appendFullKatakana(text, index, out);
    return out;
}

QString normalizeCharWidth(QStringView text)
{
    const WidthTableSet &t = widthTables();
    QString out;
    out.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        const char16_t character = text.at(index).unicode();
        if (isRomanWidthPair(character)) {
            out += t.toHalf.value(character, QString(QChar(character)));
            ++index;
        } else if (isKatakanaWidthPair(character)) {
            index += appendFullKatakana(text, index, out);
        } else {
            out += QChar(character);
            ++index;
        }
    }
    return out;
}

} // namespace tools
