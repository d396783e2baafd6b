/*
 * Swaps single characters in Japanese text so that reading and writing mirror each other for yen
 * sign and overline. Each public replacement checks its user switch, then the encoding family
 * through the Core Foundation number, and only then scans the text with replaceAll. The writing
 * direction also asks whether the encoding can hold the new character. All changes are made in the
 * caller's string, and the count of replacements is returned.
 */
#include "fileio/JapaneseFixUps.h"

#include "fileio/EncodingAdapter.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

using namespace encodings;

namespace {

bool isLegacyJapanese(platform::CFStringEncoding cf)
{
    // The range test takes in the numbers from ISO_2022_JP through 0x0823, so the variants between
    // them need no names here.
    return cf == platform::CFStringEncodings::MacJapanese ||
           cf == platform::CFStringEncodings::DOSJapanese ||
           cf == platform::CFStringEncodings::ShiftJIS ||
           cf == platform::CFStringEncodings::ShiftJIS_X0213 ||
           (cf >= platform::CFStringEncodings::ISO_2022_JP && numberOf(cf) <= 0x0823) ||
           cf == platform::CFStringEncodings::EUC_JP;
}

bool sharesYenWithBackSlash(platform::CFStringEncoding cf)
{
    return cf == platform::CFStringEncodings::MacJapanese ||
           cf == platform::CFStringEncodings::DOSJapanese ||
           cf == platform::CFStringEncodings::ShiftJIS ||
           cf == platform::CFStringEncodings::ShiftJIS_X0213;
}

bool sharesOverlineWithTilde(platform::CFStringEncoding cf)
{
    // This list is narrower than the one for the yen sign: MacJapanese and DOSJapanese exchange
    // the yen sign but leave the overline alone.
    return cf == platform::CFStringEncodings::ShiftJIS ||
           cf == platform::CFStringEncodings::ShiftJIS_X0213;
}

// The writer's fix-ups must not make a character the encoding cannot hold: tables that read 0x5C
// as the backslash (code page 932 and its kin) have no yen sign to write.
bool holds(platform::StringEncoding encoding, char16_t unit)
{
    const QChar character(unit);
    return encode(QString(character), encoding, false).lossless;
}

// One pass from the first occurrence on: a decoded file of many megabytes is read once more at
// most, and changed in place.
int replaceAll(QString &text, char16_t from, char16_t to)
{
    const qsizetype first = text.indexOf(QChar(from));
    if (first < 0)
        return 0;
    // Calling data() detaches a shared QString, so it waits until a match is known; a text without
    // one is never copied. One UTF-16 unit replaces one, so the size stays fixed.
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    int count = 0;
    for (qsizetype i = first; i < size; ++i) {
        if (data[i] == from) {
            data[i] = to;
            ++count;
        }
    }
    return count;
}

} // namespace

JapaneseFixUpSwitches
JapaneseFixUpSwitches::fromUserDefaults(const platform::UserDefaults &defaults)
{
    // The values fill the struct by position, so they must keep the order in which its fields are
    // declared; all are bool, and a swap would compile unnoticed.
    return {defaults.boolForKey(settingskey::convertFullWidthTilde),
            defaults.boolForKey(settingskey::convertYenToBackSlash),
            defaults.boolForKey(settingskey::convertOverlineToTilde)};
}

int replaceUnsafeCharacters(QString &text, platform::StringEncoding encoding,
                            const JapaneseFixUpSwitches &on)
{
    if (!on.fullWidthTilde || !isLegacyJapanese(cfFromCocoa(encoding)))
        return 0;
    return replaceAll(text, 0xFF5E, 0x301C);
}

int replaceYenToBackSlash(QString &text, platform::StringEncoding encoding,
                          const JapaneseFixUpSwitches &on)
{
    if (!on.yenToBackSlash || !sharesYenWithBackSlash(cfFromCocoa(encoding)))
        return 0;
    return replaceAll(text, 0x00A5, u'\\');
}

int replaceBackSlashToYen(QString &text, platform::StringEncoding encoding,
                          const JapaneseFixUpSwitches &on)
{
    // The trial encode in holds comes last, so it runs only when the switch and the encoding
    // already agree.
    if (!on.yenToBackSlash || !sharesYenWithBackSlash(cfFromCocoa(encoding)) ||
        !holds(encoding, 0x00A5))
        return 0;
    return replaceAll(text, u'\\', 0x00A5);
}

int replaceOverlineToTilde(QString &text, platform::StringEncoding encoding,
                           const JapaneseFixUpSwitches &on)
{
    if (!on.overlineToTilde || !sharesOverlineWithTilde(cfFromCocoa(encoding)))
        return 0;
    return replaceAll(text, 0x203E, u'~');
}

int replaceTildeToOverline(QString &text, platform::StringEncoding encoding,
                           const JapaneseFixUpSwitches &on)
{
    if (!on.overlineToTilde || !sharesOverlineWithTilde(cfFromCocoa(encoding)) ||
        !holds(encoding, 0x203E))
        return 0;
    return replaceAll(text, u'~', 0x203E);
}

int applyReadingFixUps(QString &text, platform::StringEncoding encoding,
                       const JapaneseFixUpSwitches &on)
{
    // C++ does not fix the order in which the operands of + run. The result is the same either
    // way, because no replacement produces a character that another one looks for.
    return replaceYenToBackSlash(text, encoding, on) + replaceOverlineToTilde(text, encoding, on) +
           replaceUnsafeCharacters(text, encoding, on);
}
