// The switches of the next open, loaded from the user defaults at the start of each open; the
// open panel may change them for one open, and a revert turns detection off and names the
// encoding to use.
#pragma once

#include "platform/EncodingNumbers.h"

namespace platform {
class UserDefaults;
}

struct Vx5OpenOptions
{
    bool sniffOrNot = true; // Vx5SniffEncoding
    // Vx5DefaultEncodingValue
    platform::StringEncoding nsEncodingForPlainText = platform::StringEncodings::UTF8;
    bool ignoreRichTextCommand = false;     // Vx5IgnoreRichTextCmd
    bool loadHTMLasRichtext = false;        // Vx5OpenHTMLAsRichText
    bool loadSimpleTextAsPlaintext = false; // Vx5OpenSimpleTextAsPlainText
    bool loadVx4AsPlainText = false;        // Vx5OpenVx4AsPlainText

    static Vx5OpenOptions initPropertiesFromDefaults(const platform::UserDefaults &defaults);
};
