// Character fix-ups for Japanese text: the full-width tilde read from a legacy Japanese encoding
// becomes the wave dash, and, when the user asks, yen signs and overlines exchange with the
// backslash and tilde that Shift_JIS shares with them. Readers apply the first three after
// decoding, the writer and the encoding-fitness test the reverse ones before encoding.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QString>

namespace platform {
class UserDefaults;
}

struct JapaneseFixUpSwitches
{
    bool fullWidthTilde = true;   // Vx5_ConvertFullWidthTidle
    bool yenToBackSlash = false;  // Vx5ConvertYenToBackSlash
    bool overlineToTilde = false; // Vx5ConvertOverlineToTilde

    static JapaneseFixUpSwitches fromUserDefaults(const platform::UserDefaults &defaults);
};

// Each returns the number of characters replaced (0 when its switch or the encoding says no);
// the encodings are Cocoa numbers. The writer's two (to yen, to overline) leave the text alone
// when the encoding cannot hold the yen sign or the overline.
int replaceUnsafeCharacters(QString &text, platform::StringEncoding encoding,
                            const JapaneseFixUpSwitches &on);
int replaceYenToBackSlash(QString &text, platform::StringEncoding encoding,
                          const JapaneseFixUpSwitches &on);
int replaceBackSlashToYen(QString &text, platform::StringEncoding encoding,
                          const JapaneseFixUpSwitches &on);
int replaceOverlineToTilde(QString &text, platform::StringEncoding encoding,
                           const JapaneseFixUpSwitches &on);
int replaceTildeToOverline(QString &text, platform::StringEncoding encoding,
                           const JapaneseFixUpSwitches &on);

// The fix-ups a reader applies after decoding, in their order; returns the total replaced.
int applyReadingFixUps(QString &text, platform::StringEncoding encoding,
                       const JapaneseFixUpSwitches &on);
